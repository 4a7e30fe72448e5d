/*
 * Edits one switch of a jack's dual footswitch, writing each change straight to the current
 * settings object. ApplyChange reads the controls into the members, writes one field, then calls
 * RefreshFromSettings and redisplays. RefreshFromSettings reloads the members, picks the controls
 * and labels for the command, and locks a mirrored RING switch. It also copies a mirroring TIP
 * switch's setup to RING and rebuilds the switch messages. A refresh made while the page cannot be
 * seen is redone by OnShownOnScreen, because the mirror step acts only when its box is on screen.
 */
#include "pages/CPropPageSwitch.h"

#include "appstate/CurrentSettings.h"
#include "dialogs/CDlgCustomMIDI.h"
#include "dialogs/MidiBytesText.h"
#include "pages/SwitchCommandView.h"
#include "res/SwitchPageTemplate.h"
#include "settings/EEBASE.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/PropertySheet.h"

#include <algorithm>

using namespace res::footswitch;

namespace {

// Keeps only the low 8 bits: 300 becomes 44.
std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// In the order of the type list's indices; m_nType from the command view selects one of them.
const char* const kTypeTexts[] = {"CC (Control)", "PC (Program)", "Start", "Continue", "Stop"};

// The opposite stepping command that the mirrored RING switch gets: 3 <-> 4, 10 <-> 11.
int MirroredCommand(int command) {
    // Reached only for the commands 3, 4, 10 and 11, because ApplyMirror returns for any other.
    return command == 3 || command == 10 ? command + 1 : command - 1;
}

// The shown number is the value plus the offset, so the list index equals the value: channel 0
// shows as 1.
void FillNumbers(ui::ComboBox& list, int first, int last, int shownOffset) {
    for (int value = first; value <= last; ++value)
        list.AddString(QString::number(value + shownOffset));
}

} // namespace

CPropPageSwitch::CPropPageSwitch() : ui::PropertyPage(res::SwitchPageTemplate()) {
    OnSelEndOk(IDC_COMMAND, [this] { OnCommandChange(); });
    OnSelEndOk(IDC_TYPE, [this] { OnChange(); });
    OnSelEndOk(IDC_CHANNEL, [this] { OnChange(); });
    OnSelEndOk(IDC_VALUE1, [this] { OnValue1Change(); });
    OnSelEndOk(IDC_ON_VALUE, [this] { OnOnValueChange(); });
    OnSelEndOk(IDC_OFF_VALUE, [this] { OnOffValueChange(); });
    OnClicked(IDC_LATCHED, [this] { OnLatched(); });
    OnClicked(IDC_INVERT, [this] { OnInvert(); });
    OnClicked(IDC_AUTO_REPEAT, [this] { OnAutoRepeat(); });
    OnSelEndOk(IDC_RANGE_MIN, [this] { OnRangeMinChange(); });
    OnSelEndOk(IDC_RANGE_MAX, [this] { OnRangeMaxChange(); });
    OnClicked(IDC_MIRROR, [this] { OnMirror(); });
    OnClicked(IDC_CUSTOM_ON, [this] { OnCustomMidiOn(); });
    OnClicked(IDC_CUSTOM_OFF, [this] { OnCustomMidiOff(); });
}

CPropPageSwitch::~CPropPageSwitch() = default;

void CPropPageSwitch::RefreshFromSettings() {
    EEBASE& settings = GetCurrentSettings();
    LoadMembers(settings);
    ShowCommandControls(settings);

    // Settings layouts older than 2 have no mirror and no ON/OFF message bytes.
    const bool layout2 = settings.GetLayoutVersion() >= 2;
    const bool ring = m_nSwitch != 0;
    // The other switch's command: TIP looks at RING (1), RING looks at TIP (0).
    const int otherCommand = settings.GetFSOpMode(Byte(m_nCtrl), ring ? 0 : 1);
    // On RING the mirror box only reports TIP's mirroring, so it is hidden unless TIP has a range
    // command.
    if (!layout2 || (ring && !IsRangeCommand(otherCommand)))
        ShowItem(IDC_MIRROR, false);

    // RING is locked while the jack's mirror flag is set and TIP has a range command, since TIP's
    // copy would overwrite any edit.
    EnableControls(ring && m_bMirror != 0 && IsRangeCommand(otherCommand), layout2);
    ApplyMirror(settings);
    settings.BuildSwitchMessages();
    // Remembers a refresh done off screen, so the page redoes it when it shows.
    m_bRefreshedOffScreen = !IsOnScreen();
}

