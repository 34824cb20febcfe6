#include <gtest/gtest.h>

#include "editor/core/test_time.h"

namespace lernova {
namespace {

struct TimeCase {
    const char* typed;
    int32_t seconds;
};

class ReadTestTimeCase : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ReadTestTimeCase, StoresAWholeNumberFrom5To999AndShowsIt) {
    const TestTime time = ReadTestTime(GetParam().typed);
    EXPECT_EQ(time.seconds, GetParam().seconds);
    EXPECT_EQ(time.text, std::to_string(GetParam().seconds));
}

INSTANTIATE_TEST_SUITE_P(
    TestTimeBox, ReadTestTimeCase,
    ::testing::Values(
        // the range and its edges
        TimeCase{"3", 30}, TimeCase{"4", 30}, TimeCase{"5", 5}, TimeCase{"120", 120}, TimeCase{"999", 999},
        TimeCase{"0", 30}, TimeCase{"-50", 30},
        // no number at the start
        TimeCase{"", 30}, TimeCase{"abc", 30}, TimeCase{"x12", 30}, TimeCase{".", 30},
        // a number followed by other characters keeps the number
        TimeCase{"12a", 12}, TimeCase{"9s", 9}, TimeCase{"50-", 50}, TimeCase{"7.a", 7}, TimeCase{"4a", 30},
        // blanks are skipped, signs and decimal points are read
        TimeCase{" 12", 12}, TimeCase{"1 2", 12}, TimeCase{"+50", 50}, TimeCase{"99.", 99},
        // decimals round to the nearest whole number, halves to the even one
        TimeCase{"7.6", 8}, TimeCase{"5.5", 6}, TimeCase{"6.5", 6}, TimeCase{"4.5", 30}, TimeCase{".5", 30}));

// A time stored as typed needs no word; a corrected one, or a key the full box refused, is told.
TEST(TestTimeNote, SaysWhatWasStoredAndTheRangeOnlyWhenTheTimeWasChanged) {
    EXPECT_EQ(TestTimeNote("120", ReadTestTime("120"), false), "");
    EXPECT_EQ(TestTimeNote("2", ReadTestTime("2"), false), "30 seconds stored: a test lasts 5 to 999 seconds.");
    EXPECT_EQ(TestTimeNote("7.6", ReadTestTime("7.6"), false), "8 seconds stored: a test lasts 5 to 999 seconds.");
    EXPECT_EQ(TestTimeNote("100", ReadTestTime("100"), true), "100 seconds stored: a test lasts 5 to 999 seconds.");
}

TEST(LeadingNumber, StopsWhereTheNumberEnds) {
    EXPECT_DOUBLE_EQ(LeadingNumber("1.2.3"), 1.2);
    EXPECT_DOUBLE_EQ(LeadingNumber("--5"), 0);
    EXPECT_DOUBLE_EQ(LeadingNumber("- 5"), -5);
    EXPECT_DOUBLE_EQ(LeadingNumber("1e3"), 1);  // no exponents
    EXPECT_DOUBLE_EQ(LeadingNumber("\t42x"), 42);
}

}  // namespace
}  // namespace lernova
