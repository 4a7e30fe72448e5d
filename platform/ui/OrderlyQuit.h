#pragma once

#include <QPointer>
#include <QWidget>

namespace ui {

// Ends the application as its user would by hand, when asked from outside (a termination
// signal): the modal windows close from the top down, each as its close box does (a question
// answers No, an OK/Cancel box Cancel, an OK box OK, a dialog or a file dialog cancels), down to
// the main window, whose modal run then ends. Whatever handler a window ran under goes on with
// that answer before the window below closes. Work that handles events while it runs
// (UninterruptedWork) is never cut short. GUI thread only.
void requestOrderlyQuit();

// Marks work that handles events while it runs, such as a settings transfer that keeps its
// progress window painted, and that must run to its end: an orderly quit leaves the modal window
// that the work runs under open until the work is over, then goes on. A window that the work opens
// itself closes as any other, so that the work can go on.
class UninterruptedWork {
public:
    UninterruptedWork();
    ~UninterruptedWork();
    UninterruptedWork(const UninterruptedWork&) = delete;
    UninterruptedWork& operator=(const UninterruptedWork&) = delete;

    // Whether the work runs under this modal window (the one active when it began).
    bool RunsUnder(const QWidget* modal) const;

private:
    QPointer<QWidget> m_modalAtStart;
    bool m_modalAtStartExisted;
    UninterruptedWork* m_outer;
};

} // namespace ui
