// The application's real message box, as the user meets it: a text of any length shows whole
// in a box that fits the screen, with its buttons in reach, and the clicked button answers.

#include "platform/ui/Ui.h"
#include "tests/gui/support/UiTesting.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

// A report of the firmware update's kind: a heading, then `lines` address lines.
QString Report(int lines) {
    QStringList text{QStringLiteral("ZERB-20 Update FAILED:")};
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("     Adr:[%1h] Wr:[12h] Rd:[0h]").arg(0x1401 + 2 * i, 0, 16);
    return text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

std::string Printable(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
           std::to_string(r.y());
}

struct BoxCase {
    const char* name;
    int lines;
    ui::Buttons buttons;
    const char* click; // the button's text; none: Esc
    int answer;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.name;
}

const BoxCase kCases[] = {
    {"OneLineOk", 0, ui::Buttons::Ok, "OK", ui::IDOK},
    {"FortyLinesQuestionNo", 40, ui::Buttons::YesNo, "No", ui::IDNO},
    {"HundredTwentyEightLinesOk", 128, ui::Buttons::Ok, "OK", ui::IDOK},
    {"NineteenThousandLinesQuestionYes", 19500, ui::Buttons::YesNo, "Yes", ui::IDYES},
    {"NineteenThousandLinesCancel", 19500, ui::Buttons::OkCancel, "Cancel", ui::IDCANCEL},
    {"NineteenThousandLinesEscape", 19500, ui::Buttons::YesNo, "", ui::IDNO},
};

class RealMessageBox : public testing::TestWithParam<BoxCase> {};

TEST_P(RealMessageBox, FitsTheScreenShowsEveryLineAndAnswersTheClickedButton) {
    const BoxCase& c = GetParam();
    const QString text = Report(c.lines);
    ui::testing::ClickedMessageBoxes boxes({QString::fromLatin1(c.click)},
                                           QStringLiteral("message-box-") + c.name);
    EXPECT_EQ(ui::messageBox(text, c.buttons), c.answer);

    ASSERT_EQ(boxes.shown().size(), 1u);
    const auto& shown = boxes.shown().front();
    EXPECT_EQ(shown.clicked, *c.click != '\0');
    EXPECT_TRUE(shown.available.contains(shown.frame))
        << "box " << Printable(shown.frame) << " on " << Printable(shown.available);
    EXPECT_EQ(shown.buttons.size(), c.buttons == ui::Buttons::Ok ? 1u : 2u);
    for (const auto& [label, place] : shown.buttons)
        EXPECT_TRUE(shown.available.contains(place)) << label.toStdString() << " " << Printable(place);
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(shown.text.trimmed(), lines.trimmed()) << "every line, in order";
}

INSTANTIATE_TEST_SUITE_P(Texts, RealMessageBox, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

// The user copies a long report whole with the keys, then Enter answers with the default button.
TEST(RealMessageBoxKeys, ALongTextIsCopiedWholeAndEnterAnswersYes) {
    const QString text = Report(19500);
    ui::testing::ClickedMessageBoxes boxes({});
    QString copied;
    boxes.WhileShown([&](QWidget& box) {
        auto* area = box.findChild<QPlainTextEdit*>();
        ASSERT_NE(area, nullptr) << "no text area to select in";
        QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        QTest::keyClick(area, Qt::Key_Return);
    });
    EXPECT_EQ(ui::messageBox(text, ui::Buttons::YesNo), ui::IDYES);
    ASSERT_EQ(boxes.shown().size(), 1u);
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(copied.trimmed(), lines.trimmed());
}

// A box that comes up in the middle of work showing the wait cursor asks the user: the arrow
// while it is up, the wait cursor again once it is answered.
TEST(RealMessageBoxCursor, IsAnArrowDuringBusyWorkAndTheWaitCursorComesBack) {
    const ui::WaitCursor busy;
    ui::testing::ClickedMessageBoxes boxes({QStringLiteral("Yes")});
    std::optional<Qt::CursorShape> whileShown;
    boxes.WhileShown([&](QWidget&) {
        if (const QCursor* cursor = QApplication::overrideCursor())
            whileShown = cursor->shape();
    });
    EXPECT_EQ(ui::messageBox(QStringLiteral("Restart ZERB-20 now?"), ui::Buttons::YesNo), ui::IDYES);
    EXPECT_EQ(whileShown, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

} // namespace
