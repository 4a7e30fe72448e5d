/*
 * Provides the custom MIDI byte dialog and the capacity that the current layout allows. Verify
 * reads the text, parses it into a scratch buffer and writes it back formatted, so the user sees
 * what will be stored. CustomMidiCapacity asks GetCurrentSettings on each call, so it follows a
 * version change.
 */
#include "dialogs/CDlgCustomMIDI.h"

#include "appstate/CurrentSettings.h"
#include "dialogs/MidiBytesText.h"
#include "res/CustomMidiTemplate.h"
#include "settings/EEBASE.h"

#include "platform/ui/DataExchange.h"

#include <algorithm>
#include <array>

using namespace res::custommidi;

namespace {

// Both layouts' lists fit: 24 bytes in layout 1, 11 in layout 2.
constexpr int kScratchSize = 24;

} // namespace

const char* CustomMidiHelpText() {
    return "8* - Note off       \t <d1> <d2>\n"
           "9* - Note on        \t <d1> <d2>\n"
           "A* - Poyfon. aft.t. \t <d1> <d2>\n"
           "B* - Control change \t <d1> <d2>\n"
           "C* - Program change \t <d1>\n"
           "D* - Channel aft.t. \t <d1>\n"
           "E* - Pitch wheel    \t <d1> <d2>\n"
           "   (where '*' = Channel 0-F)\n"
           "\n"
           "F0 - SysEx start <...> F7 - SysEx end\n"
           "F1 - Quarter frame \t <d1>\n"
           "F2 - Song position \t <d1>  <d2>\n"
           "F6 - Tune request\n"
           "F8 - Clock\n"
           "FA - Start\n"
           "FB - Continue\n"
           "FC - Stop\n"
           "FE - Active\n"
           "FF - Reset\n";
}

int CustomMidiCapacity() {
    // The arguments 0, 0 serve for both lists, whose capacity is the same.
    return GetCurrentSettings().GetMaxOnBytes(0, 0);
}

void ParseMidiBytes(const std::string& text, std::uint8_t* buffer, int& count) {
    // Same parse, capped at the current layout's capacity.
    ParseMidiBytes(text, buffer, CustomMidiCapacity(), count);
}

CDlgCustomMIDI::CDlgCustomMIDI() : ui::Dialog(res::CustomMidiTemplate()) {
    OnClicked(IDC_VERIFY, [this] { OnVerify(); });
}

CDlgCustomMIDI::~CDlgCustomMIDI() = default;

void CDlgCustomMIDI::DoDataExchange(ui::DataExchange& dx) {
    dx.Control(IDC_DATA, m_edit);
    dx.Text(IDC_DATA, m_strData);
    dx.Control(IDC_HELP, m_help);
}

bool CDlgCustomMIDI::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetItemText(IDC_HELP, QString::fromLatin1(CustomMidiHelpText()));
    return true;
}

void CDlgCustomMIDI::OnVerify() {
    UpdateData(true);
    std::array<std::uint8_t, kScratchSize> scratch{};
    int count = 0;
    // The cap is also clamped to the scratch size, so a layout reporting 30 would still store only
    // 24 bytes.
    ParseMidiBytes(m_strData, scratch.data(), std::min(CustomMidiCapacity(), kScratchSize), count);
    // Cleared first so the formatted bytes replace the typed text.
    m_strData.clear();
    FormatMidiBytes(m_strData, scratch.data(), count);
    UpdateData(false);
}
