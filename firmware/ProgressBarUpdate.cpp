#include "firmware/ProgressBarUpdate.h"

#include "platform/ui/Controls.h"
#include "platform/ui/WindowUpkeep.h"

#include <QWidget>

#include <algorithm>

void ProgressBarUpdate::SetRange(int maximum) {
    // The bar's range travels as a 16-bit value.
    m_bar.SetRange(0, std::clamp(maximum, 0, 0xFFFF));
    Repaint();
}

void ProgressBarUpdate::SetPos(int position) {
    m_bar.SetPos(position);
    Repaint();
    // Between two rows as in every wait for the box: the window keeps answering the desktop.
    ui::keepWindowsAlive();
}

void ProgressBarUpdate::Repaint() {
    if (QWidget* widget = m_bar.widget())
        widget->repaint();
}
