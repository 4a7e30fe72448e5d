/*
 * Runs the general-settings page. It moves the merge, bridge, channel and mode values between the
 * dialog and the current settings image, and it reads, writes, resets, opens and saves that image
 * through the communicator and settings files. After each successful read or write, a snapshot
 * copies the current image into the device copy. A 500 ms timer then blinks the Write button red
 * and white while the two images differ. The page also hosts an inner sheet of two controller
 * pages, plus m_virtPage when the firmware major is 2 or later.
 */
#include "pages/CPropPage1.h"

#include "appstate/CZERB20App.h"
#include "appstate/CurrentSettings.h"
#include "link/CMIDICommunicator.h"
#include "pages/PageLists.h"
#include "pages/SettingsFilePath.h"
#include "pages/SettingsWrite.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProfileStore.h"
#include "platform/ui/WaitCursor.h"
#include "res/ConfigPageTemplate.h"
#include "res/Pictures.h"
#include "settings/ImageCompare.h"
#include "settings/SettingsObjects.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace res::config;

// Holds the id returned by SetTimer; OnInitDialog kills a nonzero id when offline.
int g_blinkTimerId = 0;

namespace {
// The id the blink timer is started under, and the only timer id OnTimer acts on.
constexpr int kBlinkTimer = 1;
constexpr int kBlinkMilliseconds = 500;

// Magenta pixels in the tab image strip are drawn transparent.
const QColor kTabImageTransparent(255, 0, 255);
constexpr int kCtrlTabImage = 2;
constexpr int kTranslationsTabImage = 3;
// The sheet is placed this many pixels up and to the left of its placeholder control.
constexpr int kSheetInset = 7;

const char* const kNotOpened = "The MIDI Communicator is not opened";
const QString kProfileSection = "Settings";
const QString kProfileFolderEntry = "z20dir";

// A firmware major of 2 or more adds the third inner page; ImagesEqual chooses its comparison by
// the same test.
bool HasTranslations() {
    return theApp.m_fwMajor >= 2;
}

// A general setting and the page member that shows it, in the order they are exchanged.
struct GeneralField {
    // The page field that the control fills. For check boxes, the loaded value is passed through
    // ui::checkStateOf before StoreChanged; load and store read and write the setting itself.
    int CPropPage1::*member;
    bool checkBox; // else a list
    int (*load)(const EEBASE&);
    void (*store)(EEBASE&, uint8_t);
};

// ExchangeSettings walks this table in both directions, so a new general setting needs only a row
// here plus its control exchange.
const GeneralField kGeneralFields[] = {
    {&CPropPage1::m_bMerge, true, [](const EEBASE& e) -> int { return e.GetMergeFlag(); },
     [](EEBASE& e, uint8_t v) { e.SetMergeFlag(v); }},
    {&CPropPage1::m_bBridgeDisable, true, [](const EEBASE& e) -> int { return e.GetBridgeDisable(); },
     [](EEBASE& e, uint8_t v) { e.SetBridgeDisable(v); }},
    {&CPropPage1::m_nChnlLwr, false, [](const EEBASE& e) -> int { return e.GetMustangChnlLwr(); },
     [](EEBASE& e, uint8_t v) { e.SetMustangChnlLwr(v); }},
    {&CPropPage1::m_nChnlUpr, false, [](const EEBASE& e) -> int { return e.GetMustangChnlUpr(); },
     [](EEBASE& e, uint8_t v) { e.SetMustangChnlUpr(v); }},
    {&CPropPage1::m_nMode, false, [](const EEBASE& e) -> int { return e.GetZerbMode(); },
     [](EEBASE& e, uint8_t v) { e.SetZerbMode(v); }},
};

// The image of the current settings as it was, put back when a transfer throws half-way.
class ImageBackup {
public:
    // Copies the whole image at construction, so the backup must exist before the image is
    // cleared.
    explicit ImageBackup(EEBASE& settings)
        : m_settings(settings), m_bytes(settings.GetImage(), settings.GetImage() + settings.GetImageSize()) {}
    // Writes back exactly as many bytes as were saved, over the same image.
    void Restore() { std::copy(m_bytes.begin(), m_bytes.end(), m_settings.GetImage()); }

private:
    EEBASE& m_settings;
    std::vector<uint8_t> m_bytes;
};
} // namespace