void CPropPageSwitch::LoadMembers(EEBASE& settings) {
    const std::uint8_t c = Byte(m_nCtrl);
    const std::uint8_t s = Byte(m_nSwitch);
    m_bLatched = settings.GetFSLatched(c, s);
    m_bInvert = settings.GetFSInvert(c, s);
    m_bRepeat = settings.GetFSRepeat(c, s);
    m_nCommand = settings.GetFSOpMode(c, s);
    m_nRangeMin = settings.GetFSRangeMin(c, s);
    m_nRangeMax = settings.GetFSRangeMax(c, s);
    // One mirror flag per jack, shared by both switches.
    m_bMirror = settings.GetFSMirrored(c);
    // The switch shows the jack's pedal channel; EnableControls keeps that list read-only.
    m_nChannel = settings.GetExprChnl(c);
}

void CPropPageSwitch::ShowCommandControls(EEBASE& settings) {
    const SwitchCommandView* view = SwitchCommandViewOf(m_nCommand);
    if (view == nullptr)
        return; // an unknown command from a box or file leaves the page as it was
    for (int id : SwitchCommandView::kDependentIds)
        ShowItem(id, view->Shows(id));
    if (view->setsLabels) {
        SetItemText(IDC_VALUE1_LABEL, QString::fromLatin1(view->value1Label));
        SetItemText(IDC_ON_LABEL, QString::fromLatin1(view->onLabel));
        SetItemText(IDC_OFF_LABEL, QString::fromLatin1(view->offLabel));
        m_nType = view->type;
    }

    const std::uint8_t c = Byte(m_nCtrl);
    const std::uint8_t s = Byte(m_nSwitch);
    using Values = SwitchCommandView::Values;
    // Commands with no values keep the value members from the previous load.
    if (view->values == Values::None)
        return;
    m_nValue1 = Byte(settings.GetFSValue(c, s));
    if (view->values == Values::OnOffBytes && settings.GetLayoutVersion() >= 2) {
        // The controller values live as the third byte of the ON and OFF messages.
        const std::uint8_t* on = settings.GetOnBytes(c, s);
        const std::uint8_t* off = settings.GetOffBytes(c, s);
        // An absent message list falls back to 127 for ON and 0 for OFF.
        m_nOnValue = on != nullptr ? on[2] : 127;
        m_nOffValue = off != nullptr ? off[2] : 0;
    } else if (view->values == Values::OnOffBytes || view->values == Values::RangeOnOff) {
        m_nOnValue = 127;
        m_nOffValue = 0;
    }
}

void CPropPageSwitch::EnableControls(bool locked, bool layout2) {
    for (int id : {IDC_COMMAND, IDC_MIRROR, IDC_LATCHED, IDC_INVERT, IDC_AUTO_REPEAT})
        EnableItem(id, !locked);
    // Type and channel follow the command and the pedal, so they are never edited here.
    EnableItem(IDC_TYPE, false);
    EnableItem(IDC_CHANNEL, false);
    EnableItem(IDC_VALUE1, !locked);
    // ON/OFF values are editable only for commands 0 and 1 on layout 2, whether or not the page is
    // locked.
    const bool onOffEditable = (m_nCommand == 0 || m_nCommand == 1) && layout2;
    EnableItem(IDC_ON_VALUE, onOffEditable);
    EnableItem(IDC_OFF_VALUE, onOffEditable);
    EnableItem(IDC_RANGE_MIN, !locked);
    EnableItem(IDC_RANGE_MAX, !locked);
}

void CPropPageSwitch::ApplyMirror(EEBASE& settings) {
    // Only a mirror box on screen acts: a hidden page or one of a hidden CTRL page does nothing.
    if (!IsMirrorOnScreen())
        return;
    // RING never copies; its box only shows that TIP controls it.
    if (m_nSwitch != 0) {
        SetItemText(IDC_MIRROR, QStringLiteral("The settings are controlled by the other switch."));
        return;
    }
    if (m_nCommand == 3 || m_nCommand == 10)
        SetItemText(IDC_MIRROR,
                    QStringLiteral("Mirror the other switch as Increment using the same settings."));
    else if (m_nCommand == 4 || m_nCommand == 11)
        SetItemText(IDC_MIRROR,
                    QStringLiteral("Mirror the other switch as Decrement using the same settings."));
    else
        return;
    // With a stepping command and the mirror flag set, each TIP refresh copies TIP's setup to RING
    // again.
    if (m_bMirror != 0)
        CopyToOtherSwitch(settings);
}

bool CPropPageSwitch::IsOnScreen() const {
    if (!HasWindow())
        return false;
    // Not visible to Qt is not final: the active page of a visible sheet may not be shown yet.
    if (widget()->isVisible())
        return true;
    // The sheet shows a page only after its activation: the active page of a sheet on screen is
    // taken as shown, so that activation acts as it does on screen.
    ui::PropertySheet* owner = sheet();
    return owner != nullptr && owner->GetActivePage() == this && owner->IsWindowVisible();
}

