/*
 * Reads typed text as numbers, checks equations, and records answers and scores in the globals of
 * the running test. ReadNumber never fails: text without a number gives 0, so a caller that must
 * tell an empty box from a typed 0 has to look at the text itself. CountAnswer keeps the tally
 * during the test, and StoreTestResult writes the final score to the current student, subject and
 * level and chooses the closing line.
 */
#include "testing/core/judging.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "store/sharing.h"
#include "store/store.h"
#include "testing/core/test_run.h"

namespace lernova {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Far beyond any double, yet small enough that adding a text length cannot overflow.
constexpr int64_t kExponentCap = int64_t{1} << 40;

// Reads one number from the start of a text, skipping blanks even between digits and ignoring what
// follows the number: "1 2.5kg" gives 12.5. It holds only a view, so the text must outlive the
// reader.
class NumberReader {
public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    double Read() {
        SkipBlanks();
        bool negative = false;
        // Only one sign is taken; in "--5" the second one stops the digits, and the result is 0.
        if (More() && (Peek() == '+' || Peek() == '-')) negative = Next() == '-';
        const double magnitude = ReadUnsigned();
        if (magnitude == 0.0) return 0.0;  // "-" or "-0" alone is plain 0
        return negative ? -magnitude : magnitude;
    }

private:
    bool More() const { return pos_ < text_.size(); }
    char Peek() const { return text_[pos_]; }
    char Next() { return text_[pos_++]; }
    void SkipBlanks() {
        while (More() && IsBlank(Peek())) ++pos_;
    }

    // Collects the digits on each side of the point as text, settles extreme sizes itself, and
    // leaves the exact conversion to std::from_chars. A second point ends the number, so "1.2.3"
    // gives 1.2.
    double ReadUnsigned() {
        std::string whole;
        std::string fraction;
        bool point = false;
        for (;;) {
            SkipBlanks();
            if (!More()) break;
            if (IsDigit(Peek())) {
                (point ? fraction : whole) += Next();
            } else if (Peek() == '.' && !point) {
                point = true;
                ++pos_;
            } else {
                break;
            }
        }
        if (whole.empty() && fraction.empty()) return 0.0;
        const int64_t exponent = ReadExponent();

        // Where the first significant digit stands, as a power of ten.
        const size_t firstWhole = whole.find_first_not_of('0');
        // The value is below 10 to the power of lead and at least a tenth of that: "0045" gives 2,
        // ".004" gives -2. Leading zeros must not count, or a long row of them would look like a
        // huge number.
        int64_t lead = 0;
        if (firstWhole != std::string::npos) {
            lead = static_cast<int64_t>(whole.size() - firstWhole);
        } else {
            const size_t firstFraction = fraction.find_first_not_of('0');
            if (firstFraction == std::string::npos) return 0.0;
            lead = -static_cast<int64_t>(firstFraction);
        }
        const int64_t order = lead + exponent;
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        // Doubles end near 1.8e308 and 4.9e-324, so both limits lie well outside them. "5e999" has
        // order 1 + 999 = 1000 and becomes infinity.
        if (order > 400) return kInfinity;
        if (order < -400) return 0.0;

        // Rebuilt without blanks and with digits on both sides of the point: "1 2.e3" becomes
        // "12.0e3".
        std::string normal = whole.empty() ? std::string("0") : whole;
        normal += '.';
        normal += fraction.empty() ? std::string("0") : fraction;
        normal += 'e';
        normal += std::to_string(exponent);
        double value = 0.0;
        const std::from_chars_result read =
            std::from_chars(normal.data(), normal.data() + normal.size(), value);
        // The error code does not tell too large from too small, but the order does: "2e308" has
        // order 309 and gives infinity, "1e-330" has order -329 and gives 0.
        if (read.ec == std::errc::result_out_of_range) return order > 0 ? kInfinity : 0.0;
        return read.ec == std::errc() ? value : 0.0;
    }

