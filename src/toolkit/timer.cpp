#include "toolkit/timer.h"

namespace lernova {

Timer::Timer(QObject* parent) : QObject(parent) {
    connect(&timer_, &QTimer::timeout, this, &Timer::OnTimeout);
}

void Timer::SetInterval(int milliseconds) {
    timer_.setInterval(milliseconds);
    // An interval of 0 means no ticks at all, not a tick on every pass of the event loop.
    if (milliseconds <= 0) timer_.stop();
}

void Timer::SetEnabled(bool enabled) {
    if (!enabled) {
        timer_.stop();
    } else if (!timer_.isActive() && timer_.interval() > 0) {
        timer_.start();
    }
}

void Timer::OnTimeout() {
    if (inTick_) return;
    inTick_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inTick_};
    emit Tick();
}

}  // namespace lernova
