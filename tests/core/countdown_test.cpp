#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "testing/core/judging.h"
#include "testing_fixture.h"

namespace lernova {
namespace {

// The main window's tick and Stop button, reduced to their calls into the core; `pending`
// stands for the events the tick lets run.
struct Window {
    std::function<void()> pending;
    std::vector<int32_t> shownTimes;
    int ends = 0;
    std::string line;
    bool coolDownTimer = false;

    void Timer1_Timer() {
        if (gbCoolDown) {
            gbCoolDown = false;
            coolDownTimer = false;
            return;
        }
        shownTimes.push_back(CountDownOneSecond());
        if (pending) std::exchange(pending, nullptr)();
        if (!TestEndsNow()) return;
        ++ends;
        const TestOutcome outcome = StoreTestResult(gTally.Score());
        if (outcome.timeRanOut) {
            gbCoolDown = true;
            coolDownTimer = true;
        }
        line = outcome.line;
    }
    void cmdStop_Click() {
        if (RequestStop()) Timer1_Timer();
    }
};

class CountdownTest : public TestingCoreTest {
protected:
    void SetUp() override {
        TestingCoreTest::SetUp();
        AddEmptySubject("Geography");
        gnCurrentSubject = 1;
        gnCurrentLevel = 2;
    }
    static int16_t LastScore() { return gStudents[0].Results[1].LastScore[2]; }
    Window window;
};

TEST_F(CountdownTest, AThirtySecondTestEndsOnItsThirtiethTickAndPauses) {
    gnDuration = 30;
    StartTestRun();
    EXPECT_EQ(gnSecondsLeft, 30);
    for (int tick = 1; tick < 30; ++tick) window.Timer1_Timer();
    EXPECT_EQ(window.shownTimes.front(), 29);
    EXPECT_EQ(window.ends, 0);
    window.Timer1_Timer();
    EXPECT_EQ(window.ends, 1);
    EXPECT_EQ(window.line, "Test Completed");
    EXPECT_TRUE(window.coolDownTimer);
    window.Timer1_Timer();  // the pause's one tick
    EXPECT_FALSE(gbCoolDown);
    EXPECT_EQ(window.ends, 1);
}

TEST_F(CountdownTest, StopWithTenSecondsLeftEndsAtOnceWithoutPause) {
    gnDuration = 10;
    StartTestRun();
    CountAnswer(true);
    window.cmdStop_Click();
    EXPECT_EQ(window.shownTimes, std::vector<int32_t>{9});
    EXPECT_EQ(window.ends, 1);
    EXPECT_EQ(window.line, "***** HIGH SCORE ***** Congratulations!");
    EXPECT_FALSE(window.coolDownTimer);
    EXPECT_EQ(LastScore(), 1);
}

TEST_F(CountdownTest, StopWithOneSecondLeftCountsAsCompleted) {
    gnDuration = 1;
    StartTestRun();
    window.cmdStop_Click();
    EXPECT_EQ(window.shownTimes, std::vector<int32_t>{0});
    EXPECT_EQ(window.line, "Test Completed");
    EXPECT_TRUE(window.coolDownTimer);
}

// A Stop handled while a tick lets events run ends the test; the tick it interrupted must
// neither store again nor replace the result line.
TEST_F(CountdownTest, AStopInsideATickEndsTheTestOnce) {
    for (int32_t secondsLeft : {10, 2, 1}) {
        SCOPED_TRACE(secondsLeft);
        window = Window{};
        gStudents[0].Results[1] = StudentResult{};
        gnDuration = secondsLeft;
        StartTestRun();
        CountAnswer(true);
        CountAnswer(true);
        window.pending = [this] {
            window.cmdStop_Click();
            CountAnswer(false);  // an answer handled after the end must not reach the store
        };
        window.Timer1_Timer();
        EXPECT_EQ(window.ends, 1);
        EXPECT_EQ(LastScore(), 2);
        EXPECT_EQ(window.line, "***** HIGH SCORE ***** Congratulations!");
        EXPECT_GE(gnSecondsLeft, 0);  // the clock never shows a negative count
        EXPECT_EQ(window.coolDownTimer, gnSecondsLeft == 0);
        gbCoolDown = false;
    }
}

TEST_F(CountdownTest, AStopAfterTheEndDoesNothing) {
    gnDuration = 1;
    StartTestRun();
    window.Timer1_Timer();
    ASSERT_EQ(window.ends, 1);
    ASSERT_TRUE(gbCoolDown);
    window.cmdStop_Click();  // a late click must not cut the pause short
    EXPECT_TRUE(gbCoolDown);
    EXPECT_EQ(window.ends, 1);
    EXPECT_EQ(window.shownTimes.size(), 1u);
}

TEST_F(CountdownTest, StartingATestResetsTheCountsAndTheClock) {
    gnDuration = 10;
    StartTestRun();
    CountAnswer(false);
    window.cmdStop_Click();
    ASSERT_TRUE(gbStopTest);

    gnDuration = 45;
    StartTestRun();
    EXPECT_EQ(gTally.right, 0);
    EXPECT_EQ(gTally.wrong, 0);
    EXPECT_EQ(gnSecondsLeft, 45);
    EXPECT_FALSE(gbStopTest);
    window.Timer1_Timer();
    EXPECT_EQ(window.ends, 1);  // still the first test's end only
    EXPECT_EQ(gnSecondsLeft, 44);
}

TEST_F(CountdownTest, ArithmeticTakesTheLevelsSwitchesAtTheStart) {
    gnCurrentSubject = 0;
    gbSwitch[2] = {true, false};
    StartTestRun();
    EXPECT_TRUE(gbSwitchNumbers);
    EXPECT_FALSE(gbAlternateBlank);
    gbSwitch[2] = {false, true};
    StartTestRun();
    EXPECT_FALSE(gbSwitchNumbers);
    EXPECT_TRUE(gbAlternateBlank);
}

}  // namespace
}  // namespace lernova
