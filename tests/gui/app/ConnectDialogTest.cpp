/*
 * Drives the connect dialog against faked port lists and a simulated box on a loopback backend. It
 * covers which devices the dialog lists and selects, how its polling rebuilds the lists, and the
 * errors for missing devices or failing listings and opens. It also checks that a modal run ends
 * with the link open and the box's versions stored. The fixture resets the application and scripts
 * message boxes, so each test starts with the link closed and nothing blocks. The last tests check
 * that long port names show in full in tooltips and in opened lists that stay on the screen.
 */
#include "AppFixture.h"
#include "NamedPortsBackend.h"

#include "app/CDlgConnect.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/midi/MidiService.h"
#include "res/ConnectDialogIds.h"
#include "tests/sim/LoopbackBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolTip>

namespace {

using ConnectDialog = AppFixture;

// Texts of all entries, in list order.
std::vector<QString> entries(const ui::ComboBox& box) {
    std::vector<QString> texts;
    for (int i = 0; i < box.GetCount(); ++i)
        texts.push_back(box.GetLBText(i));
    return texts;
}

TEST_F(ConnectDialog, ListsDevicesInOrderWithTheLastOnesSelected) {
    auto ports = std::make_shared<NamedPortsBackend>(std::vector<std::string>{"In A", "In B", "In C"},
                                                     std::vector<std::string>{"Out A", "Out B"});
    platform::midi::ScopedMidiBackend use(ports);
    CDlgConnect dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(entries(dialog.m_cbIn), (std::vector<QString>{"In A", "In B", "In C"}));
    EXPECT_EQ(entries(dialog.m_cbOut), (std::vector<QString>{"Out A", "Out B"}));
    // With no earlier choice, the last entry of each list is selected.
    EXPECT_EQ(dialog.m_cbIn.GetCurSel(), 2);
    EXPECT_EQ(dialog.m_cbOut.GetCurSel(), 1);
    EXPECT_EQ(dialog.GetWindowText(), "Connect");
    dialog.ShowWindow(true);
    // No control of the shown dialog cuts off its text.
    EXPECT_EQ(ui::testing::clippedTexts(dialog.widget()), std::vector<QString>{});
    ui::testing::saveShotIfAsked(dialog.widget(), "connect");
}

TEST_F(ConnectDialog, ADeviceListChangeRebuildsBothListsAndDropsTheChoice) {
    // Poll every 5 ms instead of the 1000 ms that the fixture restores afterwards, so list changes
    // show up quickly.
    CDlgConnect::s_devicePollMilliseconds = 5;
    auto ports = std::make_shared<NamedPortsBackend>(std::vector<std::string>{"In A", "In B"},
                                                     std::vector<std::string>{"Out A", "Out B"});
    platform::midi::ScopedMidiBackend use(ports);
    CDlgConnect dialog;
    ASSERT_TRUE(dialog.Create());
    ui::testing::chooseComboEntry(dialog, res::connect::IDC_MIDI_IN, 0);
    ui::testing::chooseComboEntry(dialog, res::connect::IDC_MIDI_OUT, 0);
    const int listings = ports->InputListings();
    // Three more listings show that the dialog has polled repeatedly while the list stayed the
    // same.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ports->InputListings() >= listings + 3; }, 5000))
        << "the dialog does not poll the device list";
    EXPECT_EQ(dialog.m_cbIn.GetCurSel(), 0) << "an unchanged list keeps the user's choice";

    ports->SetNames({"In A", "In B", "USB MIDI Cable"}, {"Out A", "Out B", "USB MIDI Cable"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.m_cbIn.GetCount() == 3; }, 2000));
    // The changed list drops the user's choice and selects the last entry again, in both lists.
    EXPECT_EQ(dialog.m_cbIn.GetCurSel(), 2);
    EXPECT_EQ(dialog.m_cbOut.GetCount(), 3);
    EXPECT_EQ(dialog.m_cbOut.GetCurSel(), 2);

    ports->SetNames({}, {"Out A"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.m_cbIn.GetCount() == 0; }, 2000));
    // The empty list has no selection, -1, while the one remaining output is selected.
    EXPECT_EQ(dialog.m_cbIn.GetCurSel(), -1);
    EXPECT_EQ(dialog.m_cbOut.GetCurSel(), 0);
}

