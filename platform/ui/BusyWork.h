#pragma once

#include <functional>

namespace ui {

// Marks work on the GUI thread that handles events while it runs (a wait for the box, a firmware
// update) and must not be disturbed by what they bring. Marks nest.
class BusyMark {
public:
    BusyMark();
    ~BusyMark();
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;
};

// Whether such work runs now.
bool isBusy();

// Runs the call now when no such work runs; otherwise once the outermost work is over, from the
// event loop that runs next, in the order the calls came. GUI thread only.
void runWhenNotBusy(std::function<void()> call);

} // namespace ui
