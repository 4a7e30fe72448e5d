#include "platform/ui/ButtonCheck.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QSignalBlocker>

namespace ui {

void setCheckQuietly(QAbstractButton* button, bool checked) {
    const QSignalBlocker block(button);
    QButtonGroup* group = button->group();
    // An exclusive group refuses to clear its checked button and clears the others on a check.
    const bool exclusive = group && group->exclusive();
    if (exclusive)
        group->setExclusive(false);
    button->setChecked(checked);
    if (exclusive)
        group->setExclusive(true);
}

} // namespace ui
