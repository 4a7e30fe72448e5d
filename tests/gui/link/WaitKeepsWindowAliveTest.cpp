// Every command waits for the box on the GUI thread, up to three seconds for a silent box: the
// windows must go on painting meanwhile, and no timer may start other work on the link.
#include "link/CMIDICommunicator.h"
#include "link/SysExProtocol.h"
#include "tests/gui/support/PostedCallProbe.h"
#include "tests/gui/support/RealReplyPause.h"
#include "tests/sim/LoopbackBox.h"

#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) : m_widget(widget) { widget.installEventFilter(this); }
    ~PaintCount() override { m_widget.removeEventFilter(this); }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        m_count += watched == &m_widget && event->type() == QEvent::Paint;
        return false;
    }

private:
    QWidget& m_widget;
    int m_count = 0;
};

// The box holds its reply until the window has painted during the wait: a reply due after a fixed
// time came, on a starved machine, before the wait's first pause.
TEST(WaitForTheBox, WindowsPaintAndTimersWaitWhileALateReplyIsAwaited) {
    sim::LoopbackBox box;
    box.Box().AddFault({.fault = sim::Fault::LateReply, .command = CMD_GET_VERSION, .delay = sim::kHeld});
    box.OpenCommunicator();
    const ui::testing::RealReplyPause pause;
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const PaintCount paints(window);
    int timerShots = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timerShots; });
    const int paintsBefore = paints.Count();
    ui::testing::PostedCallProbe probe([&] {
        window.update();
        if (paints.Count() > paintsBefore)
            box.Simulation().ReleaseHeldReplies();
    });

    timer.start();
    probe.Start();
    std::uint8_t blMajor = 0, blMinor = 0, fwMajor = 0, fwMinor = 0;
    const int answered = g_communicator.GetVersion(blMajor, blMinor, fwMajor, fwMinor);
    const int paintsDuringWait = paints.Count() - paintsBefore;
    const int timerShotsDuringWait = timerShots;
    probe.Stop();

    EXPECT_EQ(answered, 1);
    EXPECT_EQ(fwMajor, 3);
    EXPECT_GT(paintsDuringWait, 0) << "the window froze while the link waited";
    EXPECT_EQ(timerShotsDuringWait, 0) << "a timer could start another command in the middle of this one";
}

} // namespace
