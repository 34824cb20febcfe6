// The next Arithmetic question of a running test, generated from the settings of the level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lernova {

struct ArithmeticQuestion {
    std::string op;  // "+", "-", "x" or "/", for lblOp
    int32_t num1 = 0;
    int32_t num2 = 0;
    int32_t answer = 0;
    int32_t blankBox = 0;  // kBoxNum1, kBoxNum2 or kBoxAnswer: the box to empty and focus
};

// Operation index of a symbol of gsOperations: "+" 0, "-" 1, "x" 2, "/" 3; -1 for anything else.
int OperationIndex(char symbol);

// Advances the run state (gnOpPos, the number marks, gbSwitched, gnBlankPos) for level
// gnCurrentLevel, sets gnNum1, gnNum2 and gnAnswer, and returns what to show. Nothing when the
// level has no operation: the test then shows nothing to answer.
std::optional<ArithmeticQuestion> NextArithmeticQuestion();

// The box that should hold the focus when `box` receives it: the blank box while the blank
// alternates, else `box` itself.
int32_t BoxToFocus(int32_t box);

}  // namespace lernova