TEST_F(ConnectDialog, OkWithoutADeviceNamesTheMissingSide) {
    struct Case {
        std::vector<std::string> in, out;
        const char* message;
    };
    // Each case leaves one side without devices; OK then shows one message naming that side and
    // opens no link.
    for (const Case& c : {Case{{}, {"Out"}, "Error: Invalid MIDI IN device selected"},
                          Case{{"In"}, {}, "Error: Invalid MIDI OUT device selected"}}) {
        auto ports = std::make_shared<NamedPortsBackend>(c.in, c.out);
        platform::midi::ScopedMidiBackend use(ports);
        boxes.clear();
        CDlgConnect dialog;
        ASSERT_TRUE(dialog.Create());
        ui::testing::click(dialog, ui::IDOK);
        EXPECT_EQ(boxes.texts(), (std::vector<QString>{c.message}));
        EXPECT_TRUE(dialog.IsWindowVisible() || dialog.HasWindow()) << "the dialog stays";
        EXPECT_EQ(g_communicator.m_bOpen, 0);
    }
}

TEST_F(ConnectDialog, AListingFailureIsShownAndNothingCountsAsConnected) {
    auto ports =
        std::make_shared<NamedPortsBackend>(std::vector<std::string>{"In"}, std::vector<std::string>{"Out"});
    ports->FailCaps(true);
    platform::midi::ScopedMidiBackend use(ports);
    CDlgConnect dialog;
    ASSERT_TRUE(dialog.Create());
    // The failing listing is reported once, during Create, and leaves the input list empty.
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_FALSE(boxes.requests()[0].text.isEmpty());
    EXPECT_EQ(dialog.m_cbIn.GetCount(), 0);
    EXPECT_EQ(g_communicator.m_bOpen, 0);
}

TEST_F(ConnectDialog, AnsweringBoxEndsWithOkAndItsVersions) {
    sim::LoopbackBox box(
        {.mode = sim::BoxMode::Bootloader, .blMajor = 1, .blMinor = 2, .fwMajor = 3, .fwMinor = 0});
    // ModalScript runs this on the dialog once it is shown modally; the Cancel click makes DoModal
    // return even if OK failed.
    ui::testing::ModalScript script{[](ui::Dialog& d) {
        ui::testing::click(d, ui::IDOK);
        if (d.HasWindow() && d.widget()->isVisible())
            ui::testing::click(d, ui::IDCANCEL); // a failure must not leave the dialog waiting
    }};
    CDlgConnect dialog;
    EXPECT_EQ(dialog.DoModal(), ui::IDOK) << "the box was not found";
    EXPECT_EQ(g_communicator.m_bOpen, 1);
    EXPECT_EQ((std::array<int, 4>{dialog.m_blMajor, dialog.m_blMinor, dialog.m_fwMajor, dialog.m_fwMinor}),
              (std::array<int, 4>{1, 2, 3, 0}));
    // The versions are copied into theApp, replacing the fixture's 2.0.
    EXPECT_EQ((std::array<int, 4>{theApp.m_blMajor, theApp.m_blMinor, theApp.m_fwMajor, theApp.m_fwMinor}),
              (std::array<int, 4>{1, 2, 3, 0}));
    EXPECT_TRUE(boxes.requests().empty());
}

TEST_F(ConnectDialog, TheLinkOpensOnTheChosenDevicesAndErrorsAreOkOnlyWarnings) {
    sim::LoopbackBox box;                             // devices 0: the box
    // The first OK goes to this silent pair and fails; the script then picks entry 0, the box, and
    // the second OK connects.
    auto nobody = box.Backend().addPortPair("Other"); // devices 1, selected at first: silent
    ui::testing::ModalScript script{[](ui::Dialog& d) {
        ui::testing::click(d, ui::IDOK);
        ui::testing::chooseComboEntry(d, res::connect::IDC_MIDI_IN, 0);
        ui::testing::chooseComboEntry(d, res::connect::IDC_MIDI_OUT, 0);
        ui::testing::click(d, ui::IDOK);
        if (d.HasWindow() && d.widget()->isVisible())
            ui::testing::click(d, ui::IDCANCEL); // a failure must not leave the dialog waiting
    }};
    CDlgConnect dialog;
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(g_communicator.m_bOpen, 1);
    // Only the failed first attempt shows a box; the connect that follows shows none.
    ASSERT_EQ(boxes.requests().size(), 1u);
    const ui::MessageBoxRequest& box0 = boxes.requests()[0];
    EXPECT_EQ(box0.text, "Error: Could not talk to the ZERB-20. Please check the connection.");
    EXPECT_EQ(box0.caption, "ZERB20");
    EXPECT_EQ(box0.buttons, ui::Buttons::Ok);
    EXPECT_EQ(box0.icon, ui::Icon::Exclamation);
}