CPropPage1::CPropPage1() : ui::PropertyPage(res::ConfigPageTemplate()) {
    OnClicked(IDC_READ, [this] { OnRead(); });
    OnClicked(IDC_WRITE, [this] { OnWrite(); });
    OnClicked(IDC_OPEN, [this] { OnOpen(); });
    OnClicked(IDC_SAVEAS, [this] { OnSaveAs(); });
    OnClicked(IDC_RESET, [this] { OnReset(); });
    // Each check box click, and each list's end of selection, stores the controls into the
    // settings through OnChange.
    for (int id : {IDC_MERGE, IDC_BRIDGE_DISABLE})
        OnClicked(id, [this] { OnChange(); });
    for (int id : {IDC_CHNL_LWR, IDC_MODE, IDC_CHNL_UPR})
        OnSelEndOk(id, [this] { OnChange(); });
}

CPropPage1::~CPropPage1() = default;

// With toSettings 0, each setting is loaded into its page field. Otherwise each field goes to
// StoreChanged together with the loaded value and a callback that stores into the settings.
void CPropPage1::ExchangeSettings(int toSettings) {
    EEBASE& settings = GetCurrentSettings();
    for (const GeneralField& field : kGeneralFields) {
        const int loaded = field.load(settings);
        if (toSettings)
            StoreChanged(this->*field.member, field.checkBox ? ui::checkStateOf(loaded) : loaded,
                         [&](uint8_t value) { field.store(settings, value); });
        else
            this->*field.member = loaded;
    }
}

void CPropPage1::DoDataExchange(ui::DataExchange& dx) {
    const bool saving = dx.IsSaving();
    // When loading, the fields are refreshed from the settings before the controls are filled.
    // When saving, the fields reach the settings only after the controls have written them.
    if (!saving)
        ExchangeSettings(0);
    dx.Check(IDC_MERGE, m_bMerge);
    dx.CBIndex(IDC_CHNL_LWR, m_nChnlLwr);
    dx.CBIndex(IDC_CHNL_UPR, m_nChnlUpr);
    dx.CBIndex(IDC_MODE, m_nMode);
    dx.Control(IDC_MODE, m_cbMode);
    dx.Control(IDC_CHNL_UPR, m_cbChnlUpr);
    dx.Control(IDC_CHNL_LWR, m_cbChnlLwr);
    dx.Check(IDC_BRIDGE_DISABLE, m_bBridgeDisable);
    if (saving)
        ExchangeSettings(1);

    // Inner pages that have windows exchange in the same direction; pages never shown are skipped.
    ui::PropertyPage* const innerPages[] = {&m_ctrlPage[0], &m_ctrlPage[1], &m_virtPage};
    for (ui::PropertyPage* page : innerPages)
        if (page->HasWindow())
            page->UpdateData(saving);

    // A nonzero bridge-disable value disables both channel lists and their labels.
    for (int id : {IDC_CHNL_LWR, IDC_CHNL_UPR, IDC_BRIDGE_LABEL, IDC_UPPER_LABEL, IDC_LOWER_LABEL})
        EnableItem(id, m_bBridgeDisable == 0);
}

bool CPropPage1::OnInitDialog() {
    ui::PropertyPage::OnInitDialog();

    if (ui::Window* main = ui::mainWindow())
        m_strTitle = BaseCaption(main->GetWindowText().toStdString(), m_strTitle);

    // Offline, the device buttons are disabled and no read, snapshot or blink timer is started.
    const bool offline = theApp.m_offline != 0;
    for (int id : {IDC_READ, IDC_WRITE, IDC_RESET})
        EnableItem(id, !offline);
    if (offline) {
        if (g_blinkTimerId != 0)
            KillTimer(g_blinkTimerId);
    } else {
        // A failed first read still starts the indicator steady: the snapshot follows the read.
        ui::runGuarded([this] { OnRead(); });
        StartBlinkTimer();
        TakeSnapshot();
    }

    // Tells each controller page which controller it edits, 0 or 1.
    m_ctrlPage[0].m_nCtrl = 0;
    m_ctrlPage[1].m_nCtrl = 1;
    ArrangeInnerPages();

    // The sheet is created after ArrangeInnerPages has added its pages, so the tab texts and
    // images below find tab 0, tab 1 and, when present, tab 2.
    m_sheet.Create(*this);
    if (QWidget* place = GetDlgItem(IDC_SHEET_PLACE))
        m_sheet.MoveTo(place->pos() - QPoint(kSheetInset, kSheetInset));
    m_sheet.SetTabText(0, "CTRL1");
    m_sheet.SetTabText(1, "CTRL2");
    m_sheet.SetTabImage(0, kCtrlTabImage);
    m_sheet.SetTabImage(1, kCtrlTabImage);
    if (m_sheet.GetPageCount() > 2)
        m_sheet.SetTabImage(2, kTranslationsTabImage);

    for (const std::string& text : ZerbModeListTexts())
        m_cbMode.AddString(QString::fromStdString(text));
    for (const std::string& text : ChannelListTexts()) {
        m_cbChnlUpr.AddString(QString::fromStdString(text));
        m_cbChnlLwr.AddString(QString::fromStdString(text));
    }
    // The bridge-disable check box is shown only for settings layout version 2 or later.
    ShowItem(IDC_BRIDGE_DISABLE, GetCurrentSettings().GetLayoutVersion() >= 2);

    // The controls are filled last, after the lists have their strings, so each list index refers
    // to a real entry.
    UpdateData(false);
    return true;
}

