// The orderly quit that a termination signal asks for, with the application's real windows: every
// modal window closes as its close box does, from the top down, so that the handler that opened it
// goes on with that answer; work that handles events while it runs is never cut short.

#include "TestTemplates.h"

#include "platform/ui/OrderlyQuit.h"
#include "platform/ui/Ui.h"
#include "tests/gui/support/UiTesting.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// What DoModal answers when the quit did not close the window within a generous time: the test
// fails instead of waiting for ever.
constexpr int kNotClosed = 99;

class QuitDialog : public ui::Dialog {
public:
    QuitDialog() : ui::Dialog(test_templates::everyKind()) {
        QTimer::singleShot(30000, &m_backstop, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != widget())
                modal->close();
            EndDialog(kNotClosed);
        });
    }
    ~QuitDialog() override {
        // What the quit left to do once every window is closed runs now, not in the next test.
        QCoreApplication::processEvents();
    }

private:
    QObject m_backstop;
};

QString LongText() {
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("     Adr:[%1h] Wr:[12h] Rd:[0h]").arg(0x1401 + 2 * i, 0, 16);
    return lines.join(QStringLiteral("\r\n"));
}

struct BoxCase {
    const char* name;
    ui::Buttons buttons;
    bool tall; // a text taller than the screen: the scrolling box
    int answer;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.name;
}

const BoxCase kBoxCases[] = {
    {"OkBoxAnswersOk", ui::Buttons::Ok, false, ui::IDOK},
    {"OkCancelBoxAnswersCancel", ui::Buttons::OkCancel, false, ui::IDCANCEL},
    {"QuestionAnswersNo", ui::Buttons::YesNo, false, ui::IDNO},
    {"TallQuestionAnswersNo", ui::Buttons::YesNo, true, ui::IDNO},
};

class OrderlyQuit : public testing::TestWithParam<BoxCase> {};

TEST_P(OrderlyQuit, ClosesTheMessageBoxAsItsCloseBoxDoesThenTheWindowBelow) {
    const BoxCase& c = GetParam();
    int answer = -1;
    QuitDialog dialog;
    ui::testing::ModalScript script{[&](ui::Dialog&) {
        QTimer::singleShot(0, [] { ui::requestOrderlyQuit(); }); // asked for while the box shows
        answer = ui::messageBox(c.tall ? LongText() : QStringLiteral("Restart ZERB-20?"), c.buttons);
    }};
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(answer, c.answer);
}

INSTANTIATE_TEST_SUITE_P(Boxes, OrderlyQuit, testing::ValuesIn(kBoxCases),
                         [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

TEST(OrderlyQuitFiles, CancelsTheFileDialog) {
    std::optional<std::optional<QString>> chosen;
    QuitDialog dialog;
    ui::testing::ModalScript script{[&](ui::Dialog&) {
        QTimer::singleShot(0, [] { ui::requestOrderlyQuit(); });
        chosen = ui::fileDialog(
            {.open = false, .defaultExt = "*.z20", .filter = "ZERB-20 Settings (.z20)|*.z20||"});
    }};
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_FALSE(chosen->has_value()) << "nothing chosen, so nothing saved";
}

TEST(OrderlyQuitMenus, ClosesAnOpenMenuThenTheWindow) {
    QAction* chosen = nullptr;
    bool ran = false;
    QuitDialog dialog;
    ui::testing::ModalScript script{[&](ui::Dialog& d) {
        QMenu menu(d.widget());
        menu.addAction(QStringLiteral("About ZERB20..."));
        QTimer::singleShot(0, [] { ui::requestOrderlyQuit(); }); // asked for while the menu is open
        chosen = menu.exec(d.widget()->mapToGlobal(QPoint(10, 10)));
        ran = true;
    }};
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(ran);
    EXPECT_EQ(chosen, nullptr) << "nothing chosen";
}

// Work under the dialog handles events, as a transfer does to keep its progress window painted, and
// the quit is asked for meanwhile: the dialog stays until the work is over, while a box that the
// work opens closes at once so that the work goes on.
TEST(OrderlyQuitWork, WaitsForTheWorkAndClosesWhatTheWorkOpens) {
    bool shownThroughout = true;
    int answer = -1;
    QuitDialog dialog;
    ui::testing::ModalScript script{[&](ui::Dialog& d) {
        const ui::UninterruptedWork work;
        ui::requestOrderlyQuit();
        const auto pump = [&] {
            for (int i = 0; i < 20; ++i) {
                QCoreApplication::processEvents();
                shownThroughout = shownThroughout && d.widget() != nullptr && d.widget()->isVisible();
            }
        };
        pump();
        answer = ui::messageBox(QStringLiteral("Invalid short message received!\n"));
        pump();
    }};
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(shownThroughout) << "the window the work runs under was closed before the work ended";
    EXPECT_EQ(answer, ui::IDOK);
}

} // namespace
