// The next multiple-choice question of a running test, drawn from the subject's bank.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace lernova {

struct MultipleChoiceQuestion {
    std::string line;                     // for lblQuestion_Multi: the text and its suffix
    std::array<std::string, 4> captions;  // for optAnswer(0..3), in the drawn order
    int32_t answer = 0;                   // the option that shows the right answer (gnAnswer)
    int32_t level = 0;                    // where the question is stored
    int32_t index = 0;
};

// Draws the next question of subject gnCurrentSubject at level gnCurrentLevel (or an adjacent
// level when the subject uses them) without repetition within the level's cycle, marks it in
// gbQuestionUsed, and sets mnLastQuestion, gsAnswer and gnAnswer. The captions follow a random
// row of gnSequence. Nothing when the chosen level has no question: the test then shows
// nothing to answer.
std::optional<MultipleChoiceQuestion> NextMultipleChoiceQuestion();

}  // namespace lernova