// Matches the page count to the firmware. The first call sets the image list and adds both
// controller pages, then the third page if supported. Later calls only add or remove the third
// page, and any other count is left alone.
void CPropPage1::ArrangeInnerPages() {
    switch (m_sheet.GetPageCount()) {
    case 0:
        m_sheet.SetTabImageList(res::TabIcons(), res::kTabImageWidth, kTabImageTransparent);
        m_sheet.AddPage(&m_ctrlPage[0]);
        m_sheet.AddPage(&m_ctrlPage[1]);
        if (HasTranslations())
            m_sheet.AddPage(&m_virtPage);
        break;
    case 2:
        if (HasTranslations())
            m_sheet.AddPage(&m_virtPage);
        break;
    case 3:
        if (!HasTranslations())
            m_sheet.RemovePage(2);
        break;
    default:
        break;
    }
}

void CPropPage1::OnTimer(int timerId) {
    if (timerId != kBlinkTimer)
        return;
    // The Write button gets a default face while the images match; otherwise it alternates red and
    // white on each 500 ms tick.
    ui::Button write;
    write.Attach(GetDlgItem(IDC_WRITE));
    if (ImagesEqual()) {
        write.SetFaceColor(QColor());
        return;
    }
    write.SetFaceColor(m_bBlinkPhase == 0 ? QColor(255, 0, 0) : QColor(255, 255, 255));
    m_bBlinkPhase = !m_bBlinkPhase;
}

// Compares the V2 or V1 current image with its device copy, chosen by the firmware major version.
bool CPropPage1::ImagesEqual() const {
    if (theApp.m_fwMajor >= 2)
        return IsEqualImageV2(g_settingsV2.GetImage(), g_deviceSettingsV2.GetImage()) != 0;
    return IsEqualImageV1(g_settingsV1.GetImage(), g_deviceSettingsV1.GetImage()) != 0;
}

// Copies the current image into the device copy of the same layout version, at most the smaller of
// the two sizes, so ImagesEqual reports a match and the blinking stops.
void CPropPage1::TakeSnapshot() {
    EEBASE& current = GetCurrentSettings();
    EEBASE& device = current.GetLayoutVersion() >= 2 ? static_cast<EEBASE&>(g_deviceSettingsV2)
                                                     : static_cast<EEBASE&>(g_deviceSettingsV1);
    std::memcpy(device.GetImage(), current.GetImage(),
                static_cast<size_t>(std::min(current.GetImageSize(), device.GetImageSize())));
}

void CPropPage1::StartBlinkTimer() {
    g_blinkTimerId = SetTimer(kBlinkTimer, kBlinkMilliseconds);
}

void CPropPage1::OnRead() {
    if (!g_communicator.m_bOpen) {
        ui::messageBox(kNotOpened);
        return;
    }
    ui::WaitCursor wait;
    EEBASE& settings = GetCurrentSettings();
    // The backup is taken before the image is zeroed, so an exception during the read restores the
    // old settings before it is rethrown.
    ImageBackup backup(settings);
    // A read that fails without throwing is not restored: the page shows whatever was read over
    // zeros, and with no snapshot the Write button blinks.
    std::fill_n(settings.GetImage(), settings.GetImageSize(), uint8_t{0});
    int ok = 0;
    try {
        // The image size is passed as 16 bits, so it must stay below 65536 bytes.
        ok = g_communicator.ReadMemory(settings.GetImage(), static_cast<uint16_t>(settings.GetImageSize()));
    } catch (...) {
        backup.Restore();
        throw;
    }
    if (!ok)
        ui::messageBox("Failed reading configuration data");
    else
        TakeSnapshot();
    UpdateData(false);
}

