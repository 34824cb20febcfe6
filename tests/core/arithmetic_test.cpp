/*
 * Checks what NextArithmeticQuestion returns, and the globals it leaves behind, for levels written
 * straight into the store's arrays. The fixture fixes subject 0 and level 3, so a test fills slot
 * 3 with SetLevel and SetRanges, calls StartTestRun and then draws questions. That order matters,
 * because StartTestRun takes over the level's switches. Two kinds of state are told apart: the
 * used-number marks and the place in the operation string start afresh with a test, while the
 * switching and blank-box sequences run on from one test to the next.
 */
#include "testing/core/arithmetic.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "testing_fixture.h"

namespace lernova {
namespace {

constexpr int kAdd = 0, kSub = 1, kMul = 2, kDiv = 3;

class ArithmeticTest : public TestingCoreTest {
protected:
    void SetUp() override {
        TestingCoreTest::SetUp();
        gnCurrentSubject = 0;
        gnCurrentLevel = 3;
    }

    // Slot 3 has to match the gnCurrentLevel set in SetUp. With both flags left off, questions
    // come unswitched and with the answer box blank.
    static void SetLevel(const std::string& operations, bool switchNumbers = false,
                         bool alternateBlank = false) {
        gsOperations[3] = operations;
        gbSwitch[3] = {switchNumbers, alternateBlank};
    }

    // An ASSERT_ macro cannot be used in a function that returns a value, so a missing question is
    // thrown and ends the test that way.
    static ArithmeticQuestion Next() {
        const std::optional<ArithmeticQuestion> question = NextArithmeticQuestion();
        if (!question) throw std::runtime_error("no question");
        return *question;
    }
};

TEST_F(ArithmeticTest, FirstQuestionsOfATestUseEachNumberOfTheRangesOnce) {
    SetLevel("+");
    SetRanges(3, kAdd, 0, 1, 0, 4);
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        SeedRandom(seed);
        StartTestRun();
        std::multiset<int32_t> first, second;
        for (int i = 0; i < 5; ++i) {
            const ArithmeticQuestion q = Next();
            // The first range holds two numbers, so it is used up after two questions; from the
            // third on, its numbers have to repeat.
            if (i < 2) first.insert(q.num1);
            second.insert(q.num2);
            EXPECT_EQ(q.answer, q.num1 + q.num2);
        }
        EXPECT_EQ(first, (std::multiset<int32_t>{0, 1}));
        EXPECT_EQ(second, (std::multiset<int32_t>{0, 1, 2, 3, 4}));
    }
}

TEST_F(ArithmeticTest, DivisionIsBuiltFromTheDivisorAndTheResult) {
    SetLevel("/");
    // For division the ranges are those of the divisor and the result, and the first number is
    // their product: divisor 2 and result 4 give 8 / 2 = 4. No question can therefore leave a
    // remainder.
    SetRanges(3, kDiv, 1, 2, 3, 4);
    StartTestRun();
    std::set<std::tuple<int32_t, int32_t, int32_t>> seen;
    for (int i = 0; i < 200; ++i) {
        const ArithmeticQuestion q = Next();
        EXPECT_EQ(q.op, "/");
        seen.insert({q.num1, q.num2, q.answer});
    }
    EXPECT_EQ(seen,
              (std::set<std::tuple<int32_t, int32_t, int32_t>>{{3, 1, 3}, {4, 1, 4}, {6, 2, 3}, {8, 2, 4}}));
}

// Ranges of one number make the question predictable without a seed. The arrays hold num1, num2
// and answer. For "-" the ranges are the number taken away and the result, so 1 and 2 give 3 - 1 =
// 2, and switching turns that into 3 - 2 = 1, keeping the 3.
struct SwitchCase {
    std::string op;
    int32_t range1, range2;  // one number each
    std::array<int32_t, 3> switched, plain;
};
void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << c.range1 << ' ' << c.op << ' ' << c.range2;
}

class SwitchTest : public ArithmeticTest, public ::testing::WithParamInterface<SwitchCase> {};

