/*
 * Builds, once, the layout of the translations page as a ui::DialogTemplate: a 447 by 218 frame
 * whose control list Build fills through four helpers in a fixed order. The channel translations
 * go at the upper left, explanatory notes to their right, six controller-number rows below, and a
 * note plus the MIDI out delay list at the lower right. Small factory functions each turn text,
 * position and size into a ControlTemplate of one kind, so the helpers only supply ids and
 * coordinates. The header's id arrays are indexed by port pair or row, so each loop repeats one
 * kind of control across columns or down rows. The public accessor keeps the result in a
 * function-local static.
 */
#include "res/TranslationsPageTemplate.h"

namespace res {

namespace {

using ui::ControlKind;
using ui::ControlTemplate;
using namespace res::virt;

// Given as cy to every ComboList that List makes, in both groups, whatever the spacing of their
// rows.
constexpr int kDropHeight = 150;

// Upper group: one column per port pair, USB UPR first.
constexpr int kPairColumnX[3] = {82, 134, 186};
constexpr int kPairColumnWidth = 50;
// Out controls sit this far right of their column's In control. For USB UPR the In box spans
// 82..105 and the Out box 106..132, which ends exactly at the column's 50-unit width.
constexpr int kOutCheckOffset = 24;

// Lower group: x and width of each column of a controller-number row.
constexpr int kRowLabelX = 10, kRowLabelW = 6;
// The columns run left to right without overlap, 2 to 4 units apart: for example, the point list
// spans 18..80 and the from-channel list 83..110. The keep check ends at 346, inside the group box
// that spans 4..350.
constexpr int kPointX = 18, kPointW = 62;
constexpr int kFromChX = 83, kChW = 27;
constexpr int kFromCCX = 113, kCCW = 31;
constexpr int kCopyX = 147, kCopyW = 16;
constexpr int kToChX = 166;
constexpr int kToCCX = 196;
constexpr int kOperX = 230, kOperW = 102;
constexpr int kKeepX = 336, kKeepW = 10;
// Row r starts at 118 + 15r, so row 6 starts at 193 and its 13-high copy button ends at 206,
// inside the group box that ends at 215.
constexpr int kFirstRowY = 118, kRowPitch = 15;

// Static text gets IDC_STATIC unless a caller passes its own id. Designated initializers must
// follow ControlTemplate's member order, so the fields here keep that order.
ControlTemplate Text(const char* text, int x, int y, int cx, int cy, unsigned style = 0,
                     int id = ui::IDC_STATIC) {
    return {.id = id,
            .kind = ControlKind::Static,
            .text = QString::fromUtf8(text),
            .x = x,
            .y = y,
            .cx = cx,
            .cy = cy,
            .style = style};
}

// Group boxes get no id of their own; id keeps ControlTemplate's default.
ControlTemplate Group(const char* text, int x, int y, int cx, int cy) {
    return {
        .kind = ControlKind::GroupBox, .text = QString::fromUtf8(text), .x = x, .y = y, .cx = cx, .cy = cy};
}

ControlTemplate List(int id, int x, int y, int cx) {
    return {.id = id, .kind = ControlKind::ComboList, .x = x, .y = y, .cx = cx, .cy = kDropHeight};
}

// Every checkbox is 11 high; only the width varies.
ControlTemplate Check(int id, const char* text, int x, int y, int cx) {
    return {.id = id,
            .kind = ControlKind::CheckBox,
            .text = QString::fromUtf8(text),
            .x = x,
            .y = y,
            .cx = cx,
            .cy = 11};
}

ControlTemplate Button(int id, const char* text, int x, int y, int cx, int cy) {
    return {.id = id,
            .kind = ControlKind::PushButton,
            .text = QString::fromUtf8(text),
            .x = x,
            .y = y,
            .cx = cx,
            .cy = cy};
}

// Builds the upper-left group: one heading per port pair, then five rows for outside channel,
// inside channel, apply In/Out, keep In/Out and filter buttons In/Out, each with its label at x
// 10. Every id array is indexed like headings (0 USB UPR, 1 USB LWR, 2 MIDI), so changing the pair
// order means changing all eight arrays together.
void AddChannelGroup(std::vector<ControlTemplate>& c) {
    c.push_back(Group("Channel translations:", 4, 0, 238, 96));
    const char* headings[3] = {"USB UPR", "USB LWR", "MIDI"};
    for (int p = 0; p < 3; ++p)
        c.push_back(Text(headings[p], kPairColumnX[p], 11, kPairColumnWidth, 8, ui::Style::CenterText));

    const int outside[3] = {IDC_UPR_OUTSIDE_CH, IDC_LWR_OUTSIDE_CH, IDC_MIDI_OUTSIDE_CH};
    const int inside[3] = {IDC_UPR_INSIDE_CH, IDC_LWR_INSIDE_CH, IDC_MIDI_INSIDE_CH};
    const int applyIn[3] = {IDC_UPR_IN_APPLY, IDC_LWR_IN_APPLY, IDC_MIDI_IN_APPLY};
    const int applyOut[3] = {IDC_UPR_OUT_APPLY, IDC_LWR_OUT_APPLY, IDC_MIDI_OUT_APPLY};
    const int keepIn[3] = {IDC_UPR_IN_KEEP, IDC_LWR_IN_KEEP, IDC_MIDI_IN_KEEP};
    const int keepOut[3] = {IDC_UPR_OUT_KEEP, IDC_LWR_OUT_KEEP, IDC_MIDI_OUT_KEEP};
    const int filterIn[3] = {IDC_UPR_IN_FILTER, IDC_LWR_IN_FILTER, IDC_MIDI_IN_FILTER};
    const int filterOut[3] = {IDC_UPR_OUT_FILTER, IDC_LWR_OUT_FILTER, IDC_MIDI_OUT_FILTER};

    // Labels sit 2 or 3 units below their row's controls, e.g. the label at y 23 against lists at
    // y 20, which lines the text up with the list boxes.
    c.push_back(Text("Outside Device Ch", 10, 23, 70, 8));
    for (int p = 0; p < 3; ++p)
        c.push_back(List(outside[p], kPairColumnX[p], 20, kPairColumnWidth));
    c.push_back(Text("Inside Virtual Ch", 10, 38, 70, 8));
    for (int p = 0; p < 3; ++p)
        c.push_back(List(inside[p], kPairColumnX[p], 35, kPairColumnWidth));
    c.push_back(Text("Apply mapping to:", 10, 53, 70, 8));
    for (int p = 0; p < 3; ++p) {
        c.push_back(Check(applyIn[p], "In", kPairColumnX[p], 51, 23));
        c.push_back(Check(applyOut[p], "Out", kPairColumnX[p] + kOutCheckOffset, 51, 26));
    }
    c.push_back(Text("Keep original data:", 10, 66, 70, 8));
    for (int p = 0; p < 3; ++p) {
        c.push_back(Check(keepIn[p], "In", kPairColumnX[p], 64, 23));
        c.push_back(Check(keepOut[p], "Out", kPairColumnX[p] + kOutCheckOffset, 64, 26));
    }
    c.push_back(Text("MIDI Filters:", 10, 79, 70, 8));
    for (int p = 0; p < 3; ++p) {
        c.push_back(Button(filterIn[p], "...", kPairColumnX[p], 77, 22, 13));
        c.push_back(Button(filterOut[p], "...", kPairColumnX[p] + kOutCheckOffset, 77, 22, 13));
    }
}

void AddNotes(std::vector<ControlTemplate>& c) {
    c.push_back(
        Text("These settings allow a Device at a fixed channel to be listening at another channel, or "
             "having the data it sends translated to another channel.",
             250, 4, 193, 26));
    c.push_back(Text("MIDI Filters makes it possible to filter out (remove) unwanted messages. A 'X' marks "
                     "filter activated.",
                     250, 32, 193, 18));
    c.push_back(Text("Note: The setting \"Keep original data\" should be used with care and will result in "
                     "having the same data broadcasted at both channels, hence ocuppying doubled MIDI "
                     "bandwidth and storage space.",
                     250, 54, 193, 40));
}

void AddCcGroup(std::vector<ControlTemplate>& c) {
    c.push_back(Group("CC# Translations/Operations:", 4, 98, 346, 117));
    c.push_back(Text("Point of operation", kPointX, 108, kPointW, 8));
    c.push_back(Text("From Ch", kFromChX, 108, 30, 8));
    c.push_back(Text("From CC#", kFromCCX, 108, 34, 8, 0, IDC_FROM_CC_HEADING));
    c.push_back(Text("To Ch", kToChX, 108, 30, 8, 0, IDC_TO_CH_HEADING));
    c.push_back(Text("To CC#", kToCCX, 108, 34, 8, 0, IDC_TO_CC_HEADING));
    c.push_back(Text("Operation:", kOperX, 108, 40, 8));
    c.push_back(Text("Keep original data", 276, 108, 66, 8, ui::Style::RightText));

    // Must hold kCcRows entries, as must every header id array that the loop indexes with r.
    static const char* const rowLabels[kCcRows] = {"1", "2", "3", "4", "5", "6"};
    for (int r = 0; r < kCcRows; ++r) {
        const int y = kFirstRowY + r * kRowPitch;
        c.push_back(Text(rowLabels[r], kRowLabelX, y + 3, kRowLabelW, 8));
        c.push_back(List(IDC_POINT[r], kPointX, y, kPointW));
        c.push_back(List(IDC_FROM_CH[r], kFromChX, y, kChW));
        c.push_back(List(IDC_FROM_CC[r], kFromCCX, y, kCCW));
        c.push_back(Button(IDC_COPY_ROW[r], "->", kCopyX, y, kCopyW, 13));
        c.push_back(List(IDC_TO_CH[r], kToChX, y, kChW));
        c.push_back(List(IDC_TO_CC[r], kToCCX, y, kCCW));
        c.push_back(List(IDC_OPER[r], kOperX, y, kOperW));
        c.push_back(Check(IDC_KEEP[r], "", kKeepX, y + 1, kKeepW));
    }
}

void AddRightColumn(std::vector<ControlTemplate>& c) {
    c.push_back(
        Text("These settings allow a CC# to be broadcasted as another CC#. \r\n\r\nIt also allow a CC# to "
             "be broadcasted as several different CC#s or channels.",
             356, 102, 88, 70));
    c.push_back(Group("For slow synths:", 354, 174, 90, 41));
    c.push_back(Text("MIDI Out Delay:", 360, 185, 78, 8));
    c.push_back(List(IDC_SEND_DELAY, 360, 196, 78));
}

// The helpers append in this order, so the control list starts with the channel group box and ends
// with the delay list.
ui::DialogTemplate Build() {
    ui::DialogTemplate t{
        .id = IDD_TRANSLATIONS_PAGE, .caption = QStringLiteral("Translations"), .cx = 447, .cy = 218};
    AddChannelGroup(t.controls);
    AddNotes(t.controls);
    AddCcGroup(t.controls);
    AddRightColumn(t.controls);
    return t;
}

} // namespace

// Built on the first call only; every later call returns the same object, which lives until
// program exit. C++ makes the initialization of a function-local static happen once, even with
// concurrent first calls.
const ui::DialogTemplate& TranslationsPageTemplate() {
    static const ui::DialogTemplate t = Build();
    return t;
}

} // namespace res