void CPropPage1::OnWrite() {
    if (!g_communicator.m_bOpen) {
        ui::messageBox(kNotOpened);
        return;
    }
    ui::WaitCursor wait;
    EEBASE& settings = GetCurrentSettings();
    // Switch messages are rebuilt from the settings before writing, as SaveAs also does before
    // saving.
    settings.BuildSwitchMessages();
    const bool offline = theApp.m_offline != 0;
    // The timer is stopped during the write and restarted afterwards, after a failed write too.
    if (!offline)
        KillTimer(g_blinkTimerId);
    // A failed write takes no snapshot, so the indicator goes on blinking.
    if (WriteSettingsToBox(settings))
        TakeSnapshot();
    if (!offline)
        StartBlinkTimer();
    UpdateData(false);
}

void CPropPage1::OnReset() {
    if (!g_communicator.m_bOpen) {
        ui::messageBox(kNotOpened);
        return;
    }
    if (ui::messageBox("Are you sure you want to reset the ZERB-20 to factory defaults?",
                       ui::Buttons::YesNo) != ui::IDYES)
        return;
    ui::WaitCursor wait;
    EEBASE& settings = GetCurrentSettings();
    // The defaults replace the page's settings even if the write that follows fails.
    settings.SetDefaults();
    // A failed Reset, a device error among the causes, leaves the defaults on the page unsaved: the
    // Write button blinks over a box that may hold part of them.
    if (WriteSettingsToBox(settings))
        TakeSnapshot();
    // The file path and file caption are cleared, because the settings no longer come from a file.
    m_strFilePath.clear();
    SetMainCaption(m_strTitle);
    UpdateData(false);
}

// Returns the chosen path with the settings extension applied, or nothing when the dialog is
// cancelled or empty. The initial folder comes from the profile entry that SaveAs writes.
std::optional<std::string> CPropPage1::RunSettingsFileDialog(bool open) {
    const std::optional<QString> chosen = ui::fileDialog({
        .open = open,
        .defaultExt = "*.z20",
        .initialFile = QString::fromStdString(m_strFilePath),
        .initialDir = ui::profileStore().GetProfileString(kProfileSection, kProfileFolderEntry),
        .filter = "ZERB-20 Settings (.z20)|*.z20||",
        .fileMustExist = false,
        .overwritePrompt = false,
    });
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return WithSettingsExtension(chosen->toStdString());
}

void CPropPage1::OnOpen() {
    const std::optional<std::string> path = RunSettingsFileDialog(true);
    if (!path)
        return;
    // A failed load keeps the old path and caption. A successful load takes no snapshot, so loaded
    // settings that differ from the device copy make Write blink.
    if (!GetCurrentSettings().LoadFromFile(*path)) {
        ui::messageBox("Read file failed");
        return;
    }
    m_strFilePath = *path;
    SetMainCaption(FileCaption(m_strFilePath, m_strTitle));
    UpdateData(false);
}

void CPropPage1::OnSaveAs() {
    // Stores the controls into the settings before the dialog opens; the second UpdateData after
    // the dialog does it again before saving.
    UpdateData(true);
    const std::optional<std::string> path = RunSettingsFileDialog(false);
    if (!path)
        return;
    m_strFilePath = *path;
    // The folder is remembered for the next dialog even if the save then fails.
    ui::profileStore().WriteProfileString(kProfileSection, kProfileFolderEntry,
                                          QString::fromStdString(SplitSettingsPath(m_strFilePath).folder));
    UpdateData(true);
    EEBASE& settings = GetCurrentSettings();
    settings.BuildSwitchMessages();
    if (!settings.SaveToFile(m_strFilePath)) {
        ui::messageBox("Fail save failed");
        return;
    }
    SetMainCaption(FileCaption(m_strFilePath, m_strTitle));
}

// Each control change goes straight into the current settings, which the blink timer then compares
// with the snapshot.
void CPropPage1::OnChange() {
    UpdateData(true);
}

void CPropPage1::SetMainCaption(const std::string& caption) {
    if (ui::Window* main = ui::mainWindow())
        main->SetWindowText(QString::fromStdString(caption));
}