// The first question asked with switching on is switched, the next one not.
TEST_P(SwitchTest, SwitchingExchangesTheNumbersOnEveryOtherQuestion) {
    const SwitchCase& c = GetParam();
    SetLevel(c.op, true);
    SetRanges(3, OperationIndex(c.op[0]), c.range1, c.range1, c.range2, c.range2);
    StartTestRun();
    for (const auto& expected : {c.switched, c.plain, c.switched}) {
        const ArithmeticQuestion q = Next();
        EXPECT_EQ(q.op, c.op);
        EXPECT_EQ((std::array<int32_t, 3>{q.num1, q.num2, q.answer}), expected);
        EXPECT_EQ((std::array<int32_t, 3>{gnNum1, gnNum2, gnAnswer}), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, SwitchTest,
                         ::testing::Values(SwitchCase{"+", 2, 5, {5, 2, 7}, {2, 5, 7}},
                                           SwitchCase{"-", 1, 2, {3, 2, 1}, {3, 1, 2}},
                                           SwitchCase{"x", 3, 4, {4, 3, 12}, {3, 4, 12}},
                                           SwitchCase{"/", 2, 3, {6, 3, 2}, {6, 2, 3}}));

TEST_F(ArithmeticTest, SwitchingAndTheBlankBoxRunOnAcrossTests) {
    SetRanges(3, kSub, 1, 1, 2, 2);  // 3 - 1 = 2, switched 3 - 2 = 1

    SetLevel("-", true, true);
    StartTestRun();
    ArithmeticQuestion q = Next();
    EXPECT_EQ(q.num2, 2);  // switched
    EXPECT_EQ(q.blankBox, kBoxNum2);
    q = Next();
    EXPECT_EQ(q.num2, 1);
    EXPECT_EQ(q.blankBox, kBoxAnswer);

    // A test with both settings off leaves both sequences where they were.
    SetLevel("-", false, false);
    StartTestRun();
    // Three is odd: if these questions moved the switching on, the next switched question would
    // come out plain.
    for (int i = 0; i < 3; ++i) {
        q = Next();
        EXPECT_EQ(q.num2, 1);
        EXPECT_EQ(q.blankBox, kBoxAnswer);
    }
    EXPECT_EQ(gnBlankPos, kBoxAnswer);

    SetLevel("-", true, true);
    StartTestRun();
    q = Next();
    EXPECT_EQ(q.num2, 2);  // the third switched question overall
    // The blank box goes round num2, answer, num1. The first test stopped at the answer, so num1
    // follows here.
    EXPECT_EQ(q.blankBox, kBoxNum1);
    q = Next();
    EXPECT_EQ(q.num2, 1);
    EXPECT_EQ(q.blankBox, kBoxNum2);
}

TEST_F(ArithmeticTest, OperationsFollowTheStringAndRestartWithEachTest) {
    SetLevel("+-x");
    for (int op = 0; op < kOperationCount; ++op) SetRanges(3, op, 1, 3, 1, 3);
    StartTestRun();
    std::string ops;
    for (int i = 0; i < 7; ++i) ops += Next().op;
    EXPECT_EQ(ops, "+-x+-x+");

    // The run before stopped after a "+"; a place carried over would give "-x" here.
    StartTestRun();
    ops.clear();
    for (int i = 0; i < 2; ++i) ops += Next().op;
    EXPECT_EQ(ops, "+-");
}

// Marks left by one test must not carry into the next: its first three questions of a
// three-number range are three different numbers.
TEST_F(ArithmeticTest, EachTestStartsWithFreshNumberMarks) {
    SetLevel("x");
    SetRanges(3, kMul, 0, 2, 5, 5);
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        SeedRandom(seed);
        StartTestRun();
        // Two draws leave one of 0, 1, 2 unused. With marks carried over, the new test would take
        // that one first and then begin a new round that could bring it again, which only some
        // seeds would show.
        Next();
        Next();
        StartTestRun();
        std::set<int32_t> first;
        for (int i = 0; i < 3; ++i) first.insert(Next().num1);
        EXPECT_EQ(first.size(), 3u);
    }
}

TEST_F(ArithmeticTest, ALevelWithoutOperationsGivesNothingToShow) {
    for (const std::string operations : {"", "?"}) {
        SetLevel(operations, true, true);
        StartTestRun();
        EXPECT_FALSE(NextArithmeticQuestion().has_value());
        // Asked again, since a refused question must not move the switching or the blank box
        // although both settings are on.
        EXPECT_FALSE(NextArithmeticQuestion().has_value());
        EXPECT_FALSE(gbSwitched);
        EXPECT_EQ(gnBlankPos, 0);
    }
}

TEST_F(ArithmeticTest, FocusGoesToTheBlankBoxOnlyWhileItAlternates) {
    SetLevel("+", false, true);
    SetRanges(3, kAdd, 1, 1, 1, 1);
    StartTestRun();
    EXPECT_EQ(Next().blankBox, kBoxNum2);
    for (int32_t box : {kBoxNum1, kBoxNum2, kBoxAnswer}) EXPECT_EQ(BoxToFocus(box), kBoxNum2);

    SetLevel("+", false, false);
    StartTestRun();
    EXPECT_EQ(Next().blankBox, kBoxAnswer);
    for (int32_t box : {kBoxNum1, kBoxNum2, kBoxAnswer}) EXPECT_EQ(BoxToFocus(box), box);
}

}  // namespace
}  // namespace lernova
