// The clock that tells when Enter may judge a multiple-choice question (gAnswerKeys), for
// window tests: it stands still until the test moves it, or, for tests whose Enters come at a
// child's pace, moves on a second at every reading. The real clock is back when it goes.
#pragma once

#include <chrono>

#include "testing/core/answer_keys.h"

namespace lernova {

class AnswerClock {
public:
    enum Pace { StandsStill, ChildsPace };
    explicit AnswerClock(Pace pace = ChildsPace) {
        gAnswerKeys.SetClock([this, pace] {
            if (pace == ChildsPace) now_ += std::chrono::seconds(1);
            return now_;
        });
    }
    ~AnswerClock() { gAnswerKeys.SetClock(std::chrono::steady_clock::now); }
    AnswerClock(const AnswerClock&) = delete;
    AnswerClock& operator=(const AnswerClock&) = delete;

    void Wait(std::chrono::milliseconds time) { now_ += time; }

private:
    std::chrono::steady_clock::time_point now_{std::chrono::hours(1)};
};

}  // namespace lernova
