#pragma once

#include <QObject>

namespace ui {

// Ctrl+Tab and Ctrl+PgDn show the next page, Ctrl+Shift+Tab and Ctrl+PgUp the previous one, of the
// innermost property sheet that holds the focus, as property sheets do. The keys are taken before
// the focused control sees them: a drop-down would change its value on PgDn, whatever the modifiers.
class PageSwitchKeys : public QObject {
public:
    // Watches the application's key presses from now on; once is enough.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace ui