    // An exponent counts only when at least one digit follows the "e".
    int64_t ReadExponent() {
        if (!More() || (Peek() != 'e' && Peek() != 'E')) return 0;
        const size_t start = pos_;
        ++pos_;
        SkipBlanks();
        bool negative = false;
        if (More() && (Peek() == '+' || Peek() == '-')) negative = Next() == '-';
        bool digits = false;
        int64_t value = 0;
        for (;;) {
            SkipBlanks();
            if (!More() || !IsDigit(Peek())) break;
            digits = true;
            // Capping at each digit keeps value * 10 inside int64_t, however many digits are
            // typed.
            value = std::min(value * 10 + (Next() - '0'), kExponentCap);
        }
        if (!digits) {
            // Gives back the "e" and any sign, so "5e+" reads as plain 5.
            pos_ = start;
            return 0;
        }
        return negative ? -value : value;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

double ReadNumber(std::string_view text) {
    return NumberReader(text).Read();
}

// Compares doubles exactly, without a tolerance: 0.5 + 0.25 = 0.75 holds, but 1 / 3 = 0.33 does
// not, nor does 0.1 + 0.2 = 0.3, whose binary sum is slightly off.
bool EquationHolds(double num1, std::string_view op, double num2, double answer) {
    // These hold whatever the other number is, so they need no finite value for it.
    if (op == "x" && (num1 == 0.0 || num2 == 0.0)) return answer == 0.0;
    // Must stand before the test for a zero num1, or 0 / 0 = 0 would be accepted.
    if (op == "/" && num2 == 0.0) return false;
    if (op == "/" && num1 == 0.0) return answer == 0.0;

    if (!std::isfinite(num1) || !std::isfinite(num2) || !std::isfinite(answer)) return false;
    double result = 0.0;
    if (op == "+") {
        result = num1 + num2;
    } else if (op == "-") {
        result = num1 - num2;
    } else if (op == "x") {
        result = num1 * num2;
    } else if (op == "/") {
        result = num1 / num2;
    } else {
        return false;
    }
    return std::isfinite(result) && result == answer;
}

// The highest selected option wins. With none selected the result is 0, the same as for the first
// option.
int32_t ChosenOption(const std::array<bool, 4>& selected) {
    if (selected[3]) return 3;
    for (int32_t option = 2; option >= 0; --option)
        if (selected[static_cast<size_t>(option)]) return option;
    return 0;
}

// Call once for each judged answer, while its question is still in gQuestionOnScreen: the copy
// added to gAsked gets its verdict here. Without a question on screen only the tally changes.
void CountAnswer(bool right) {
    if (right) {
        ++gTally.right;
    } else {
        ++gTally.wrong;
    }
    if (gQuestionOnScreen) {
        gAsked.push_back(*gQuestionOnScreen);
        gAsked.back().right = right;
    }
}

TestOutcome StoreTestResult(int32_t score) {
    // Clamped before narrowing, so a score of 40000 is stored as 32767 instead of wrapping to a
    // negative number.
    const auto stored = static_cast<int16_t>(
        std::clamp<int32_t>(score, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    bool newHighScore = false;
    const bool knownStudent =
        gnCurrentStudent >= 0 && gnCurrentStudent < static_cast<int32_t>(gStudents.size());
    const bool knownLevel = gnCurrentLevel >= 0 && gnCurrentLevel < kLevelCount;
    if (knownStudent && knownLevel) {
        Student& student = gStudents[static_cast<size_t>(gnCurrentStudent)];
        student.Level = static_cast<int16_t>(gnCurrentLevel);
        // Subject indexes run from 0 to gnSubjectCount inclusive, so Results needs one entry more
        // than the count: with a count of 3, index 3 is valid and the size must be 4.
        if (gnCurrentSubject >= 0 && gnCurrentSubject <= gnSubjectCount) {
            // A roster short of this subject gets zeroed entries rather than losing the score.
            if (student.Results.size() < static_cast<size_t>(gnSubjectCount + 1))
                student.Results.resize(static_cast<size_t>(gnSubjectCount + 1));
            StudentResult& result = student.Results[static_cast<size_t>(gnCurrentSubject)];
            const auto level = static_cast<size_t>(gnCurrentLevel);
            result.LastScore[level] = stored;
            // Only a strictly better score counts, so equalling the old one, or scoring 0 against
            // a zeroed entry, brings no congratulations.
            if (stored > result.HighScore[level]) {
                result.HighScore[level] = stored;
                newHighScore = true;
            }
            // Noted for each stored score, not just a new high one, and with the clamped value, so
            // it agrees with LastScore.
            NoteScore(student, gnCurrentSubject, gnCurrentLevel, stored);
        }
    }

    TestOutcome outcome;
    outcome.timeRanOut = gnSecondsLeft <= 0;
    // A new high score takes precedence over how the test ended, even when it was stopped early;
    // timeRanOut still tells the two apart. Without a known student, level or subject no score is
    // stored, and the line depends on the clock alone.
    if (newHighScore) {
        outcome.end = TestEnd::NewHighScore;
        outcome.line = "***** HIGH SCORE ***** Congratulations!";
    } else if (outcome.timeRanOut) {
        outcome.end = TestEnd::Completed;
        outcome.line = "Test Completed";
    } else {
        outcome.end = TestEnd::Stopped;
        outcome.line = "Test was Stopped";
    }
    return outcome;
}

}  // namespace lernova
