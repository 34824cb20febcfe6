#include <gtest/gtest.h>

#include "testing/core/answer_keys.h"

namespace lernova {
namespace {

using namespace std::chrono_literals;

TEST(AnswerKeys, EnterJudgesOnlyAQuestionShownForAMoment) {
    std::chrono::steady_clock::time_point now{};
    AnswerKeys keys([&now] { return now; });
    now += 10s;
    keys.QuestionShown();
    EXPECT_FALSE(keys.EnterJudges(false));  // the second press of a double Enter
    now += 249ms;
    EXPECT_FALSE(keys.EnterJudges(false));
    now += 1ms;
    EXPECT_TRUE(keys.EnterJudges(false));
    EXPECT_FALSE(keys.EnterJudges(true));  // held down: never, however long the question is up
    now += 1h;
    EXPECT_FALSE(keys.EnterJudges(true));

    keys.QuestionShown();  // the next question starts the moment again
    EXPECT_FALSE(keys.EnterJudges(false));
}

}  // namespace
}  // namespace lernova
