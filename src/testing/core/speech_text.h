// What the program says aloud to a child whose questions are read: each question as it
// appears, the verdict with the right answer, and the score at the end. Plain sentences for a
// speech engine; nothing here speaks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "testing/core/arithmetic.h"

namespace lernova {

// 7 -> "seven", 21 -> "twenty-one", -3 -> "minus three", 305 -> "three hundred and five".
std::string NumberInWords(int64_t number);

// "seven plus five equals what?": the blank box is read as "what".
std::string SpokenArithmetic(const ArithmeticQuestion& question);
// "seven plus five equals twelve."
std::string SpokenArithmeticAnswer(const ArithmeticQuestion& question);

// The question as the screen shows it, then each choice with its place ("One: Paris."). In
// Spelling only the clue is read, for the spellings would sound alike, and a spelling without
// a clue says nothing.
std::string SpokenMultipleChoice(int32_t subject, const std::string& question,
                                 const std::array<std::string, 4>& choices);

// "Right." or "Wrong.", then the right answer as the last-answer panel shows it.
std::string SpokenVerdict(bool right, const std::string& rightAnswer);

// "The test is over. Your score is 5."
std::string SpokenScore(int32_t score);

// Whether a student's questions are read: the student's own choice where there is one, else
// the class's default, which reads at levels K and 1 when it is on.
bool ReadsAloud(std::optional<bool> studentChoice, bool defaultForYoungest, int32_t level);

}  // namespace lernova
