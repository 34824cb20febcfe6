// Which key presses may judge an answer. A held Enter repeats by itself, and an Enter
// pressed twice lands on the question that has just replaced the one answered: neither may
// answer for the child. The clock is given, so that tests need not wait.
#pragma once

#include <chrono>
#include <functional>

namespace lernova {

class AnswerKeys {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // How long a multiple-choice question is on screen before Enter judges it.
    static constexpr std::chrono::milliseconds kShownFor{250};

    explicit AnswerKeys(Clock clock = std::chrono::steady_clock::now) : clock_(std::move(clock)) {}
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // A new multiple-choice question is on screen.
    void QuestionShown() { shownAt_ = clock_(); }
    // Whether Enter judges the question on screen: never a key repeated by holding it down,
    // and only once the question has been shown for kShownFor.
    bool EnterJudges(bool autoRepeat) const { return !autoRepeat && clock_() - shownAt_ >= kShownFor; }

private:
    Clock clock_;
    std::chrono::steady_clock::time_point shownAt_{};
};

inline AnswerKeys gAnswerKeys;

}  // namespace lernova
