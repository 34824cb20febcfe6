#include "testing/core/arithmetic.h"

#include <algorithm>
#include <utility>

#include "store/store.h"
#include "testing/core/random.h"
#include "testing/core/test_run.h"

namespace lernova {
namespace {

constexpr char kSymbols[kOperationCount + 1] = "+-x/";

struct Range {
    int32_t low;
    int32_t high;
};

// The marks only cover 0..30, so a range is kept inside them.
Range RangeOf(const RangeTable& low, const RangeTable& high, int level, int op) {
    const auto row = static_cast<size_t>(level);
    const auto col = static_cast<size_t>(op);
    const int32_t lo = std::clamp(low[row][col], 0, kRangeNumberCount - 1);
    const int32_t hi = std::clamp(high[row][col], lo, kRangeNumberCount - 1);
    return {lo, hi};
}

// A number of the range not yet used in this test, marked as used; a new cycle of the range
// begins when all of it has been used.
int32_t DrawUnused(std::array<bool, kRangeNumberCount>& used, Range range) {
    const auto begin = used.begin() + range.low;
    const auto end = used.begin() + range.high + 1;
    if (std::all_of(begin, end, [](bool marked) { return marked; })) std::fill(begin, end, false);
    int32_t n = 0;
    GetRandom(range.low, range.high, n);
    while (used[static_cast<size_t>(n)]) n = n == range.high ? range.low : n + 1;
    used[static_cast<size_t>(n)] = true;
    return n;
}

// The next operation of the level's string, in a cycle; symbols that are no operation are
// passed over. -1 when the string has none.
int NextOperation(const std::string& operations) {
    const auto length = static_cast<int32_t>(operations.size());
    for (int32_t tries = 0; tries < length; ++tries) {
        if (gnOpPos < 1 || gnOpPos > length) gnOpPos = 1;
        const char symbol = operations[static_cast<size_t>(gnOpPos - 1)];
        ++gnOpPos;
        if (gnOpPos > length) gnOpPos = 1;
        const int op = OperationIndex(symbol);
        if (op >= 0) return op;
    }
    return -1;
}

}  // namespace

int OperationIndex(char symbol) {
    for (int op = 0; op < kOperationCount; ++op)
        if (kSymbols[op] == symbol) return op;
    return -1;
}

std::optional<ArithmeticQuestion> NextArithmeticQuestion() {
    gQuestionOnScreen.reset();
    const int level = gnCurrentLevel;
    if (level < 0 || level >= kLevelCount) return std::nullopt;
    const int op = NextOperation(gsOperations[static_cast<size_t>(level)]);
    if (op < 0) return std::nullopt;

    const Range range1 = RangeOf(gnLow1, gnHigh1, level, op);
    const Range range2 = RangeOf(gnLow2, gnHigh2, level, op);
    int32_t a = DrawUnused(gbNum1Used[static_cast<size_t>(op)], range1);
    int32_t b = DrawUnused(gbNum2Used[static_cast<size_t>(op)], range2);

    if (gbSwitchNumbers) {
        gbSwitched = !gbSwitched;
        if (gbSwitched) std::swap(a, b);
    }

    ArithmeticQuestion question;
    question.op = std::string(1, kSymbols[op]);
    // Displayed numbers per operation: first, second, answer. Subtraction and division are
    // built backwards from their result, so the answer is never negative or fractional.
    const int32_t shown[kOperationCount][3] = {
        {a, b, a + b},  // +
        {a + b, a, b},  // -
        {a, b, a * b},  // x
        {a * b, a, b},  // /
    };
    question.num1 = shown[op][0];
    question.num2 = shown[op][1];
    question.answer = shown[op][2];
    gnNum1 = question.num1;
    gnNum2 = question.num2;
    gnAnswer = question.answer;
    gQuestionOnScreen = AskedQuestion{true, question.op, gnNum1, gnNum2, gnAnswer, level, {}, false, {}, -1};

    if (gbAlternateBlank) {
        gnBlankPos = gnBlankPos >= 0 ? (gnBlankPos + 1) % 3 : kBoxNum1;
        question.blankBox = gnBlankPos;
    } else {
        question.blankBox = kBoxAnswer;
    }
    return question;
}

int32_t BoxToFocus(int32_t box) {
    return gbAlternateBlank ? gnBlankPos : box;
}

}  // namespace lernova
