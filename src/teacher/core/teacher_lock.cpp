/*
 * Decides whether the teacher's actions are open and slows down repeated wrong passwords. Unlock
 * and Check share Try, and so share one count of wrong entries and one waiting time; a right
 * answer to either clears both.
 */
#include "teacher/core/teacher_lock.h"

#include <algorithm>

#include "teacher/core/password.h"

namespace lernova {

bool TeacherLock::IsOpen(const std::string& passwordHash) const {
    if (passwordHash.empty()) return true;
    return openedAt_ && clock_() - *openedAt_ < kOpenFor;
}

int TeacherLock::WaitSeconds() const {
    const auto left = nextTry_ - clock_();
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    // Rounded up, so that 0.2 seconds left is reported as 1 and not as 0, which would mean that
    // one may try now.
    return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(left).count());
}

TeacherLock::Answer TeacherLock::Unlock(const std::string& passwordHash, std::string_view password) {
    return Try(passwordHash, password, true);
}

TeacherLock::Answer TeacherLock::Check(const std::string& passwordHash, std::string_view password) {
    return Try(passwordHash, password, false);
}

TeacherLock::Answer TeacherLock::Try(const std::string& passwordHash, std::string_view password,
                                     bool unlock) {
    if (const int wait = WaitSeconds(); wait > 0) return {Outcome::Wait, wait};
    if (!passwordHash.empty() && VerifyPassword(passwordHash, password)) {
        wrongInARow_ = 0;
        nextTry_ = {};
        if (unlock) openedAt_ = clock_();
        return {Outcome::Right};
    }
    ++wrongInARow_;
    if (wrongInARow_ >= kFreeTries) {
        // The third wrong entry in a row gives 5 * (3 - 3 + 1) = 5 seconds, the fourth 10, and
        // from the fourteenth on it stays at 60.
        const auto wait =
            std::min<std::chrono::seconds>(kWaitStep * (wrongInARow_ - kFreeTries + 1), kLongestWait);
        nextTry_ = clock_() + wait;
    }
    return {Outcome::Wrong, WaitSeconds()};
}

void TeacherLock::Reset() {
    openedAt_.reset();
    wrongInARow_ = 0;
    nextTry_ = {};
}

}  // namespace lernova