bool CPropPageSwitch::IsMirrorOnScreen() const {
    QWidget* box = GetDlgItem(IDC_MIRROR);
    // isVisibleTo checks that the box was not hidden within the page, apart from whether the page
    // itself is shown.
    return box != nullptr && box->isVisibleTo(widget()) && IsOnScreen();
}

void CPropPageSwitch::CopyToOtherSwitch(EEBASE& settings) {
    const std::uint8_t c = Byte(m_nCtrl);
    const std::uint8_t self = Byte(m_nSwitch);
    const std::uint8_t other = self == 0 ? 1 : 0;
    const int stored = settings.GetFSValue(c, self);
    const std::uint8_t value = Byte(stored);
    // RING gets TIP's range, value and flags, and finally the opposite stepping command.
    settings.SetFSRangeMin(c, other, Byte(m_nRangeMin));
    settings.SetFSRangeMax(c, other, Byte(m_nRangeMax));
    settings.SetFSValue(c, other, value);
    settings.SetFSLatched(c, other, Byte(m_bLatched));
    settings.SetFSInvert(c, other, Byte(m_bInvert));
    settings.SetFSRepeat(c, other, Byte(m_bRepeat));
    // Written back as the other switch got it; a value wider than a byte would be cut, so it stays.
    if (stored == value)
        settings.SetFSValue(c, self, value);
    settings.SetFSOpMode(c, other, Byte(MirroredCommand(m_nCommand)));
}

void CPropPageSwitch::DoDataExchange(ui::DataExchange& dx) {
    // Loading refreshes from the settings first; saving only fills the members, and the handlers
    // do the writes.
    if (!dx.IsSaving())
        RefreshFromSettings();
    dx.CBIndex(IDC_COMMAND, m_nCommand);
    dx.CBIndex(IDC_TYPE, m_nType);
    dx.CBIndex(IDC_CHANNEL, m_nChannel);
    dx.CBIndex(IDC_VALUE1, m_nValue1);
    dx.CBIndex(IDC_ON_VALUE, m_nOnValue);
    dx.CBIndex(IDC_OFF_VALUE, m_nOffValue);
    dx.Check(IDC_LATCHED, m_bLatched);
    dx.Check(IDC_INVERT, m_bInvert);
    dx.Check(IDC_AUTO_REPEAT, m_bRepeat);
    dx.CBIndex(IDC_RANGE_MIN, m_nRangeMin);
    dx.CBIndex(IDC_RANGE_MAX, m_nRangeMax);
    dx.Check(IDC_MIRROR, m_bMirror);
}

bool CPropPageSwitch::OnInitDialog() {
    ui::PropertyPage::OnInitDialog();

    ui::ComboBox commands;
    commands.Attach(GetDlgItem(IDC_COMMAND));
    commands.ResetContent();
    // Commands 0 to 8 always, 9 to 11 only on layout 2, so the list index equals the command
    // number.
    for (int command = 0; command < 9; ++command)
        commands.AddString(QString::fromLatin1(SwitchCommandText(command)));
    const bool layout2 = GetCurrentSettings().GetLayoutVersion() >= 2;
    EnableItem(IDC_RANGE_MIN, layout2);
    EnableItem(IDC_RANGE_MAX, layout2);
    if (layout2) {
        for (int command = 9; command < 12; ++command)
            commands.AddString(QString::fromLatin1(SwitchCommandText(command)));
    }

    ui::ComboBox list;
    list.Attach(GetDlgItem(IDC_TYPE));
    for (const char* text : kTypeTexts)
        list.AddString(QString::fromLatin1(text));
    // One wrapper is reattached to each list in turn; channels show as 1 to 16 and values as 0 to
    // 127.
    list.Attach(GetDlgItem(IDC_CHANNEL));
    FillNumbers(list, 0, 15, 1);
    for (int id : {IDC_VALUE1, IDC_ON_VALUE, IDC_OFF_VALUE, IDC_RANGE_MIN, IDC_RANGE_MAX}) {
        list.Attach(GetDlgItem(id));
        FillNumbers(list, 0, 127, 0);
    }
    return true;
}

bool CPropPageSwitch::OnSetActive() {
    RefreshFromSettings();
    UpdateData(false);
    return ui::PropertyPage::OnSetActive();
}

bool CPropPageSwitch::OnKillActive() {
    // Takes in the controls, then refreshes so the mirror copy and the messages match what was
    // left.
    UpdateData(true);
    RefreshFromSettings();
    return ui::PropertyPage::OnKillActive();
}

void CPropPageSwitch::OnShownOnScreen() {
    // Skipped when the last refresh already ran on screen.
    if (!m_bRefreshedOffScreen)
        return;
    RefreshFromSettings();
    UpdateData(false);
}

