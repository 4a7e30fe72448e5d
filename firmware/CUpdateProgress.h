#pragma once

// The update's progress bar; it must show each position at once, as the update blocks the
// window system's event handling.
class CUpdateProgress {
public:
    virtual ~CUpdateProgress() = default;
    virtual void SetRange(int maximum) = 0;
    virtual void SetPos(int position) = 0;
};
