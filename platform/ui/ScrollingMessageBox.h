#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>

class QScreen;

namespace ui {

// A message box for a text too long for the screen: the text scrolls in a read-only area that
// can be selected and copied, beside the box's icon, and the buttons stay in view below it.
class ScrollingMessageBox : public QDialog {
public:
    ScrollingMessageBox(QWidget* parent, const QString& title, const QString& text, QMessageBox::Icon icon,
                        QDialogButtonBox::StandardButtons buttons,
                        QDialogButtonBox::StandardButton defaultButton);

    // The button the user pressed; NoButton for Esc or the close box.
    QDialogButtonBox::StandardButton Run();

    // Whether a message box would need more than this box's text area may take of the screen.
    static bool IsTooTall(const QString& text, const QFont& font, const QScreen* screen);

private:
    QDialogButtonBox::StandardButton m_pressed = QDialogButtonBox::NoButton;
};

} // namespace ui