TEST_F(ConnectDialog, ASilentBoxClosesTheLinkAndKeepsTheDialog) {
    sim::LoopbackBox box;
    // The NoReply setting keeps the box from answering the connect request.
    box.Box().AddFault({.fault = sim::Fault::NoReply, .times = -1});
    bool stayedOpen = false;
    int openAfterFailure = -1;
    ui::testing::ModalScript script{[&](ui::Dialog& d) {
        ui::testing::click(d, ui::IDOK);
        stayedOpen = d.HasWindow() && d.widget()->isVisible();
        // Read inside the script, before Cancel ends the modal run, to capture the state right
        // after the failure.
        openAfterFailure = g_communicator.m_bOpen;
        ui::testing::click(d, ui::IDCANCEL);
    }};
    CDlgConnect dialog;
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(openAfterFailure, 0);
    EXPECT_EQ(boxes.texts(),
              (std::vector<QString>{"Error: Could not talk to the ZERB-20. Please check the connection."}));
    // A failed connect leaves theApp's versions at the fixture's 2.0.
    EXPECT_EQ(theApp.m_fwMajor, 2) << "versions untouched";
    EXPECT_EQ(theApp.m_fwMinor, 0);
}

TEST_F(ConnectDialog, AnOpenFailureShowsItsTextAndClosesTheLink) {
    sim::LoopbackBox box;
    // The first output open fails with DeviceInUse; the script's second OK succeeds because the
    // failure is set for a single open.
    box.Backend().setFailure(platform::midi::MidiOperation::OpenOutput,
                             platform::midi::MidiResult::DeviceInUse, 1);
    int openAfterFailure = -1;
    ui::testing::ModalScript script{[&](ui::Dialog& d) {
        ui::testing::click(d, ui::IDOK);
        openAfterFailure = g_communicator.m_bOpen;
        ui::testing::click(d, ui::IDOK); // the device is free again
    }};
    CDlgConnect dialog;
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(openAfterFailure, 0);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_FALSE(boxes.requests()[0].text.isEmpty());
    EXPECT_EQ(g_communicator.m_bOpen, 1);
}

// Port names as long as real ones that differ only in their middle, as JACK and ALSA name them.
struct LongNames {
    // kind labels the trace; in and out are the port names listed on each side.
    const char* kind;
    std::vector<std::string> in, out;
};

const LongNames kLongNames[] = {
    {"JACK",
     {"MIDI-Interface-Number-1-of-this-computer-out:out [JACK]",
      "MIDI-Interface-Number-2-of-this-computer-out:out [JACK]"},
     {"MIDI-Interface-Number-1-of-this-computer:in [JACK]",
      "MIDI-Interface-Number-2-of-this-computer:in [JACK]"}},
    {"ALSA",
     {"USB MIDI Interface Model UM-ONE:USB MIDI Interface Model UM-ONE MIDI 1 24:0 [ALSA]",
      "USB MIDI Interface Model UM-TWO:USB MIDI Interface Model UM-TWO MIDI 1 28:0 [ALSA]"},
     {"USB MIDI Interface Model UM-ONE:USB MIDI Interface Model UM-ONE MIDI 1 24:0 [ALSA]",
      "USB MIDI Interface Model UM-TWO:USB MIDI Interface Model UM-TWO MIDI 1 28:0 [ALSA]"}},
};

