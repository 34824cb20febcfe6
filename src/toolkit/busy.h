// The screen-wide busy pointer and letting pending window events run.
#pragma once

namespace lernova {

// Shows the hourglass for its lifetime; nested guards stack, so the normal pointer
// comes back when the outermost one ends, on every way out of a handler.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// Shows the normal pointer for its lifetime when a busy pointer is up: a box or a window
// that waits for the person, opened from inside a busy handler.
class NormalPointer {
public:
    NormalPointer();
    ~NormalPointer();
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;

private:
    bool busy_;
};

// Whether the hourglass is what the pointer shows now.
bool BusyPointerShown();

// Lets pending window events (paints, key presses, clicks) run now.
void DoEvents();

}  // namespace lernova
