/*
 * Builds a dialog from the standard message icon, a read-only wrapping QPlainTextEdit sized from
 * the text and the screen's available area, and a button box whose clicked button is recorded
 * before the dialog ends. Run clears the recorded answer and runs the dialog modally. IsTooTall
 * measures a text as a wrapping message box would, against the same half-screen limit the text
 * area keeps.
 */
#include "platform/ui/ScrollingMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace ui {
namespace {

// The text area takes at most this share of the screen, so the buttons, the margins and the
// window's frame always fit beside it.
constexpr int kScreenShareDivisor = 2;

QRect availableArea(const QScreen* screen) {
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without any screen a fixed 800×600 area is assumed.
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// Lines as a message box wraps them: at about half the screen's width, as Qt's own box does.
int wrappedTextHeight(const QString& text, const QFont& font, const QRect& area) {
    // Example: on an area 1920 pixels wide the lines wrap at min(960, 500) = 500 pixels.
    const int width = std::min(area.width() / 2, 500);
    // A rectangle of height zero with word wrap makes boundingRect answer the height every wrapped
    // line needs.
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, text).height();
}

// As wide as the longest line and as tall as every line, within a share of the screen; beyond
// that the lines wrap and the text scrolls.
QSize textAreaSize(const QPlainTextEdit& textArea, const QString& text, const QRect& area) {
    const QFontMetrics metrics(textArea.font());
    int longest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    // Frame and document margin on both sides.
    const int around = 2 * (textArea.frameWidth() + static_cast<int>(textArea.document()->documentMargin()));
    const int scrollBar = textArea.verticalScrollBar()->sizeHint().width();
    // One more line than newlines: an empty text counts as one line.
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    // The width adds frame, margins, scroll bar and one average character of slack, capped at
    // three quarters of the area. Example for the height: 40 lines at 16 pixels make 640 plus the
    // margins, which on an area 1000 tall is capped at 500, and the text scrolls.
    return {std::min(longest + around + scrollBar + metrics.averageCharWidth(), area.width() * 3 / 4),
            std::min(lines * metrics.lineSpacing() + around, area.height() / kScreenShareDivisor)};
}

QStyle::StandardPixmap standardPixmap(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Question:
        return QStyle::SP_MessageBoxQuestion;
    case QMessageBox::Information:
        return QStyle::SP_MessageBoxInformation;
    case QMessageBox::Critical:
        return QStyle::SP_MessageBoxCritical;
    default:
        // Warning and every other value, NoIcon included, get the warning picture.
        return QStyle::SP_MessageBoxWarning;
    }
}

} // namespace

ScrollingMessageBox::ScrollingMessageBox(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::Icon icon, QDialogButtonBox::StandardButtons buttons,
                                         QDialogButtonBox::StandardButton defaultButton)
    : QDialog(parent) {
    setWindowTitle(title);
    // Without a parent the primary screen's area is used.
    const QRect area = availableArea(parent ? parent->screen() : nullptr);

    auto* iconLabel = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    iconLabel->setPixmap(style()->standardIcon(standardPixmap(icon), nullptr, this).pixmap(iconSize));

    auto* textArea = new QPlainTextEdit(this);
    textArea->setObjectName(QStringLiteral("messageText"));
    textArea->setReadOnly(true);
    textArea->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    textArea->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    textArea->setPlainText(text);
    // A minimum rather than a fixed size: the dialog can grow but never squeezes the text below
    // what it needs.
    textArea->setMinimumSize(textAreaSize(*textArea, text, area));

    auto* buttonBox = new QDialogButtonBox(buttons, this);
    connect(buttonBox, &QDialogButtonBox::clicked, this, [this, buttonBox](QAbstractButton* button) {
        // Every button, No and Cancel included, ends the dialog through accept; the answer lies in
        // m_pressed, not in the result of exec.
        m_pressed = buttonBox->standardButton(button);
        accept();
    });
    // button() gives null when defaultButton is not among the buttons; then no button is made
    // default.
    if (QPushButton* preferred = buttonBox->button(defaultButton)) {
        preferred->setDefault(true);
        preferred->setFocus();
    }

    auto* layout = new QGridLayout(this);
    layout->addWidget(iconLabel, 0, 0, Qt::AlignTop);
    layout->addWidget(textArea, 0, 1);
    layout->addWidget(buttonBox, 1, 0, 1, 2);
}

QDialogButtonBox::StandardButton ScrollingMessageBox::Run() {
    // Cleared so Esc or the close box, which reject without a click, answer NoButton on a later
    // run too.
    m_pressed = QDialogButtonBox::NoButton;
    exec();
    return m_pressed;
}

bool ScrollingMessageBox::IsTooTall(const QString& text, const QFont& font, const QScreen* screen) {
    const QRect area = availableArea(screen);
    return wrappedTextHeight(text, font, area) > area.height() / kScreenShareDivisor;
}

} // namespace ui
