/*
 * Edits one CTRL jack's expression-pedal settings and hosts an inner sheet holding that jack's TIP
 * and RING footswitch pages. The kPedalFields table drives ExchangeSettings in both directions, so
 * the four pedal members and their settings fields stay paired in one place. DoDataExchange loads
 * members from the settings before filling the lists, and stores them after reading the lists.
 * After a store it reloads every footswitch page that has a window, because those pages show the
 * pedal channel. Calibration reads two analog inputs of the jack and turns them into a
 * heel-calibration list index.
 */
#include "pages/CPropPageCtrl.h"

#include "appstate/CZERB20App.h"
#include "appstate/CurrentSettings.h"
#include "link/CMIDICommunicator.h"
#include "pages/HeelCalibration.h"
#include "pages/PageLists.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "res/CtrlPageTemplate.h"
#include "res/Pictures.h"
#include "settings/EEBASE.h"

using namespace res::ctrl;

namespace {
const QColor kTabImageTransparent(255, 0, 255);
constexpr int kSheetInset = 7;

constexpr int kTipTabImage = 0;
constexpr int kRingTabImage = 1;

// A pedal setting of the page's jack and the member that shows it, in the order they are exchanged.
struct PedalField {
    // Points at the page member that holds this field; the loaders and storers are given the jack
    // index.
    int CPropPageCtrl::*member;
    int (*load)(const EEBASE&, uint8_t ctrl);
    void (*store)(EEBASE&, uint8_t ctrl, uint8_t value);
};

// Channel, controller number, curve and heel calibration, each read and written for the jack in
// m_nCtrl.
const PedalField kPedalFields[] = {
    {&CPropPageCtrl::m_nChannel, [](const EEBASE& e, uint8_t c) -> int { return e.GetExprChnl(c); },
     [](EEBASE& e, uint8_t c, uint8_t v) { e.SetExprChnl(c, v); }},
    // The list shows the controller number's low byte: 256 and more wrap.
    {&CPropPageCtrl::m_nCC,
     [](const EEBASE& e, uint8_t c) -> int { return static_cast<uint8_t>(e.GetExprCC(c)); },
     [](EEBASE& e, uint8_t c, uint8_t v) { e.SetExprCC(c, v); }},
    {&CPropPageCtrl::m_nCurve, [](const EEBASE& e, uint8_t c) -> int { return e.GetExprCurve(c); },
     [](EEBASE& e, uint8_t c, uint8_t v) { e.SetExprCurve(c, v); }},
    {&CPropPageCtrl::m_nHeelCalib, [](const EEBASE& e, uint8_t c) -> int { return e.GetExprHeelCalib(c); },
     [](EEBASE& e, uint8_t c, uint8_t v) { e.SetExprHeelCalib(c, v); }},
};
} // namespace

CPropPageCtrl::CPropPageCtrl() : ui::PropertyPage(res::CtrlPageTemplate()) {
    for (int id : {IDC_CHANNEL, IDC_CC, IDC_CURVE, IDC_HEEL})
        OnSelEndOk(id, [this] { OnChange(); });
    OnClicked(IDC_CALIBRATE, [this] { OnCalibrate(); });
}

CPropPageCtrl::~CPropPageCtrl() = default;

// With toSettings, StoreChanged gets the page value, the value now in the settings and a writer
// for that field; without it, each member is simply overwritten from the settings.
void CPropPageCtrl::ExchangeSettings(bool toSettings) {
    EEBASE& settings = GetCurrentSettings();
    const auto ctrl = static_cast<uint8_t>(m_nCtrl);
    for (const PedalField& field : kPedalFields) {
        if (toSettings)
            StoreChanged(this->*field.member, field.load(settings, ctrl),
                         [&](uint8_t value) { field.store(settings, ctrl, value); });
        else
            this->*field.member = field.load(settings, ctrl);
    }
}

void CPropPageCtrl::DoDataExchange(ui::DataExchange& dx) {
    // Loading must run before the lists are set, so they show the stored values; saving runs after
    // they are read, so the members hold the user's picks.
    if (!dx.IsSaving())
        ExchangeSettings(false);
    dx.CBIndex(IDC_CHANNEL, m_nChannel);
    dx.CBIndex(IDC_CC, m_nCC);
    dx.CBIndex(IDC_CURVE, m_nCurve);
    dx.CBIndex(IDC_HEEL, m_nHeelCalib);
    if (dx.IsSaving())
        ExchangeSettings(true);
    // A footswitch page that was never shown has no window; it reads the settings when shown.
    for (CPropPageSwitch& page : m_switchPage) {
        if (!page.HasWindow())
            continue;
        // A switch page takes its channel from the pedal's channel, so after a store it reloads
        // before it is redisplayed.
        if (dx.IsSaving())
            page.RefreshFromSettings();
        page.UpdateData(false);
    }
    dx.Control(IDC_CHANNEL, m_cbChannel);
    dx.Control(IDC_CC, m_cbCC);
}