void CPropPageSwitch::ApplyChange(const std::function<void(EEBASE&, std::uint8_t, std::uint8_t)>& write) {
    // Read first, so the writer sees the pick just made; refresh after writing, so the mirror copy
    // and messages follow; redisplay last.
    UpdateData(true);
    // A null writer, as OnChange passes, only reloads and redisplays.
    if (write)
        write(GetCurrentSettings(), Byte(m_nCtrl), Byte(m_nSwitch));
    RefreshFromSettings();
    UpdateData(false);
}

void CPropPageSwitch::OnCommandChange() {
    ApplyChange([this](EEBASE& e, std::uint8_t c, std::uint8_t s) { e.SetFSOpMode(c, s, Byte(m_nCommand)); });
}

void CPropPageSwitch::OnChange() {
    ApplyChange(nullptr);
}

void CPropPageSwitch::OnValue1Change() {
    ApplyChange([this](EEBASE& e, std::uint8_t c, std::uint8_t s) { e.SetFSValue(c, s, Byte(m_nValue1)); });
}

void CPropPageSwitch::OnOnValueChange() {
    ApplyChange([this](EEBASE& e, std::uint8_t c, std::uint8_t s) {
        // Before layout 2 nothing is written, and the refresh puts the fixed 127 back.
        if (e.GetLayoutVersion() >= 2)
            e.SetOnByte(c, s, 2, Byte(m_nOnValue));
    });
}

void CPropPageSwitch::OnOffValueChange() {
    ApplyChange([this](EEBASE& e, std::uint8_t c, std::uint8_t s) {
        if (e.GetLayoutVersion() >= 2)
            e.SetOffByte(c, s, 2, Byte(m_nOffValue));
    });
}

void CPropPageSwitch::OnLatched() {
    ApplyChange(
        [this](EEBASE& e, std::uint8_t c, std::uint8_t s) { e.SetFSLatched(c, s, Byte(m_bLatched)); });
}

void CPropPageSwitch::OnInvert() {
    ApplyChange([this](EEBASE& e, std::uint8_t c, std::uint8_t s) { e.SetFSInvert(c, s, Byte(m_bInvert)); });
}

void CPropPageSwitch::OnAutoRepeat() {
    ApplyChange([this](EEBASE& e, std::uint8_t c, std::uint8_t s) { e.SetFSRepeat(c, s, Byte(m_bRepeat)); });
}

void CPropPageSwitch::OnRangeMinChange() {
    ApplyChange(
        [this](EEBASE& e, std::uint8_t c, std::uint8_t s) { e.SetFSRangeMin(c, s, Byte(m_nRangeMin)); });
}

void CPropPageSwitch::OnRangeMaxChange() {
    ApplyChange(
        [this](EEBASE& e, std::uint8_t c, std::uint8_t s) { e.SetFSRangeMax(c, s, Byte(m_nRangeMax)); });
}

void CPropPageSwitch::OnMirror() {
    // The switch index is ignored because the mirror flag belongs to the jack.
    ApplyChange([this](EEBASE& e, std::uint8_t c, std::uint8_t) { e.SetFSMirrored(c, Byte(m_bMirror)); });
}

void CPropPageSwitch::OnCustomMidiOn() {
    EditCustomMidi(true);
}

void CPropPageSwitch::OnCustomMidiOff() {
    EditCustomMidi(false);
}

void CPropPageSwitch::EditCustomMidi(bool onList) {
    CDlgCustomMIDI dialog;
    EEBASE& settings = GetCurrentSettings();
    const std::uint8_t c = Byte(m_nCtrl);
    const std::uint8_t s = Byte(m_nSwitch);
    std::uint8_t* list = onList ? settings.GetOnBytes(c, s) : settings.GetOffBytes(c, s);
    // No list for this switch: the dialog does not open.
    if (list == nullptr)
        return;
    // A count beyond the list (from a box or a file) must not make the text read past it.
    const int capacity = onList ? settings.GetMaxOnBytes(c, s) : settings.GetMaxOffBytes(c, s);
    const int stored = onList ? settings.GetOnCount(c, s) : settings.GetOffCount(c, s);
    // A stored count of 20 with a capacity of 8 formats 8 bytes.
    FormatMidiBytes(dialog.m_strData, list, std::min(stored, capacity));
    // Cancel leaves the bytes and the count as they were.
    if (dialog.DoModal() != ui::IDOK)
        return;
    int count = 0;
    ParseMidiBytes(dialog.m_strData, list, count);
    // The parsed count is kept as a single byte in the ON or OFF count.
    if (onList)
        settings.SetOnCount(c, s, Byte(count));
    else
        settings.SetOffCount(c, s, Byte(count));
}
