// Choosing the subject and level of a test, and the score summary shown before it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/store.h"

namespace lernova {

// Whether a level has a test: Arithmetic needs operations at it, any other subject questions.
bool LevelAvailable(int32_t subject, int32_t level);

struct LevelButtons {
    std::array<bool, kLevelCount> enabled{};
    int32_t highestAvailable = 0;  // where a selection on a disabled button moves; 0 when none
};
// The level buttons for gnCurrentSubject.
LevelButtons AvailableLevels();

// The store part of choosing a subject: gnCurrentSubject, gsCurrentSubject and gnDuration.
void SelectSubject(int32_t subject);
// The store part of choosing a level: gnCurrentLevel and the current student's Level.
void SelectLevel(int32_t level);

struct ScoreSummary {
    std::string level;      // "K", "1" .. "12"
    std::string lastScore;  // signed whole numbers: "0", "7", "-2"
    std::string highScore;
};
// The summary for the current student, subject and level; scores of 0 when the student or
// the subject's results are missing.
ScoreSummary CurrentTotals();

// "30 secs"
std::string DurationCaption(int32_t seconds);
// lblInstruction_Multi for a multiple-choice subject.
std::string MultipleChoiceInstruction(int32_t subject);
// lblLastQuestion_Multi(0) after a multiple-choice answer.
std::string CorrectAnswerCaption(int32_t subject);

}  // namespace lernova