// Sends the control a tooltip help event at its centre and returns the text of the tooltip then
// shown, or an empty string if none appears.
QString toolTipOf(QWidget* control) {
    const QPoint centre = control->rect().center();
    QHelpEvent help(QEvent::ToolTip, centre, control->mapToGlobal(centre));
    QApplication::sendEvent(control, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The entries of an opened drop-down list whose text does not fit the row the list shows it in.
std::vector<std::string> cutEntries(QComboBox* combo) {
    QAbstractItemView* list = combo->view();
    const QFontMetrics metrics(list->font());
    // Room taken by the row's horizontal focus-frame margin plus one pixel, on each side.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    std::vector<std::string> cut;
    for (int row = 0; row < combo->count(); ++row) {
        const QModelIndex index = combo->model()->index(row, 0);
        // A row can be wider than the visible viewport, so the narrower of the two is the space
        // the text really gets.
        const int room = std::min(list->visualRect(index).width(), list->viewport()->width());
        if (metrics.horizontalAdvance(combo->itemText(row)) + margins > room)
            cut.push_back(combo->itemText(row).toStdString() + " in " + std::to_string(room) + " pixels");
    }
    return cut;
}

TEST_F(ConnectDialog, LongPortNamesReadInFullInTheOpenedListAndInTheTooltip) {
    CDlgConnect::s_devicePollMilliseconds = 5;
    for (const LongNames& names : kLongNames) {
        SCOPED_TRACE(names.kind);
        auto ports = std::make_shared<NamedPortsBackend>(names.in, names.out);
        platform::midi::ScopedMidiBackend use(ports);
        CDlgConnect dialog;
        ASSERT_TRUE(dialog.Create());
        dialog.ShowWindow(true);
        for (int id : {res::connect::IDC_MIDI_IN, res::connect::IDC_MIDI_OUT}) {
            auto* combo = qobject_cast<QComboBox*>(dialog.GetDlgItem(id));
            ASSERT_TRUE(combo);
            const std::vector<std::string>& listed = id == res::connect::IDC_MIDI_IN ? names.in : names.out;
            // With the last entry selected by default, the tooltip shows its whole name.
            EXPECT_EQ(toolTipOf(combo), QString::fromStdString(listed.back()));

            QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, combo->rect().center());
            QAbstractItemView* list = combo->view();
            ASSERT_TRUE(list->isVisible()) << "the click opened the list";
            const QRect screen = combo->screen()->availableGeometry();
            const QRect opened = list->window()->frameGeometry();
            EXPECT_TRUE(screen.contains(opened));
            // Only a list narrower than the screen is required to show every entry uncut; one as
            // wide as the screen may still cut.
            if (opened.width() < screen.width()) {
                EXPECT_EQ(cutEntries(combo), std::vector<std::string>{});
            }
            ui::testing::saveShotIfAsked(list->window(),
                                         QString("connect-list-%1-%2").arg(names.kind).arg(id));

            // Home, then Return, picks the first entry and closes the list.
            QTest::keyClick(list, Qt::Key_Home);
            QTest::keyClick(list, Qt::Key_Return);
            EXPECT_FALSE(list->isVisible());
            EXPECT_EQ(combo->currentIndex(), 0);
            EXPECT_EQ(toolTipOf(combo), QString::fromStdString(listed.front())) << "after a choice";
        }
        std::vector<std::string> in = names.in, out = names.out;
        // A third name per side, differing only at its end, makes the polling rebuild both lists
        // and select the new last entries.
        in.push_back(in.front() + " (2)");
        out.push_back(out.front() + " (2)");
        ports->SetNames(in, out);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.m_cbIn.GetCount() == 3; }, 2000));
        EXPECT_EQ(toolTipOf(dialog.GetDlgItem(res::connect::IDC_MIDI_IN)), QString::fromStdString(in.back()))
            << "after the list changed";
        EXPECT_EQ(toolTipOf(dialog.GetDlgItem(res::connect::IDC_MIDI_OUT)),
                  QString::fromStdString(out.back()));
    }
    // Hide the tooltip so it does not carry over into later tests.
    QToolTip::hideText();
}

TEST_F(ConnectDialog, AnOpenedListWiderThanTheScreenStaysOnTheScreen) {
    // A 400-character name makes the list wider than the combo box, yet the list must still be
    // placed inside the screen's available area.
    const std::string huge(400, 'M');
    auto ports =
        std::make_shared<NamedPortsBackend>(std::vector<std::string>{huge}, std::vector<std::string>{huge});
    platform::midi::ScopedMidiBackend use(ports);
    CDlgConnect dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(true);
    auto* combo = qobject_cast<QComboBox*>(dialog.GetDlgItem(res::connect::IDC_MIDI_OUT));
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, combo->rect().center());
    ASSERT_TRUE(combo->view()->isVisible());
    const QRect screen = combo->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(combo->view()->window()->frameGeometry()));
    EXPECT_GT(combo->view()->window()->width(), combo->width());
    // Close the popup before the dialog goes away.
    combo->hidePopup();
}

} // namespace
