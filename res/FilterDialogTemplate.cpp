/*
 * Builds the filter dialog's template on the first call and returns that same instance on every
 * later call. Build adds the controls in a fixed order: the toggle-all button, the channel column
 * buttons, then each message row as a label button followed by its sixteen channel check boxes.
 * Next come the system rows, each with one check box, then the two notes and the OK/Cancel pair.
 * Positions are derived from the pitch constants below, and check box ids come from ChannelCheckId
 * and SystemCheckId, so they match the ids the header publishes.
 */
#include "res/FilterDialogTemplate.h"

namespace res {

namespace {

using ui::ControlKind;
using ui::ControlTemplate;
using namespace res::filter;

constexpr int kRowButtonX = 7, kRowButtonW = 84;
// Column c (counted from 0) starts at kFirstColumnX + c * kColumnPitch, so channel 16 sits at 96 +
// 15 * 14 = 306; kColumnW is one less than the pitch, which leaves a one-unit gap between columns.
constexpr int kFirstColumnX = 96, kColumnPitch = 14, kColumnW = 13;
constexpr int kFirstMessageY = 28, kMessagePitch = 14;
constexpr int kFirstSystemY = 129, kSystemPitch = 12;
constexpr int kCheckOffsetX = 2, kCheckW = 11;

ControlTemplate Button(int id, const QString& text, int x, int y, int cx, int cy,
                       ControlKind kind = ControlKind::PushButton) {
    return {.id = id, .kind = kind, .text = text, .x = x, .y = y, .cx = cx, .cy = cy};
}

// Offsets the box by kCheckOffsetX inside its column so it lines up under that column's button:
// column 0 gives x = 96 + 2 = 98.
ControlTemplate Check(int id, int column, int y) {
    return {.id = id,
            .kind = ControlKind::CheckBox,
            .x = kFirstColumnX + column * kColumnPitch + kCheckOffsetX,
            .y = y,
            .cx = kCheckW,
            .cy = 11};
}

ui::DialogTemplate Build() {
    ui::DialogTemplate t{.id = IDD_FILTER,
                         .caption = QStringLiteral("Filter - Check the MIDI messages you want to REMOVE"),
                         .cx = 337,
                         .cy = 253};
    auto& c = t.controls;

    c.push_back(
        Button(IDC_TOGGLE_ALL, QStringLiteral("Toggle all on/off"), kRowButtonX, 10, kRowButtonW, 14));
    c.push_back({.kind = ControlKind::Static,
                 .text = QStringLiteral("Channels: (click to toggle column)"),
                 .x = kFirstColumnX,
                 .y = 2,
                 .cx = 220,
                 .cy = 8});
    // Column buttons take consecutive ids from IDC_FIRST_COLUMN, so channel 1 gets 1235 and
    // channel 16 gets 1250.
    for (int ch = 1; ch <= kChannels; ++ch)
        c.push_back(Button(IDC_FIRST_COLUMN + ch - 1, QString::number(ch),
                           kFirstColumnX + (ch - 1) * kColumnPitch, 12, kColumnW, 12));

    // The array index is the row passed to ChannelCheckId, so "Channel pressure" must stay at
    // index 1 (kChannelPressureRow) for its irregular channel-16 id to land on the right box.
    static const char* const messages[kMessageRows] = {"Pitch bend",        "Channel pressure",
                                                       "Program change",    "Control change",
                                                       "Poly Key pressure", "Note on/off"};
    for (int r = 0; r < kMessageRows; ++r) {
        // Row r sits at y = 28 + 14r, so the last row (r = 5) is at 98, above the "All channels"
        // button at 113.
        const int y = kFirstMessageY + r * kMessagePitch;
        c.push_back(
            Button(IDC_FIRST_ROW + r, QString::fromUtf8(messages[r]), kRowButtonX, y, kRowButtonW, 12));
        for (int ch = 1; ch <= kChannels; ++ch)
            c.push_back(Check(ChannelCheckId(r, ch), ch - 1, y + 1));
    }

    // The width (16 - 1) * 14 + 13 = 223 spans from the left edge of channel 1's button to the
    // right edge of channel 16's.
    c.push_back(Button(IDC_ALL_SYSTEM, QStringLiteral("All channels"), kFirstColumnX, 113,
                       (kChannels - 1) * kColumnPitch + kColumnW, 12));

    // Index b is the offset for both the row button id and, through SystemCheckId, the check box
    // id, so the entry order decides which ids each name gets.
    static const char* const system[kSystemRows] = {
        "Reset",       "Active  sense",         "Realtime events", "Tune request",
        "Song select", "Song position pointer", "Time code (MTC)", "System exclusive"};
    for (int b = 0; b < kSystemRows; ++b) {
        const int y = kFirstSystemY + b * kSystemPitch;
        c.push_back(
            Button(IDC_FIRST_SYSTEM + b, QString::fromUtf8(system[b]), kRowButtonX, y, kRowButtonW, 11));
        // Every system check box goes in column 0 (x = 98), under channel 1.
        c.push_back(Check(SystemCheckId(b), 0, y));
    }

    c.push_back(
        {.kind = ControlKind::Static,
         .text = QStringLiteral("NOTE: Check the checkboxes corresponding to the messages you want to "
                                "REMOVE from the MIDI stream!"),
         .x = 124,
         .y = 131,
         .cx = 196,
         .cy = 24});
    // y = 129 + 7 * 12 + 1 = 214, one unit below the last system row ("System exclusive"); the
    // note starts hidden.
    c.push_back({.id = IDC_SYSEX_NOTE,
                 .kind = ControlKind::Static,
                 .text = QStringLiteral("(Note: SysEx streams cannot be disabled for MIDI OUT)"),
                 .x = 114,
                 .y = kFirstSystemY + 7 * kSystemPitch + 1,
                 .cx = 214,
                 .cy = 9,
                 .style = ui::Style::Hidden});

    // A sunken static only 2 units high forms a separator line above the OK and Cancel buttons.
    c.push_back(
        {.kind = ControlKind::Static, .x = 7, .y = 228, .cx = 323, .cy = 2, .style = ui::Style::Sunken});
    c.push_back(Button(ui::IDOK, QStringLiteral("OK"), 226, 234, 50, 14, ControlKind::DefPushButton));
    c.push_back(Button(ui::IDCANCEL, QStringLiteral("Cancel"), 280, 234, 50, 14));
    return t;
}

} // namespace

// As a function-local static, the template is built once on the first call, with thread-safe
// initialisation guaranteed by C++.
const ui::DialogTemplate& FilterDialogTemplate() {
    static const ui::DialogTemplate t = Build();
    return t;
}

} // namespace res
