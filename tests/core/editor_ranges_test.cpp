/*
 * Checks the choosing of number ranges for arithmetic questions, where a low and a high bound form
 * a pair and each operation of a level has two pairs. A sequence sets the four bounds, then makes
 * its choices one after another, so a later step sees what an earlier one stored. Alongside the
 * store the test keeps its own copy of the four tables and compares them whole after each step,
 * which also catches a write to a wrong level or operation. Further tests look for the first range
 * the data file would refuse and for indexes outside the tables.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "editor/core/ranges.h"
#include "store/data_files.h"

namespace lernova {
namespace {

// One choice and what it must give.
struct Step {
    RangeBound bound;
    int32_t value;
    RangeChoice outcome;
};

// Pairs as low1, high1, low2, high2.
using Pairs = std::array<int32_t, 4>;

// Steps run in order and build on each other; after holds the four bounds once the last step is
// done.
struct Sequence {
    const char* name;
    int op;
    Pairs before;
    std::vector<Step> steps;
    Pairs after;
};

// Every sequence runs at level 7 of an otherwise default store.
constexpr int kLevel = 7;

class RangeSequence : public ::testing::TestWithParam<Sequence> {
protected:
    void SetUp() override {
        ResetStore();
        BuildDefaultTests();
    }
    void TearDown() override { ResetStore(); }
};

TEST_P(RangeSequence, StoresOnlyWhatKeepsThePairOrdered) {
    const Sequence& s = GetParam();
    // The index is cast to RangeBound, so the enumerators must stand in the order of Pairs: Low1,
    // High1, Low2, High2. The values are written straight into the tables, past the checks of
    // ChooseRangeBound.
    for (size_t bound = 0; bound < 4; ++bound)
        RangeTableOf(static_cast<RangeBound>(bound))[kLevel][static_cast<size_t>(s.op)] = s.before[bound];
    // The copies are taken after the starting values are written, so that store and expectation
    // begin equal.
    RangeTable low1 = gnLow1, high1 = gnHigh1, low2 = gnLow2, high2 = gnHigh2;
    const std::array<RangeTable*, 4> expected{&low1, &high1, &low2, &high2};

    for (size_t i = 0; i < s.steps.size(); ++i) {
        const Step& step = s.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(ChooseRangeBound(kLevel, s.op, step.bound, step.value), step.outcome);
        // The expected tables follow the outcome written in the sequence, not the one returned, so
        // a wrong outcome cannot hide a wrong write.
        if (step.outcome == RangeChoice::Stored)
            (*expected[static_cast<size_t>(step.bound)])[kLevel][static_cast<size_t>(s.op)] = step.value;
        // Nothing but the chosen bound changes, and only when it is stored.
        EXPECT_EQ(gnLow1, low1);
        EXPECT_EQ(gnHigh1, high1);
        EXPECT_EQ(gnLow2, low2);
        EXPECT_EQ(gnHigh2, high2);
        EXPECT_EQ(StoredRangeBound(kLevel, s.op, step.bound),
                  (*expected[static_cast<size_t>(step.bound)])[kLevel][static_cast<size_t>(s.op)]);
        // An empty text means no complaint: after each step, stored or refused, the whole set of
        // tests must still pass the check.
        EXPECT_EQ(CheckTests(StoredTests()), "");
    }
    for (size_t bound = 0; bound < 4; ++bound)
        EXPECT_EQ(StoredRangeBound(kLevel, s.op, static_cast<RangeBound>(bound)), s.after[bound]);
}

using B = RangeBound;
using C = RangeChoice;

// In EqualEndsAreOrdered, a low of 9 under a high of 9 is stored, then a high of 8 is refused
// because it lies below that new low. In RaisingTheHighFirst, 20 is refused while the high is 5
// and stored once the high is 25. The values -1 and 31 would keep their pairs ordered, so
// NotOffered comes from the list of numbers, which reaches 30 and for operation 3 starts at 1.
INSTANTIATE_TEST_SUITE_P(
    Choices, RangeSequence,
    ::testing::Values(
        Sequence{"LowAboveItsHigh", 0, {6, 12, 6, 12}, {{B::Low2, 20, C::LowAboveHigh}}, {6, 12, 6, 12}},
        Sequence{"HighBelowItsLowTwice",
                 2,
                 {5, 10, 5, 10},
                 {{B::High1, 3, C::HighBelowLow}, {B::High1, 4, C::HighBelowLow}},
                 {5, 10, 5, 10}},
        Sequence{"EqualEndsAreOrdered",
                 1,
                 {3, 9, 0, 4},
                 {{B::Low1, 9, C::Stored}, {B::High2, 0, C::Stored}, {B::High1, 8, C::HighBelowLow}},
                 {9, 9, 0, 0}},
        Sequence{"RaisingTheHighFirst",
                 0,
                 {1, 5, 1, 5},
                 {{B::Low1, 20, C::LowAboveHigh}, {B::High1, 25, C::Stored}, {B::Low1, 20, C::Stored}},
                 {20, 25, 1, 5}},
        Sequence{"TheSecondRangeIsItsOwnPair",
                 1,
                 {15, 30, 15, 30},
                 {{B::Low2, 0, C::Stored}, {B::High2, 3, C::Stored}, {B::High1, 3, C::HighBelowLow}},
                 {15, 30, 0, 3}},
        Sequence{"NumbersTheListsDoNotHold",
                 0,
                 {2, 8, 2, 8},
                 {{B::Low1, -1, C::NotOffered}, {B::High2, 31, C::NotOffered}, {B::High1, 30, C::Stored}},
                 {2, 30, 2, 8}},
        Sequence{"DivisionStartsAt1",
                 3,
                 {1, 3, 1, 3},
                 {{B::Low1, 0, C::NotOffered}, {B::High1, 1, C::Stored}, {B::Low2, 1, C::Stored}},
                 {1, 1, 1, 3}}),
    [](const ::testing::TestParamInfo<Sequence>& param) { return std::string(param.param.name); });

class RangeSpots : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        BuildDefaultTests();
    }
    void TearDown() override { ResetStore(); }
};

TEST_F(RangeSpots, FindsTheFirstRangeTheFileWouldRefuse) {
    EXPECT_EQ(FirstRefusedRange(), std::nullopt);
    // The pair stays ordered with a low of 0, so it is the lower limit of division that makes it
    // refused.
    gnLow2[9][3] = 0;  // division holds no 0
    EXPECT_EQ(FirstRefusedRange(), (RangeSpot{9, 3}));
    // A low of 5 over a high of 4 breaks the order at level 3. The search must now report this
    // spot before the one at level 9, although it was damaged later.
    gnLow1[3][2] = 5;
    gnHigh1[3][2] = 4;
    EXPECT_EQ(FirstRefusedRange(), (RangeSpot{3, 2}));
    // Equal ends are in order again, so the search passes level 3 and comes back to the spot at
    // level 9.
    gnHigh1[3][2] = 5;
    EXPECT_EQ(FirstRefusedRange(), (RangeSpot{9, 3}));
    gnLow2[9][3] = 1;
    EXPECT_EQ(FirstRefusedRange(), std::nullopt);
}

TEST_F(RangeSpots, OnlyLevelsAndOperationsOfTheTables) {
    // Levels run from 0 to 12 and operations from 0 to 3. These calls use the first index past
    // each end and the one before the start, and must throw instead of returning a RangeChoice.
    EXPECT_THROW(ChooseRangeBound(13, 0, RangeBound::Low1, 1), std::out_of_range);
    EXPECT_THROW(ChooseRangeBound(0, 4, RangeBound::Low1, 1), std::out_of_range);
    EXPECT_THROW(StoredRangeBound(-1, 0, RangeBound::High2), std::out_of_range);
}

}  // namespace
}  // namespace lernova
