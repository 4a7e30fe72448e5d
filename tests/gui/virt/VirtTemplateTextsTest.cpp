/*
 * Checks the built-in dialog templates of the translations page and the filter dialog: their id,
 * caption and size, and that each listed control appears with the given id, kind and text. Holds
 * scans the template's controls for one exact match. So the checks ignore order, positions and any
 * control not listed, and a single control may satisfy more than one expectation. The filter
 * dialog's SysEx note must also carry the hidden style.
 */
#include "res/FilterDialogTemplate.h"
#include "res/TranslationsPageTemplate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ui::ControlKind;

// One expected control; its UTF-8 text is converted and compared with the template's QString.
struct Expected {
    int id;
    ControlKind kind;
    const char* text;
};

// True when the template holds a control of this id, kind and exact text.
bool Holds(const ui::DialogTemplate& t, const Expected& e) {
    for (const ui::ControlTemplate& c : t.controls)
        if (c.id == e.id && c.kind == e.kind && c.text == QString::fromUtf8(e.text))
            return true;
    return false;
}

// Unlabelled texts share IDC_STATIC, so for them only kind and text tell the controls apart.
constexpr int S = ui::IDC_STATIC;

// The page's texts exactly as users know them, misspellings included.
TEST(VirtTemplateTexts, TranslationsPage) {
    using namespace res::virt;
    const ui::DialogTemplate& t = res::TranslationsPageTemplate();
    // The template's own numbers are compared as they stand: id 140 and a size of 447 by 218.
    EXPECT_EQ(t.id, 140);
    EXPECT_EQ(t.caption, "Translations");
    EXPECT_EQ(t.cx, 447);
    EXPECT_EQ(t.cy, 218);
    // Only some of the repeated controls are listed, such as one In and one Out box each for apply
    // and keep, and the row label "6" with its copy button IDC_COPY_ROW[5]. Texts must match to
    // the character, line breaks written as \r\n included.
    const Expected texts[] = {
        {S, ControlKind::GroupBox, "Channel translations:"},
        {S, ControlKind::Static, "USB UPR"},
        {S, ControlKind::Static, "USB LWR"},
        {S, ControlKind::Static, "MIDI"},
        {S, ControlKind::Static, "Outside Device Ch"},
        {S, ControlKind::Static, "Inside Virtual Ch"},
        {S, ControlKind::Static, "Apply mapping to:"},
        {S, ControlKind::Static, "Keep original data:"},
        {S, ControlKind::Static, "MIDI Filters:"},
        {IDC_UPR_IN_APPLY, ControlKind::CheckBox, "In"},
        {IDC_MIDI_OUT_APPLY, ControlKind::CheckBox, "Out"},
        {IDC_LWR_IN_KEEP, ControlKind::CheckBox, "In"},
        {IDC_UPR_OUT_KEEP, ControlKind::CheckBox, "Out"},
        {IDC_MIDI_OUT_FILTER, ControlKind::PushButton, "..."},
        {S, ControlKind::Static,
         "These settings allow a Device at a fixed channel to be listening at another channel, or having the "
         "data it sends translated to another channel."},
        {S, ControlKind::Static,
         "MIDI Filters makes it possible to filter out (remove) unwanted messages. A 'X' marks filter "
         "activated."},
        {S, ControlKind::Static,
         "Note: The setting \"Keep original data\" should be used with care and will result in having the "
         "same "
         "data broadcasted at both channels, hence ocuppying doubled MIDI bandwidth and storage space."},
        {S, ControlKind::GroupBox, "CC# Translations/Operations:"},
        {S, ControlKind::Static, "Point of operation"},
        {S, ControlKind::Static, "From Ch"},
        {IDC_FROM_CC_HEADING, ControlKind::Static, "From CC#"},
        {IDC_TO_CH_HEADING, ControlKind::Static, "To Ch"},
        {IDC_TO_CC_HEADING, ControlKind::Static, "To CC#"},
        {S, ControlKind::Static, "Operation:"},
        {S, ControlKind::Static, "Keep original data"},
        {S, ControlKind::Static, "6"},
        {IDC_COPY_ROW[5], ControlKind::PushButton, "->"},
        {S, ControlKind::Static,
         "These settings allow a CC# to be broadcasted as another CC#. \r\n\r\nIt also allow a CC# to be "
         "broadcasted as several different CC#s or channels."},
        {S, ControlKind::GroupBox, "For slow synths:"},
        {S, ControlKind::Static, "MIDI Out Delay:"},
    };
    for (const Expected& e : texts)
        EXPECT_TRUE(Holds(t, e)) << e.id << " \"" << e.text << "\"";
}

TEST(VirtTemplateTexts, FilterDialog) {
    using namespace res::filter;
    const ui::DialogTemplate& t = res::FilterDialogTemplate();
    EXPECT_EQ(t.id, 141);
    EXPECT_EQ(t.caption, "Filter - Check the MIDI messages you want to REMOVE");
    EXPECT_EQ(t.cx, 337);
    EXPECT_EQ(t.cy, 253);
    // Controls given by bare number are compared by that number alone.
    const Expected texts[] = {
        {IDC_TOGGLE_ALL, ControlKind::PushButton, "Toggle all on/off"},
        {S, ControlKind::Static, "Channels: (click to toggle column)"},
        {1235, ControlKind::PushButton, "1"},
        {1250, ControlKind::PushButton, "16"},
        {1117, ControlKind::PushButton, "Pitch bend"},
        {1118, ControlKind::PushButton, "Channel pressure"},
        {1119, ControlKind::PushButton, "Program change"},
        {1120, ControlKind::PushButton, "Control change"},
        {1121, ControlKind::PushButton, "Poly Key pressure"},
        {1122, ControlKind::PushButton, "Note on/off"},
        {IDC_ALL_SYSTEM, ControlKind::PushButton, "All channels"},
        {1123, ControlKind::PushButton, "Reset"},
        {1124, ControlKind::PushButton, "Active  sense"},
        {1125, ControlKind::PushButton, "Realtime events"},
        {1126, ControlKind::PushButton, "Tune request"},
        {1127, ControlKind::PushButton, "Song select"},
        {1128, ControlKind::PushButton, "Song position pointer"},
        {1129, ControlKind::PushButton, "Time code (MTC)"},
        {1130, ControlKind::PushButton, "System exclusive"},
        {S, ControlKind::Static,
         "NOTE: Check the checkboxes corresponding to the messages you want to REMOVE from the MIDI stream!"},
        {IDC_SYSEX_NOTE, ControlKind::Static, "(Note: SysEx streams cannot be disabled for MIDI OUT)"},
        {ui::IDOK, ControlKind::DefPushButton, "OK"},
        {ui::IDCANCEL, ControlKind::PushButton, "Cancel"},
    };
    for (const Expected& e : texts)
        EXPECT_TRUE(Holds(t, e)) << e.id << " \"" << e.text << "\"";

    // Every control with the note's id is checked; Holds above already fails if there is none.
    for (const ui::ControlTemplate& c : t.controls) {
        if (c.id == IDC_SYSEX_NOTE) {
            // Hidden is a bit in the style mask, tested with &.
            EXPECT_TRUE(c.style & ui::Style::Hidden); // shown only in the MIDI OUT form
        }
    }
}

} // namespace
