#pragma once

#include "platform/ui/BusyWork.h"
#include "platform/ui/OrderlyQuit.h"

#include <chrono>

namespace ui {

// Waits on the GUI thread without freezing its windows: for the whole time the window system's
// events that are not user input are handled, so the desktop's pings are answered and the windows
// repaint, and calls posted meanwhile run. Timers do not fire and the termination signals are not
// taken meanwhile, so nothing starts other work in the middle of it; user input waits for the
// program's next event loop, unless work that blocks input runs (below). Off the GUI thread, or
// without an application object, it only sleeps.
void waitKeepingWindowsAlive(std::chrono::milliseconds duration);

// The same for what is pending now, without waiting.
void keepWindowsAlive();

// Work that nothing the user does may interrupt, such as programming the box's flash: while it
// runs, the user's input to the program's windows and every request to close one of them that
// reaches the waits above are dropped, and a termination signal's orderly quit and calls held back
// until no work is busy (runWhenNotBusy) wait for its end.
class InputBlockedWork {
public:
    InputBlockedWork();
    ~InputBlockedWork();
    InputBlockedWork(const InputBlockedWork&) = delete;
    InputBlockedWork& operator=(const InputBlockedWork&) = delete;

private:
    UninterruptedWork m_work;
    BusyMark m_busy; // what its events bring waits for its end
};

} // namespace ui
