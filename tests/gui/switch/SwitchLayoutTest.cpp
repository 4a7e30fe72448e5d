/*
 * Checks the footswitch page and the custom MIDI dialog for clipped and overlapping controls with
 * FindLayoutFaults, saving pictures when asked. A third test checks by pixels that the tab columns
 * of the dialog's help text line up. It grabs the help label's image during the modal run and
 * splits it into runs of inked pixel rows, one run per line of text. It then finds, on each line
 * with a tab, the first ink past the text before the tab.
 */
#include "SwitchPageFixture.h"

#include "dialogs/CDlgCustomMIDI.h"
#include "tests/gui/support/UiTesting.h"
#include "res/CustomMidiTemplate.h"
#include "tests/gui/support/LayoutCheck.h"

#include <QImage>
#include <QLabel>

#include <string>

namespace {

using SwitchLayout = SwitchPageFixture;

// Puts one fault on each line, so a single EXPECT_EQ against "" prints every fault.
std::string Join(const std::vector<std::string>& faults) {
    std::string all;
    for (const auto& f : faults)
        all += f + "\n";
    return all;
}

TEST_F(SwitchLayout, EveryCommandGroupHasNothingClippedOrOverlapping) {
    struct Group {
        int command;
        const char* name;
    };
    const Group groups[] = {{0, "cc"},        {2, "pc_fixed"}, {3, "range_pc"},
                            {11, "range_cc"}, {6, "realtime"}, {8, "custom"}};
    // The set flag and RING's command 3 prepare the locked RING checked after the loop, once TIP
    // is back on command 3.
    settings().SetFSMirrored(0, 1);
    settings().SetFSOpMode(0, 1, 3);
    Open();
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        ui::testing::chooseComboEntry(tip(), res::footswitch::IDC_COMMAND, g.command);
        EXPECT_EQ(Join(FindLayoutFaults(tip().widget())), "");
        ui::testing::saveShotIfAsked(host.get(), QString("switch_page_") + g.name);
    }
    ui::testing::chooseComboEntry(tip(), res::footswitch::IDC_COMMAND, 3);
    Show(kRing);
    EXPECT_EQ(Join(FindLayoutFaults(ring().widget())), "");
    ui::testing::saveShotIfAsked(host.get(), "switch_page_ring_locked");
}

TEST_F(SwitchLayout, CustomMidiDialogHasNothingClippedOrOverlapping) {
    CDlgCustomMIDI dlg;
    // Three lines, the first an 11-byte SysEx, as the text the dialog opens with.
    dlg.m_strData = "F0 41 10 00 00 00 00 00 00 00 F7 \r\n90 3C 64 \r\nC0 05 \r\n";
    // Stays "not run" unless the step ran, so a dialog that never opened fails the check.
    std::string faults = "not run";
    ui::testing::ModalScript modal{[&](ui::Dialog& d) {
        faults = Join(FindLayoutFaults(d.widget()));
        ui::testing::saveShotIfAsked(d.widget(), "custom_midi_dialog");
        d.EndDialog(ui::IDCANCEL);
    }};
    dlg.DoModal();
    EXPECT_EQ(faults, "");
}

// Rows of a drawn text, as the runs of pixel rows with ink.
struct InkRows {
    // First and last pixel rows of the run, both inclusive.
    int top;
    int bottom;
};

bool IsInk(const QImage& image, int x, int y) {
    // A pixel darker than mid-grey counts as ink, which suits dark text on a light background.
    return qGray(image.pixel(x, y)) < 128;
}

// Scans rows from the top; an inked row that follows a row without ink starts a run, and each
// inked row moves the run's bottom down. For example, ink on rows 3–12 and 19–28 gives {3, 12} and
// {19, 28}.
std::vector<InkRows> RowsOfInk(const QImage& image) {
    std::vector<InkRows> rows;
    bool inRow = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = IsInk(image, x, y);
        if (ink && !inRow)
            rows.push_back({y, y});
        if (ink)
            rows.back().bottom = y;
        inRow = ink;
    }
    return rows;
}

// The first ink in the row at or right of x; -1 without.
int FirstInkFrom(const QImage& image, const InkRows& row, int x) {
    for (; x < image.width(); ++x)
        for (int y = row.top; y <= row.bottom; ++y)
            if (IsInk(image, x, y))
                return x;
    return -1;
}

TEST_F(SwitchLayout, CustomMidiHelpColumnsLineUpOnEveryRow) {
    QImage help;
    QString text;
    QFont font;
    ui::testing::ModalScript modal{[&](ui::Dialog& d) {
        auto* label = qobject_cast<QLabel*>(d.GetDlgItem(res::custommidi::IDC_HELP));
        help = label->grab().toImage();
        text = label->text();
        font = label->font();
        d.EndDialog(ui::IDCANCEL);
    }};
    CDlgCustomMIDI dlg;
    dlg.DoModal();
    ASSERT_FALSE(help.isNull());

    // Each line with text is one run of ink; the blank line between the two blocks has none.
    QStringList lines = text.split('\n');
    // split leaves empty strings for the blank line and after the final '\n'; removing them leaves
    // only the lines with text, one for each ink run.
    lines.removeAll(QString());
    const std::vector<InkRows> rows = RowsOfInk(help);
    ASSERT_EQ(rows.size(), static_cast<size_t>(lines.size()));

    // Where the text after the tab starts: the first ink past the text before the tab.
    const QFontMetrics metrics(font);
    std::vector<std::pair<QString, int>> columnStarts;
    for (int i = 0; i < lines.size(); ++i) {
        const int tab = lines[i].indexOf('\t');
        if (tab < 0)
            continue;
        const QString before = lines[i].left(tab).trimmed();
        // The search starts one pixel past the width of the trimmed text before the tab, so the
        // first ink found is the start of the column after the tab.
        columnStarts.push_back({before, FirstInkFrom(help, rows[i], metrics.horizontalAdvance(before) + 1)});
    }
    ASSERT_EQ(columnStarts.size(), 9u) << "the seven channel messages and two system messages";
    for (const auto& [row, x] : columnStarts)
        EXPECT_EQ(x, columnStarts.front().second) << row.toStdString();
}

} // namespace
