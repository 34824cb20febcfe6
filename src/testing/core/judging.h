// Judging answers, counting them, and storing the score when a test ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lernova {

constexpr int kEnterKey = 13;

// The number a box's text starts with: optional sign, digits, optional decimal point and
// exponent. Blanks inside the number are skipped and reading stops at the first character that
// cannot continue it, so "12abc" reads 12 and "1 2" reads 12; a text without a number reads 0.
// Numbers beyond the range of a double read as plus or minus infinity. Never fails.
double ReadNumber(std::string_view text);

// Whether num1 op num2 = answer, computed in double precision; op is "+", "-", "x" or "/",
// anything else is wrong. A divisor of 0 is wrong. Where a number is too large to compute
// with, the equation is right only when it holds whatever that number is exactly: a product
// with a zero factor, or a zero dividend, equal to 0.
bool EquationHolds(double num1, std::string_view op, double num2, double answer);

// The option judged for a multiple-choice Enter: 3 when optAnswer(3) is selected, else the
// highest selected of 0 to 2, else 0.
int32_t ChosenOption(const std::array<bool, 4>& selected);

// One more right or wrong answer in gTally.
void CountAnswer(bool right);

enum class TestEnd { NewHighScore, Stopped, Completed };

struct TestOutcome {
    TestEnd end = TestEnd::Completed;
    bool timeRanOut = false;  // no seconds left: the pause before the next test follows
    std::string line;         // for lblTestCompleted
};

// The store part of a test's end: the current student's Level becomes gnCurrentLevel, the score
// (kept within 16 bits) becomes the last score of the current subject and level, and the high
// score when it is strictly greater. Stopped or completed is read from gnSecondsLeft.
TestOutcome StoreTestResult(int32_t score);

}  // namespace lernova
