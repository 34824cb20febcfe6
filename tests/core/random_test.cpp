/*
 * Checks random draws for even spread, repeats, dependence on seed and time, and behaviour at the
 * edges of a range. Seed and clock are state shared through free functions, so the fixture seeds
 * before each test and takes the test's clock away afterwards. Each test installs its clock before
 * drawing; with a frozen one, differences between draws can come only from the generator's own
 * state.
 */
#include "testing/core/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace lernova {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { SeedRandom(7); }
    void TearDown() override { SetRandomClock({}); }

    static void FreezeClock(uint64_t at) {
        SetRandomClock([at] { return at; });
    }

    // Pearson's statistic for counts that should be equal.
    static double ChiSquare(const std::vector<int>& counts, int draws) {
        const double expected = static_cast<double>(draws) / static_cast<double>(counts.size());
        double sum = 0;
        // With 100000 draws over 10 values, 10000 of each are expected, and a count of 10100 adds
        // 100 * 100 / 10000 = 1.
        for (int count : counts) sum += (count - expected) * (count - expected) / expected;
        return sum;
    }
};

TEST_F(RandomTest, GetRandomIsUniformOverTheWholeRangeWithFrozenAndMovingClocks) {
    uint64_t tick = 0;
    for (bool frozen : {true, false}) {
        SCOPED_TRACE(frozen ? "frozen clock" : "moving clock");
        if (frozen) {
            FreezeClock(123456);
        } else {
            // The clock holds tick by reference, so it must not be read after the test body
            // returns; TearDown replaces it.
            SetRandomClock([&tick] { return tick++ / 3; });  // a few draws share each tick
        }
        constexpr int kDraws = 100000;
        std::vector<int> counts(10);
        for (int i = 0; i < kDraws; ++i) {
            // Starts outside the range, so a call that leaves n unwritten fails the check below.
            int32_t n = -1;
            GetRandom(5, 14, n);
            ASSERT_GE(n, 5);
            ASSERT_LE(n, 14);
            ++counts[static_cast<size_t>(n - 5)];
        }
        EXPECT_LT(ChiSquare(counts, kDraws), 27.88);  // 9 degrees of freedom, p = 0.001
    }
}

TEST_F(RandomTest, DrawsWithinOneClockTickDoNotRepeat) {
    FreezeClock(86399);
    std::set<int32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        int32_t n = 0;
        GetRandom(0, 999999999, n);
        seen.insert(n);
    }
    // 24-bit draws: a chance collision or two is possible, a repeating state is not.
    EXPECT_GE(seen.size(), 995u);
}

TEST_F(RandomTest, TheSeedAndTheTimeBothDecideTheDraws) {
    const auto draws = [](uint64_t seed, uint64_t time) {
        SeedRandom(seed);
        SetRandomClock([time] { return time; });
        std::vector<int32_t> out(20);
        for (int32_t& n : out) GetRandom(0, 1000000, n);
        return out;
    };
    // Equal inputs must give equal runs, or the two inequalities below would prove nothing.
    EXPECT_EQ(draws(1, 500), draws(1, 500));
    EXPECT_NE(draws(1, 500), draws(2, 500));
    EXPECT_NE(draws(1, 500), draws(1, 501));
}

TEST_F(RandomTest, RangeEdges) {
    FreezeClock(1);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        int32_t n = 0;
        GetRandom(-3, 3, n);
        seen.insert(n);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{-3, -2, -1, 0, 1, 2, 3}));

    int32_t n = 0;
    GetRandom(4, 4, n);
    EXPECT_EQ(n, 4);
    GetRandom(9, 2, n);  // an empty range gives its low end
    EXPECT_EQ(n, 9);
    // The full range has 2^32 values, so a width computed in 32 bits would wrap to 0. Every
    // int32_t is a valid result, hence no check on n.
    for (int i = 0; i < 1000; ++i) {
        GetRandom(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), n);
        float r = Rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
    EXPECT_EQ(DrawBelow(0), 0);
    EXPECT_EQ(DrawBelow(1), 0);
}

}  // namespace
}  // namespace lernova
