/*
 * Exercises reading a number out of free text, judging an equation, choosing one of four option
 * flags, and closing a test by storing its score. The equation tests pass their box texts through
 * ReadNumber and hand the results to EquationHolds, so they cover both steps together. The
 * end-of-test fixtures work on shared global state: SetUp picks the current subject and level, a
 * test presets old scores and remaining seconds, and StoreTestResult must then update the matching
 * entry in gStudents.
 */
#include "testing/core/judging.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "testing_fixture.h"

namespace lernova {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct ReadCase {
    std::string text;
    double value;
};
// GoogleTest finds this by argument-dependent lookup and prints parameters with it. The cut at 40
// characters keeps the 400-digit case from flooding the output.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << '"' << c.text.substr(0, 40) << '"';
}

class ReadNumberTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, ReadsTheNumberTheTextStartsWith) {
    const double read = ReadNumber(GetParam().text);
    // Infinity is compared exactly because EXPECT_DOUBLE_EQ tolerates a few units in the last
    // place and would accept the largest finite double as infinity.
    if (std::isinf(GetParam().value)) {
        EXPECT_EQ(read, GetParam().value);
    } else {
        EXPECT_DOUBLE_EQ(read, GetParam().value);
    }
}

// Spaces are skipped even between digits, so "1 2" reads as 12 and "1 e 2" as 100. An exponent
// without digits is ignored, as in "1e+" giving 1. The row with 399 zeros needs digits and
// exponent combined before any range limit applies: its digits alone make 1e-400, which would
// round to 0, yet times 1e400 the text must read as 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumberTest,
    ::testing::Values(ReadCase{"3", 3}, ReadCase{"3.0", 3}, ReadCase{"12abc", 12}, ReadCase{"1 2", 12},
                      ReadCase{"  42  ", 42}, ReadCase{"abc", 0}, ReadCase{"", 0}, ReadCase{"-", 0},
                      ReadCase{"x5", 0}, ReadCase{"-7", -7}, ReadCase{"+7", 7}, ReadCase{" - 7", -7},
                      ReadCase{"--7", 0}, ReadCase{"7-", 7}, ReadCase{".5", 0.5}, ReadCase{"-.25", -0.25},
                      ReadCase{"1.2.3", 1.2}, ReadCase{"1,5", 1}, ReadCase{"1e3", 1000},
                      ReadCase{"2E-2", 0.02}, ReadCase{"1 e 2", 100}, ReadCase{"1e", 1}, ReadCase{"1e+", 1},
                      ReadCase{"3ex", 3}, ReadCase{"e5", 0}, ReadCase{"007", 7}, ReadCase{"1e400", kInf},
                      ReadCase{"-1e400", -kInf}, ReadCase{std::string(400, '9'), kInf},
                      ReadCase{"1e99999999999999999999999", kInf}, ReadCase{"1e-400", 0},
                      ReadCase{"0." + std::string(399, '0') + "1e400", 1},
                      ReadCase{"1" + std::string(300, '0') + "e-300", 1}));