bool CPropPageCtrl::OnInitDialog() {
    // The curve texts are the template's own list data: they are there before the first exchange.
    FillList(IDC_CURVE, CurveListTexts());
    ui::PropertyPage::OnInitDialog();

    // Calibration reads the box, so it is disabled while offline.
    EnableItem(IDC_CALIBRATE, !theApp.m_offline);
    // Curve and heel controls exist only for firmware major version 2 and later; older boxes hide
    // them.
    const bool hasPedalShaping = theApp.m_fwMajor >= 2;
    for (int id : {IDC_CURVE_LABEL, IDC_CURVE, IDC_HEEL_LABEL, IDC_HEEL, IDC_CALIBRATE})
        ShowItem(id, hasPedalShaping);

    FillList(IDC_CC, ControllerListTexts());
    FillList(IDC_HEEL, HeelCalibListTexts());

    // Each switch page must know its switch and jack before its window is built, since its refresh
    // reads the settings by these indices.
    for (int sw : {0, 1}) {
        m_switchPage[sw].m_nSwitch = sw;
        m_switchPage[sw].m_nCtrl = m_nCtrl;
    }
    // The window is created anew on every connect; the sheet object keeps its pages.
    if (m_sheet.GetPageCount() == 0) {
        m_sheet.SetTabImageList(res::TabIcons(), res::kTabImageWidth, kTabImageTransparent);
        m_sheet.AddPage(&m_switchPage[0]);
        m_sheet.AddPage(&m_switchPage[1]);
    }
    m_sheet.Create(*this);
    // The sheet sits up and to the left of the placeholder by the inset: a placeholder at (20,100)
    // puts the sheet at (13,93).
    if (QWidget* place = GetDlgItem(IDC_SHEET_PLACE))
        m_sheet.MoveTo(place->pos() - QPoint(kSheetInset, kSheetInset));

    // Captions are 1-based: m_nCtrl 0 gives "CTRL1".
    const int jack = m_nCtrl + 1;
    m_sheet.SetTabText(0, QString::asprintf("FS TIP CTRL%d", jack));
    m_sheet.SetTabImage(0, kTipTabImage);
    m_sheet.SetTabText(1, QString::asprintf("FS RING CTRL%d", jack));
    m_sheet.SetTabImage(1, kRingTabImage);
    SetItemText(IDC_PEDAL_GROUP, QString::asprintf("CTRL%d Expression Pedal:", jack));
    SetItemText(IDC_SWITCH_GROUP, QString::asprintf("CTRL%d Dual Footswitch:", jack));

    FillList(IDC_CHANNEL, ChannelListTexts());
    return true;
}

bool CPropPageCtrl::OnSetActive() {
    // Reloads the lists from the settings, through DoDataExchange, each time the page is shown.
    UpdateData(false);
    return ui::PropertyPage::OnSetActive();
}

bool CPropPageCtrl::OnKillActive() {
    UpdateData(true);
    return ui::PropertyPage::OnKillActive();
}

// Every list pick is written to the settings at once, not only when the page is left.
void CPropPageCtrl::OnChange() {
    UpdateData(true);
}

void CPropPageCtrl::OnCalibrate() {
    const int answer = ui::messageBox(
        "To calibrate the heel position, put the Expression pedal in heel position and press OK.\r\n\r\n"
        "The actual pedal value will be read, and the scale will be adjusted so this position will "
        "correspond "
        "to MIDI value 0.",
        ui::Buttons::OkCancel);
    if (answer != ui::IDOK)
        return;
    if (!g_communicator.m_bOpen) {
        ui::messageBox("Error: Communication is closed");
        return;
    }
    uint16_t heel = kNoAnalogReading;
    uint16_t reference = kNoAnalogReading;
    // Each jack owns two analog inputs: CTRL1 reads 0 and 1, CTRL2 reads 2 and 3. The reference is
    // read only if the heel read succeeded; a failed read leaves kNoAnalogReading in place.
    const auto channel = static_cast<uint8_t>(2 * m_nCtrl);
    if (g_communicator.ReadAnalog(channel, heel))
        g_communicator.ReadAnalog(static_cast<uint8_t>(channel + 1), reference);
    const std::optional<int> heelCalib = HeelCalibIndexFromReadings(heel, reference);
    if (!heelCalib) {
        ui::messageBox("Failed");
        return;
    }
    // Stores the new index, then shows it, so the settings and the list agree.
    m_nHeelCalib = *heelCalib;
    ExchangeSettings(true);
    UpdateData(false);
}

// Appends to whatever the list already holds; calling this twice for one list repeats its texts.
void CPropPageCtrl::FillList(int id, const std::vector<std::string>& texts) {
    ui::ComboBox list;
    list.Attach(GetDlgItem(id));
    for (const std::string& text : texts)
        list.AddString(QString::fromStdString(text));
}
