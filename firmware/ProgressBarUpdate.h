#pragma once

#include "firmware/CUpdateProgress.h"

namespace ui {
class ProgressCtrl;
}

// Drives the page's progress bar during the update. The update blocks the event loop, so each
// change is painted at once.
class ProgressBarUpdate : public CUpdateProgress {
public:
    explicit ProgressBarUpdate(ui::ProgressCtrl& bar) : m_bar(bar) {}
    void SetRange(int maximum) override;
    void SetPos(int position) override;

private:
    void Repaint();
    ui::ProgressCtrl& m_bar;
};
