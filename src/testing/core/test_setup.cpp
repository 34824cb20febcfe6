/*
 * Handles the choices made before a test: which levels can be picked, and what picking a subject
 * or level changes. SelectSubject and SelectLevel write the current-selection globals, which
 * AvailableLevels and CurrentTotals then read, so a selection has to come before the display is
 * refreshed. The remaining functions supply captions. Selections out of range are ignored and
 * leave the state as it was.
 */
#include "testing/core/test_setup.h"

namespace lernova {
namespace {

constexpr int32_t kSpelling = 1;

// gnSubjectCount itself is a valid subject, because Arithmetic takes 0 and the others start at 1.
bool KnownSubject(int32_t subject) {
    return subject >= 0 && subject <= gnSubjectCount && subject < static_cast<int32_t>(gSubjects.size()) &&
           subject < static_cast<int32_t>(gSubjectLevels.size());
}

}  // namespace

bool LevelAvailable(int32_t subject, int32_t level) {
    if (level < 0 || level >= kLevelCount || !KnownSubject(subject)) return false;
    const auto l = static_cast<size_t>(level);
    // Arithmetic has no question bank; a level of it is open when its operation string is not
    // empty.
    if (subject == 0) return !gsOperations[l].empty();
    return gSubjectLevels[static_cast<size_t>(subject)].LastQuestion[l] != -1;
}

LevelButtons AvailableLevels() {
    LevelButtons buttons;
    for (int32_t level = 0; level < kLevelCount; ++level) {
        const bool available = LevelAvailable(gnCurrentSubject, level);
        buttons.enabled[static_cast<size_t>(level)] = available;
        // Levels are visited upwards, so the last one stored is the highest; with none available
        // the field keeps its initial value.
        if (available) buttons.highestAvailable = level;
    }
    return buttons;
}

void SelectSubject(int32_t subject) {
    if (!KnownSubject(subject)) return;
    gnCurrentSubject = subject;
    gsCurrentSubject = gSubjects[static_cast<size_t>(subject)].Name;
    // The duration belongs to the subject and becomes the starting clock in StartTestRun.
    gnDuration = gSubjectLevels[static_cast<size_t>(subject)].Duration;
}

void SelectLevel(int32_t level) {
    if (level < 0 || level >= kLevelCount) return;
    gnCurrentLevel = level;
    // The level is also remembered for the student, in memory only: nothing is saved here. With no
    // student selected, just the global changes.
    if (gnCurrentStudent >= 0 && gnCurrentStudent < static_cast<int32_t>(gStudents.size()))
        gStudents[static_cast<size_t>(gnCurrentStudent)].Level = static_cast<int16_t>(level);
}

ScoreSummary CurrentTotals() {
    // Zeros stand for "no result": each failed check below returns them, including a subject for
    // which the student has no results entry yet.
    ScoreSummary summary{LevelCaption(gnCurrentLevel), "0", "0"};
    if (gnCurrentStudent < 0 || gnCurrentStudent >= static_cast<int32_t>(gStudents.size())) return summary;
    if (gnCurrentLevel < 0 || gnCurrentLevel >= kLevelCount) return summary;
    const Student& student = gStudents[static_cast<size_t>(gnCurrentStudent)];
    if (gnCurrentSubject < 0 || gnCurrentSubject >= static_cast<int32_t>(student.Results.size()))
        return summary;
    const StudentResult& result = student.Results[static_cast<size_t>(gnCurrentSubject)];
    summary.lastScore = std::to_string(result.LastScore[static_cast<size_t>(gnCurrentLevel)]);
    summary.highScore = std::to_string(result.HighScore[static_cast<size_t>(gnCurrentLevel)]);
    return summary;
}

std::string DurationCaption(int32_t seconds) {
    return std::to_string(seconds) + " secs";
}

std::string MultipleChoiceInstruction(int32_t subject) {
    return subject == kSpelling ? "Select the correct spelling, and press [Enter]:"
                                : "Select the correct answer, and press [Enter]:";
}

std::string CorrectAnswerCaption(int32_t subject) {
    return subject == kSpelling ? "The correct spelling is:" : "The correct answer is:";
}

}  // namespace lernova
