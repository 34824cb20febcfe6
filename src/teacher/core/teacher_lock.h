// Whether the teacher's actions are open: always without a password; with one, for ten
// minutes after the right entry, until Lock (the "Lock now" button, or the main window
// idle again after the teacher's work). After three wrong entries in a row each further try
// must wait a little longer. The clock is given, so that tests need not wait.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lernova {

class TeacherLock {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::minutes kOpenFor{10};
    static constexpr int kFreeTries = 3;
    static constexpr std::chrono::seconds kWaitStep{5};  // each wrong try past the free ones
    static constexpr std::chrono::seconds kLongestWait{60};

    explicit TeacherLock(Clock clock = std::chrono::steady_clock::now) : clock_(std::move(clock)) {}
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // Open without asking: no password, or unlocked less than ten minutes ago.
    bool IsOpen(const std::string& passwordHash) const;

    enum class Outcome { Right, Wrong, Wait };
    struct Answer {
        Outcome outcome;
        int waitSeconds = 0;  // Wait: before the next try is looked at
    };
    // Checks a typed password against the hash. Right unlocks; Wrong counts; during a wait the
    // password is not even checked.
    Answer Unlock(const std::string& passwordHash, std::string_view password);
    // The same check for changing or removing the password: counts, but unlocks nothing.
    Answer Check(const std::string& passwordHash, std::string_view password);
    // Whole seconds before a try is looked at again; 0 when one may try now.
    int WaitSeconds() const;

    void Lock() { openedAt_.reset(); }
    // Everything back to a fresh start, for tests (the clock stays).
    void Reset();

private:
    Answer Try(const std::string& passwordHash, std::string_view password, bool unlock);

    Clock clock_;
    std::optional<std::chrono::steady_clock::time_point> openedAt_;
    int wrongInARow_ = 0;
    std::chrono::steady_clock::time_point nextTry_{};
};

// The program's one lock.
inline TeacherLock gTeacherLock;

}  // namespace lernova
