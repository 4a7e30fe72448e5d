// A box (or a cable) that sends invalid short messages by the thousand: the user sees one
// "Invalid short message received!" box at a time, never a stack of boxes each running its modal
// loop inside the one before, and the program keeps no queue of pending reports.

#include "link/CMIDICommunicator.h"
#include "link/InvalidShortReport.h"
#include "link/ReceiveBuffer.h"
#include "link/SysExProtocol.h"
#include "link/SysExRequests.h"
#include "platform/midi/LoopbackPeer.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Ui.h"
#include "tests/sim/LoopbackBox.h"
#include "tests/sim/ReplyTimingOverride.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A note-on without its last data byte.
const Bytes kInvalidShort{0x90, 0x40};

// Message boxes that stay open as a real one does: while shown, the event loop runs (the step
// given, by default events are processed once), as a modal box's own loop does. Counts how many
// are open at once. A box shown inside another one does not loop itself, so a stack of them ends.
class ModalBoxes : public ui::MessageBoxService {
public:
    ModalBoxes() : m_previous(&ui::messageBoxService()) { ui::setMessageBoxService(this); }
    ~ModalBoxes() override { ui::setMessageBoxService(m_previous); }

    int Show(const ui::MessageBoxRequest& request) override {
        m_requests.push_back(request);
        m_mostOpen = std::max(m_mostOpen, ++m_open);
        if (m_open == 1) {
            if (m_whileShown)
                m_whileShown();
            QCoreApplication::processEvents();
        }
        --m_open;
        return ui::IDOK;
    }

    void WhileShown(std::function<void()> step) { m_whileShown = std::move(step); }
    int MostOpen() const { return m_mostOpen; }
    const std::vector<ui::MessageBoxRequest>& Requests() const { return m_requests; }

private:
    ui::MessageBoxService* m_previous;
    std::function<void()> m_whileShown;
    std::vector<ui::MessageBoxRequest> m_requests;
    int m_open = 0;
    int m_mostOpen = 0;
};

// Counts the queued calls delivered to the application object: every report that was posted.
class PostedCalls : public QObject {
public:
    PostedCalls() { QCoreApplication::instance()->installEventFilter(this); }
    ~PostedCalls() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::MetaCall)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

class InvalidShortFlood : public testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::processEvents(); // nothing of an earlier test left to count
        box.OpenCommunicator();
    }

    // Sends `count` invalid short messages through the loopback input and waits until the link's
    // receiver has had every one: a reply sent after them comes through the same callback thread.
    void Flood(int count) {
        g_communicator.ListenForReply(); // recording, so the input passes messages on
        for (int i = 0; i < count; ++i)
            box.Peer().send(kInvalidShort);
        box.Peer().send(MakeMarker());
        sim::WaitForMessage(std::chrono::seconds(30));
        std::lock_guard guard(g_rxBusy);
        ASSERT_FALSE(g_rxBuffer.empty()) << "the flood did not come through";
    }
    static Bytes MakeMarker() {
        Bytes reply = MakeGetVersionRequest();
        reply[SYSEX_MARKER_POS] = SYSEX_REPLY;
        return reply;
    }
    static int ShownTexts(const ModalBoxes& boxes) {
        return static_cast<int>(
            std::count_if(boxes.Requests().begin(), boxes.Requests().end(), [](const auto& r) {
                return r.text == QString::fromLatin1(kInvalidShortMessageText) &&
                       r.buttons == ui::Buttons::Ok;
            }));
    }

    sim::LoopbackBox box;
};

TEST_F(InvalidShortFlood, TenThousandShowOneBoxAndPostOneCall) {
    ModalBoxes boxes;
    PostedCalls posted;
    // More keep coming while the box is shown: they are not shown again, nor inside it.
    boxes.WhileShown([this] { Flood(3000); });
    Flood(10000);
    EXPECT_EQ(posted.Count(), 0) << "a report was shown before the user-interface thread ran";
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownTexts(boxes), 1);
    EXPECT_EQ(boxes.MostOpen(), 1) << "a report ran its modal loop inside another one";
    EXPECT_EQ(posted.Count(), 1) << "reports were queued";

    // Once the box is closed, a later one is shown again.
    Flood(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownTexts(boxes), 2);
    EXPECT_EQ(boxes.MostOpen(), 1);
    EXPECT_EQ(posted.Count(), 2);
}

// The link closes while a report is pending: the report still comes, once, and later ones after
// the link is opened again too.
TEST_F(InvalidShortFlood, ReportPendingWhileTheLinkClosesStillComesOnce) {
    ModalBoxes boxes;
    Flood(500);
    g_communicator.Close();
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownTexts(boxes), 1);

    box.OpenCommunicator();
    Flood(500);
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownTexts(boxes), 2);
    EXPECT_EQ(boxes.MostOpen(), 1);
}

// The simulator's own fault: an invalid short message before every reply of a whole settings
// read, while the box of the first is still open.
TEST_F(InvalidShortFlood, BeforeEveryReplyOfAReadWhileTheFirstBoxIsShown) {
    ModalBoxes boxes;
    sim::FastReplyTiming timing(std::chrono::milliseconds(250));
    box.Box().AddFault({.fault = sim::Fault::InvalidShortMessage, .times = -1});
    int result = 0;
    std::vector<std::uint8_t> image(254);
    boxes.WhileShown(
        [&] { result = g_communicator.ReadMemory(image.data(), static_cast<std::uint16_t>(image.size())); });
    Flood(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(box.Box().RequestCount(CMD_READ_MEMORY), 8u);
    EXPECT_EQ(ShownTexts(boxes), 1);
    EXPECT_EQ(boxes.MostOpen(), 1);
}

} // namespace
