// A firmware update takes minutes; the window must keep answering the desktop all along (or the
// desktop offers to kill the program in the middle of a flash), while nothing the user does and
// nothing the program has queued may disturb the flash.
#include "FirmwarePageFixture.h"

#include "HexText.h"
#include "link/InvalidShortReport.h"
#include "link/SysExProtocol.h"
#include "res/FirmwarePage.h"
#include "tests/gui/support/PostedCallProbe.h"
#include "tests/gui/support/RealReplyPause.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <optional>

namespace {

constexpr uint32_t kRows = 6;
constexpr uint32_t kFirstRowAddress = 0x2800 / 2;
const QString kCompleted = QStringLiteral("ZERB-20 Update is completed and OK!\r\nRestart ZERB-20 now?");

uint8_t Pattern(uint32_t i) {
    return i % 4 == 3 ? 0 : static_cast<uint8_t>(i * 7 + 1);
}

// Paints of a window, each with the number of rows the box had been sent by then.
class PaintLog : public QObject {
public:
    PaintLog(QWidget* widget, sim::LoopbackBox& box) : m_widget(widget), m_box(box) {
        widget->installEventFilter(this);
    }
    ~PaintLog() override { m_widget->removeEventFilter(this); }
    const std::vector<std::size_t>& RowsAtPaints() const { return m_rows; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::Paint)
            m_rows.push_back(RowsSent(m_box));
        return false;
    }

public:
    static std::size_t RowsSent(sim::LoopbackBox& box) {
        std::size_t rows = 0;
        for (const auto& request : box.Box().Requests())
            rows += request.size() > SYSEX_CMD_POS && request[SYSEX_CMD_POS] == CMD_WRITE_FLASH;
        return rows;
    }

private:
    QWidget* m_widget;
    sim::LoopbackBox& m_box;
    std::vector<std::size_t> m_rows;
};

class UpdateKeepsWindowAlive : public FirmwarePageTest {
protected:
    UpdateKeepsWindowAlive() {
        // Every row's write is answered late, so the program waits for the box on every row.
        m_box.Box().AddFault({.fault = sim::Fault::LateReply,
                              .command = CMD_WRITE_FLASH,
                              .times = -1,
                              .delay = std::chrono::milliseconds(20)});
    }

    void Upgrade() {
        UpgradeWith(HexText::Span(0x2800, 0x2800 + kRows * 256, Pattern) + HexText::End() + "\n");
    }
    bool EveryRowWritten() {
        for (uint32_t i = 0x2800; i < 0x2800 + kRows * 256; ++i)
            if (m_box.Box().FlashAt(i) != Pattern(i))
                return false;
        return true;
    }

    ui::testing::RealReplyPause m_pause;
};

TEST_F(UpdateKeepsWindowAlive, ThePageRepaintsBetweenRowsWhileTimersWaitAndAReportComesAfter) {
    // The box also sends an invalid short message with the third row's read-back.
    m_box.Box().AddFault({.fault = sim::Fault::InvalidShortMessage,
                          .command = CMD_READ_FLASH,
                          .param = kFirstRowAddress + 2 * 128});
    // A control away from the progress bar, whose own repaints reach only what lies under it.
    QWidget* verify = m_page.GetDlgItem(res::IDC_FW_VERIFY);
    ASSERT_NE(verify, nullptr);
    PaintLog paints(verify, m_box);
    bool updating = false;
    int timerShotsDuringUpdate = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] { timerShotsDuringUpdate += updating; });
    std::optional<Qt::CursorShape> cursorDuringRows;
    bool shot = false;
    ui::testing::PostedCallProbe probe([&] {
        // A window moved away leaves the page to be painted again.
        verify->update();
        if (PaintLog::RowsSent(m_box) > 0 && QApplication::overrideCursor())
            cursorDuringRows = QApplication::overrideCursor()->shape();
        if (!shot && PaintLog::RowsSent(m_box) == kRows / 2) {
            shot = true;
            ui::testing::saveShotIfAsked(m_dialog.widget(), QStringLiteral("firmware-update-half-way"));
        }
    });

    timer.start();
    updating = true;
    probe.Start();
    Upgrade();
    probe.Stop();
    updating = false;

    EXPECT_TRUE(EveryRowWritten());
    EXPECT_TRUE(std::any_of(paints.RowsAtPaints().begin(), paints.RowsAtPaints().end(), [](std::size_t rows) {
        return rows > 0 && rows < kRows;
    })) << "the page was not painted while the rows were written";
    EXPECT_EQ(timerShotsDuringUpdate, 0) << "a timer could start other work on the link";
    EXPECT_EQ(cursorDuringRows, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor stays after the update";
    EXPECT_EQ(Texts(), std::vector<QString>{kCompleted}) << "the report came in the middle of the update";

    QCoreApplication::processEvents();
    EXPECT_EQ(Texts(), (std::vector<QString>{kCompleted, QString::fromLatin1(kInvalidShortMessageText)}));
}

TEST_F(UpdateKeepsWindowAlive, AClickAndTheDesktopsCloseRequestDuringTheFlashAreDropped) {
    bool closeAsked = false;
    ui::testing::PostedCallProbe probe([&] {
        if (!closeAsked && PaintLog::RowsSent(m_box) >= 2) {
            closeAsked = true;
            // Verify would put a version query in the middle of the flash.
            ui::testing::mouseClick(m_page, res::IDC_FW_VERIFY);
            // What the window manager's close request comes to: the window system asks the
            // window to close.
            m_dialog.widget()->windowHandle()->close();
        }
    });
    probe.Start();
    Upgrade();
    probe.Stop();
    QCoreApplication::processEvents();

    EXPECT_TRUE(closeAsked);
    EXPECT_TRUE(EveryRowWritten());
    EXPECT_EQ(AddressesOf(CMD_READ_FLASH).size(), kRows) << "every row is read back";
    EXPECT_EQ(Texts(), std::vector<QString>{kCompleted});
    EXPECT_EQ(RequestsOf(CMD_GET_VERSION).size(), 1u) << "only the Verify before the update asks";
    EXPECT_TRUE(m_dialog.IsWindowVisible()) << "the close request ended the program";
}

} // namespace
