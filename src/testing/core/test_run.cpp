/*
 * Keeps the life cycle of a test and the table of multiple-choice questions already asked.
 * StartTestRun sets the clock and gbTestRunning; CountDownOneSecond and RequestStop then bring the
 * end nearer, and TestEndsNow reports it. All of them work on the shared globals, and the last
 * three do nothing while gbTestRunning is false.
 */
#include "testing/core/test_run.h"

#include <stdexcept>

namespace lernova {

// Negative counts become 0. An empty table covers no question, and marking one then throws until
// the next Reset.
void QuestionUsedTable::Reset(int32_t subjectCount, int32_t indexCount) {
    subjectCount_ = subjectCount > 0 ? subjectCount : 0;
    indexCount_ = indexCount > 0 ? indexCount : 0;
    marks_.assign(static_cast<size_t>(subjectCount_) * kLevelCount * static_cast<size_t>(indexCount_), false);
}

bool QuestionUsedTable::Covers(int32_t subject, int32_t level, int32_t index) const {
    return subject >= 0 && subject < subjectCount_ && level >= 0 && level < kLevelCount && index >= 0 &&
           index < indexCount_;
}

size_t QuestionUsedTable::Slot(int32_t subject, int32_t level, int32_t index) const {
    if (!Covers(subject, level, index)) throw std::out_of_range("question mark outside the table");
    // Marks lie by subject, then level, then index: with 10 indices, subject 0, level 2, index 5
    // is slot 25.
    return (static_cast<size_t>(subject) * kLevelCount + static_cast<size_t>(level)) *
               static_cast<size_t>(indexCount_) +
           static_cast<size_t>(index);
}

void ResetTestRun() {
    gnSecondsLeft = 0;
    gbStopTest = false;
    gbCoolDown = false;
    gbSwitchNumbers = false;
    gbAlternateBlank = false;
    gbSwitched = false;
    gnBlankPos = 0;
    gnOpPos = 1;
    gbNum1Used = {};
    gbNum2Used = {};
    gbQuestionUsed.Reset(0, 0);
    gnNum1 = 0;
    gnNum2 = 0;
    gnAnswer = 0;
    gsAnswer.clear();
    mnLastQuestion = 0;
    gTally = {};
    gQuestionOnScreen.reset();
    gAsked.clear();
    gnTestSeconds = 0;
    gsHistoryProblemTold.clear();
    gbTestRunning = false;
}

// gbSwitched, gnBlankPos and mnLastQuestion are left alone, so they carry over from the previous
// test.
void StartTestRun() {
    if (gnCurrentSubject == 0) {
        if (gnCurrentLevel >= 0 && gnCurrentLevel < kLevelCount) {
            gbSwitchNumbers = gbSwitch[static_cast<size_t>(gnCurrentLevel)][0];
            gbAlternateBlank = gbSwitch[static_cast<size_t>(gnCurrentLevel)][1];
        }
        gnOpPos = 1;
        gbNum1Used = {};
        gbNum2Used = {};
    } else {
        // Subject 0 is Arithmetic and indices start at 0, hence one more than each highest number.
        gbQuestionUsed.Reset(gnSubjectCount + 1, gnMaxQuestion + 1);
    }
    gTally = {};
    gQuestionOnScreen.reset();
    gAsked.clear();
    gnSecondsLeft = gnDuration;
    gnTestSeconds = gnSecondsLeft;
    gbStopTest = false;
    gbTestRunning = true;
}

bool RequestStop() {
    if (!gbTestRunning) return false;
    gbStopTest = true;
    return true;
}

int32_t CountDownOneSecond() {
    if (gbTestRunning && gnSecondsLeft > 0) --gnSecondsLeft;
    return gnSecondsLeft;
}

bool TestEndsNow() {
    if (!gbTestRunning) return false;
    if (gnSecondsLeft > 0 && !gbStopTest) return false;
    // Cleared before reporting the end, so a second call for the same test returns false.
    gbTestRunning = false;
    return true;
}

}  // namespace lernova
