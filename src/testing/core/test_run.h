// The state of the running test, shared by set-up, question generation, judging and the
// countdown. Window-free: the main window reads it and shows it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/store.h"

namespace lernova {

constexpr int kRangeNumberCount = 31;  // the arithmetic ranges hold the numbers 0..30

// The three boxes of an arithmetic question; gnBlankPos names one of them.
constexpr int32_t kBoxNum1 = 0;    // txtNum1
constexpr int32_t kBoxNum2 = 1;    // txtNum2
constexpr int32_t kBoxAnswer = 2;  // txtAnswer

// Numbers of one range already used in this test: [operation 0..3][number 0..30].
using NumberUsedTable = std::array<std::array<bool, kRangeNumberCount>, kOperationCount>;

// Multiple-choice questions already asked in this test: (subject, level, index).
class QuestionUsedTable {
public:
    // All False, for subjects 0..subjectCount - 1 and indices 0..indexCount - 1.
    void Reset(int32_t subjectCount, int32_t indexCount);
    bool Covers(int32_t subject, int32_t level, int32_t index) const;
    std::vector<bool>::reference operator()(int32_t subject, int32_t level, int32_t index) {
        return marks_.at(Slot(subject, level, index));
    }
    bool operator()(int32_t subject, int32_t level, int32_t index) const {
        return marks_.at(Slot(subject, level, index));
    }

private:
    size_t Slot(int32_t subject, int32_t level, int32_t index) const;
    int32_t subjectCount_ = 0;
    int32_t indexCount_ = 0;
    std::vector<bool> marks_;
};

// The running counts; the score is right - wrong and may be negative.
struct ScoreTally {
    int32_t right = 0;
    int32_t wrong = 0;
    int32_t Score() const { return right - wrong; }
};

inline int32_t gnSecondsLeft = 0;
inline bool gbStopTest = false;
inline bool gbCoolDown = false;  // the pause after a test that ran out of time
inline bool gbSwitchNumbers = false;
inline bool gbAlternateBlank = false;
inline bool gbSwitched = false;  // never reset: runs on from one test to the next
inline int32_t gnBlankPos = 0;   // never reset: kBoxNum1, kBoxNum2 or kBoxAnswer
inline int32_t gnOpPos = 1;      // 1-based position in the level's operation string
inline NumberUsedTable gbNum1Used{};
inline NumberUsedTable gbNum2Used{};
inline QuestionUsedTable gbQuestionUsed;

// The question on screen. For multiple choice gnAnswer is the option that holds gsAnswer.
inline int32_t gnNum1 = 0;
inline int32_t gnNum2 = 0;
inline int32_t gnAnswer = 0;
inline std::string gsAnswer;

// Index of the multiple-choice question asked last, whatever its level; never reset.
inline int32_t mnLastQuestion = 0;

// A question of the running test and how it was answered, for the test history.
struct AskedQuestion {
    bool arithmetic = true;
    std::string op;  // Arithmetic: the numbers as shown, all three filled in
    int32_t num1 = 0;
    int32_t num2 = 0;
    int32_t answer = 0;
    int32_t level = 0;  // multiple choice: the level it is stored at, and its text (or, for a
    std::string text;   // question without one, its right answer)
    bool right = false;
    std::array<std::string, 4> choices;  // multiple choice: the four answers as shown
    int32_t chosen = -1;                 // the one the student chose
};
// The question on screen, set when it is shown; CountAnswer files it in gAsked.
inline std::optional<AskedQuestion> gQuestionOnScreen;
inline std::vector<AskedQuestion> gAsked;
// The seconds the test started with.
inline int32_t gnTestSeconds = 0;
// The last reason the history could not be written that the user was told; empty after a
// successful write.
inline std::string gsHistoryProblemTold;

inline ScoreTally gTally;
// True from the start of a test until its end has been handled, so that the end runs once.
inline bool gbTestRunning = false;

// Everything above back to its state at program start. For tests.
void ResetTestRun();

// The state part of Start Test: for Arithmetic the level's switches, the first operation and
// fresh number marks; for multiple choice fresh question marks; then the counts at 0, the clock
// at gnDuration, the stop flag clear.
void StartTestRun();

// The Stop Test button: sets gbStopTest and tells whether a tick should run now (false when no
// test is running, e.g. a click that arrives after the end).
bool RequestStop();
// One second off the clock, never below 0, while a test runs. Returns the seconds left.
int32_t CountDownOneSecond();
// Whether the test ends at this point of a tick: the time is up or Stop was pressed. True only
// once per test, so a tick interrupted by a Stop that already ended the test does nothing more.
bool TestEndsNow();

}  // namespace lernova
