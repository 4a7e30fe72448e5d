#pragma once

class QAbstractButton;

namespace ui {

// Sets the check of a check box or radio button as the program sets it: without a notification,
// and without touching the other buttons of a radio group, which may so be left with none checked.
void setCheckQuietly(QAbstractButton* button, bool checked);

} // namespace ui