TEST(ReadNumberLimits, VeryLongTextsReadWithoutFailing) {
    EXPECT_EQ(ReadNumber(std::string(200'000, '7')), kInf);
    EXPECT_EQ(ReadNumber(std::string(200'000, ' ') + "5"), 5);
    // The 1 stands 200,001 places after the point, far below the smallest positive double, so the
    // value underflows to 0.
    EXPECT_EQ(ReadNumber("0." + std::string(200'000, '0') + "1"), 0);
}

struct EquationCase {
    std::string num1, op, num2, answer;
    bool right;
};
void PrintTo(const EquationCase& c, std::ostream* out) {
    *out << c.num1.substr(0, 20) << ' ' << c.op << ' ' << c.num2.substr(0, 20) << " = "
         << c.answer.substr(0, 20);
}

class EquationTest : public ::testing::TestWithParam<EquationCase> {};

// The three boxes as the student sees them, read as CheckAnswer reads them.
TEST_P(EquationTest, JudgesTheEquationNotTheGeneratedAnswer) {
    const EquationCase& c = GetParam();
    EXPECT_EQ(EquationHolds(ReadNumber(c.num1), c.op, ReadNumber(c.num2), ReadNumber(c.answer)), c.right);
}

// Plain floating-point arithmetic would fail some rows: infinity times 0 is NaN, yet "1e400" x "0"
// = "0" must hold, and 1e200 x 1e200 overflows to the same infinity that "1e400" reads as, yet
// must not count as equal. Dividing by 0 is judged false even for 0 / 0 with answer 0. An
// oversized divisor is accepted under 0 but not under 5, although both quotients would compute to
// 0.
INSTANTIATE_TEST_SUITE_P(
    Boxes, EquationTest,
    ::testing::Values(
        // 6 / 2 = [ ]
        EquationCase{"6", "/", "2", "3", true}, EquationCase{"6", "/", "2", "3.0", true},
        EquationCase{"6", "/", "2", "4", false}, EquationCase{"6", "/", "2", "three", false},
        EquationCase{"6", "/", "2", "3 apples", true},
        // letters read as 0
        EquationCase{"5", "x", "0", "none", true}, EquationCase{"5", "-", "5", "zero", true},
        // [ ] x 0 = 0 holds for any number, however large
        EquationCase{"7", "x", "0", "0", true}, EquationCase{"-3.5", "x", "0", "0", true},
        EquationCase{"1e400", "x", "0", "0", true}, EquationCase{std::string(500, '9'), "x", "0", "0", true},
        EquationCase{"0", "x", "1e400", "0", true}, EquationCase{"0", "x", "4", "1", false},
        // the other operations
        EquationCase{"3", "+", "4", "7", true}, EquationCase{"3", "+", "4", "8", false},
        EquationCase{"9", "-", "4", "5", true}, EquationCase{"2", "-", "5", "-3", true},
        EquationCase{"3", "x", "4", "12", true}, EquationCase{"7", "/", "2", "3.5", true},
        EquationCase{"7", "/", "2", "3", false},
        // a divisor of 0
        EquationCase{"6", "/", "0", "0", false}, EquationCase{"0", "/", "0", "0", false},
        EquationCase{"0", "/", "0", "5", false}, EquationCase{"6", "/", "zero", "1e400", false},
        EquationCase{"0", "/", "7", "0", true},
        // numbers too large to compute with
        EquationCase{"1e400", "+", "1", "1e400", false}, EquationCase{"1e400", "-", "1e400", "0", false},
        EquationCase{"5", "/", "1e400", "0", false}, EquationCase{"0", "/", "1e400", "0", true},
        EquationCase{"1e200", "x", "1e200", "1e400", false},
        EquationCase{"1e300", "/", "1e-300", "1e400", false},
        EquationCase{"3", "+", "4", std::string(400, '7'), false},
        // anything but the four operators
        EquationCase{"3", "*", "4", "12", false}, EquationCase{"3", "X", "4", "12", false},
        EquationCase{"3", "", "4", "7", false}));

TEST(ChosenOptionTest, OptionThreeFirstThenTheHighestSelectedThenZero) {
    // With no flag set the result is 0, not a negative marker.
    EXPECT_EQ(ChosenOption({false, false, false, false}), 0);
    EXPECT_EQ(ChosenOption({false, true, false, false}), 1);
    EXPECT_EQ(ChosenOption({false, false, true, false}), 2);
    EXPECT_EQ(ChosenOption({true, false, false, true}), 3);
    EXPECT_EQ(ChosenOption({true, true, false, false}), 1);
}

class EndOfTestTest : public TestingCoreTest {
protected:
    void SetUp() override {
        TestingCoreTest::SetUp();
        AddEmptySubject("Spelling");
        // Subject 1 and level 4 match the indexes that Result() and the tests below use, so they
        // have to change together.
        gnCurrentSubject = 1;
        gnCurrentLevel = 4;
    }
    // Returns a reference so that tests can preset the entry as well as read it. Results must
    // already reach index 1, because operator[] does not check.
    static StudentResult& Result() { return gStudents[0].Results[1]; }
};

TEST_F(EndOfTestTest, ThreeRightAndFiveWrongScoreMinusTwo) {
    for (bool right : {true, false, true, false, false, true, false, false}) CountAnswer(right);
    EXPECT_EQ(gTally.right, 3);
    EXPECT_EQ(gTally.wrong, 5);
    EXPECT_EQ(gTally.Score(), -2);
}

struct StoreCase {
    int16_t highBefore;
    // Wider than the 16-bit stored scores, so that cases can go past both ends of their range.
    int32_t score;
    int32_t secondsLeft;
    int16_t last, high;
    TestEnd end;
    std::string line;
};
void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << "high " << c.highBefore << ", score " << c.score << ", " << c.secondsLeft << " s left";
}

// Uses WithParamInterface because the fixture already derives from ::testing::Test, and
// TestWithParam would bring in a second copy of that base.
class StoreResultTest : public EndOfTestTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreResultTest, LastScoreAlwaysHighScoreOnlyWhenGreater) {
    const StoreCase& c = GetParam();
    Result().HighScore[4] = c.highBefore;
    // No case expects 99, and level 0 below differs from the current level 4, so a write that
    // StoreTestResult leaves out shows up as a failure.
    Result().LastScore[4] = 99;
    gStudents[0].Level = 0;
    gnSecondsLeft = c.secondsLeft;

    const TestOutcome outcome = StoreTestResult(c.score);
    EXPECT_EQ(Result().LastScore[4], c.last);
    EXPECT_EQ(Result().HighScore[4], c.high);
    EXPECT_EQ(outcome.end, c.end);
    EXPECT_EQ(outcome.line, c.line);
    EXPECT_EQ(outcome.timeRanOut, c.secondsLeft == 0);
    EXPECT_EQ(gStudents[0].Level, 4);
    // Nothing else of the student's results moves.
    EXPECT_EQ(Result().LastScore[3], 0);
    EXPECT_EQ(gStudents[0].Results[0], StudentResult{});
}

const char* const kHigh = "***** HIGH SCORE ***** Congratulations!";

// A high score needs a strictly greater score: 5 against 5 does not count, while -2 against -4
// does. It also takes precedence over Stopped, as 6 against 5 with 9 seconds left shows. Scores
// are clamped to 16 bits: 40000 becomes 32767, where a plain cast would typically wrap to -25536.
INSTANTIATE_TEST_SUITE_P(Scores, StoreResultTest,
                         ::testing::Values(StoreCase{0, 0, 0, 0, 0, TestEnd::Completed, "Test Completed"},
                                           StoreCase{0, 1, 0, 1, 1, TestEnd::NewHighScore, kHigh},
                                           StoreCase{5, 5, 0, 5, 5, TestEnd::Completed, "Test Completed"},
                                           StoreCase{5, 5, 9, 5, 5, TestEnd::Stopped, "Test was Stopped"},
                                           StoreCase{5, 6, 9, 6, 6, TestEnd::NewHighScore, kHigh},
                                           StoreCase{5, -3, 0, -3, 5, TestEnd::Completed, "Test Completed"},
                                           StoreCase{-4, -2, 0, -2, -2, TestEnd::NewHighScore, kHigh},
                                           StoreCase{0, 40000, 0, 32767, 32767, TestEnd::NewHighScore, kHigh},
                                           StoreCase{0, -40000, 3, -32768, 0, TestEnd::Stopped,
                                                     "Test was Stopped"}));

TEST_F(EndOfTestTest, AMissingStudentOrResultEntryLosesNothingAndDoesNotFail) {
    gStudents[0].Results.resize(1);  // short of the current subject
    gnSecondsLeft = 0;
    EXPECT_EQ(StoreTestResult(3).end, TestEnd::NewHighScore);
    // Must be fatal, since Result() indexes entry 1 on the next line.
    ASSERT_EQ(gStudents[0].Results.size(), 2u);
    EXPECT_EQ(Result().LastScore[4], 3);

    // For a missing student there is no high score to beat, so the same score of 3 now gives the
    // plain line. With gnSecondsLeft still 0, that is Completed and not Stopped.
    gnCurrentStudent = 5;
    EXPECT_EQ(StoreTestResult(3).line, "Test Completed");
}

}  // namespace
}  // namespace lernova
