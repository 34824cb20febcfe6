/*
 * Exercises how multiple-choice questions are drawn: the order of questions, the arrangement of
 * captions on four buttons, the choice of level and the punctuation of the question line. A test
 * usually adds questions to the shared global tables, sets the current level, calls StartTestRun
 * and then draws repeatedly. Results are checked in the returned question and also in globals such
 * as gsAnswer and gnAnswer, which must agree with it.
 */
#include "testing/core/multichoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "testing_fixture.h"

namespace lernova {
namespace {

class MultipleChoiceTest : public TestingCoreTest {
protected:
    void SetUp() override {
        TestingCoreTest::SetUp();
        AddEmptySubject("Spelling");
        // The returned index is kept because the tests use it to address gSubjects and to add
        // questions.
        geography = AddEmptySubject("Geography");
        gnCurrentSubject = geography;
    }

    // Throws instead of using ASSERT_TRUE, because GoogleTest's fatal assertions only compile in
    // functions returning void. An uncaught exception still fails the test.
    static MultipleChoiceQuestion Next() {
        const std::optional<MultipleChoiceQuestion> question = NextMultipleChoiceQuestion();
        if (!question) throw std::runtime_error("no question");
        return *question;
    }

    int geography = 0;
};

TEST_F(MultipleChoiceTest, ThreeQuestionsComeInCyclesWithoutRepeatingOneAfterAnother) {
    for (int i = 0; i < 3; ++i) AddNamedQuestion(geography, 6);
    gnCurrentLevel = 6;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        SeedRandom(seed);
        StartTestRun();
        std::vector<int32_t> asked;
        for (int i = 0; i < 30; ++i) asked.push_back(Next().index);
        // Each block of three draws must contain all three questions, in any order.
        for (size_t cycle = 0; cycle < asked.size(); cycle += 3) {
            std::set<int32_t> one(asked.begin() + static_cast<long>(cycle),
                                  asked.begin() + static_cast<long>(cycle) + 3);
            EXPECT_EQ(one, (std::set<int32_t>{0, 1, 2}));
        }
        // Covers the seam between cycles as well: 0, 2, 1 followed by 1, 0, 2 passes the block
        // check above but repeats question 1.
        for (size_t i = 1; i < asked.size(); ++i) EXPECT_NE(asked[i], asked[i - 1]) << "question " << i;
    }
}

// With a single question the rule against immediate repeats has to give way, or the second draw
// would find nothing.
TEST_F(MultipleChoiceTest, ALevelWithOneQuestionAsksItEveryTime) {
    AddNamedQuestion(geography, 0);
    gnCurrentLevel = 0;
    StartTestRun();
    for (int i = 0; i < 5; ++i) {
        const MultipleChoiceQuestion q = Next();
        EXPECT_EQ(q.index, 0);
        EXPECT_EQ(gsAnswer, "A0.0");
        EXPECT_EQ(mnLastQuestion, 0);
    }
}

TEST_F(MultipleChoiceTest, TheCaptionsFollowTheDrawnRowOfTheSequence) {
    AddNamedQuestion(geography, 2);
    gnCurrentLevel = 2;
    // All rows get the same ordering, so the outcome does not depend on which one is drawn. Entry
    // 0 stands for the right answer and 1 to 3 for the wrong texts: {2, 0, 3, 1} gives W2, A, W3,
    // W1 and puts the answer on button 1.
    for (auto& row : gnSequence) row = {2, 0, 3, 1};
    StartTestRun();
    const MultipleChoiceQuestion q = Next();
    EXPECT_EQ(q.captions, (std::array<std::string, 4>{"W2-2.0", "A2.0", "W3-2.0", "W1-2.0"}));
    EXPECT_EQ(q.answer, 1);
    EXPECT_EQ(gnAnswer, 1);
}

TEST_F(MultipleChoiceTest, AllOrderingsOccurAndTheAnswerIsEquallyOftenOnEachButton) {
    AddNamedQuestion(geography, 3);
    AddNamedQuestion(geography, 3);
    gnCurrentLevel = 3;
    StartTestRun();
    constexpr int kDraws = 24000;
    std::map<std::array<std::string, 4>, int> orders;
    std::vector<int> onButton(4);
    for (int i = 0; i < kDraws; ++i) {
        const MultipleChoiceQuestion q = Next();
        ASSERT_EQ(q.captions[static_cast<size_t>(q.answer)], gsAnswer);
        ASSERT_EQ(gnAnswer, q.answer);
        // Name the order by the text kinds so both questions count alike.
        std::array<std::string, 4> kinds;
        // Two characters drop the question number: "A3.0" and "A3.1" both become "A3", and
        // "W2-3.1" becomes "W2".
        for (size_t j = 0; j < 4; ++j) kinds[j] = q.captions[j].substr(0, 2);
        ++orders[kinds];
        ++onButton[static_cast<size_t>(q.answer)];
    }
    // Has to come before the sum below, which runs only over orderings that occurred and would
    // miss an absent one.
    ASSERT_EQ(orders.size(), 24u);
    double chiOrders = 0;
    // 24000 draws over 24 orderings give 1000 expected for each. A count of 1100, for example,
    // adds 100 * 100 / 1000 = 10.
    for (const auto& [order, count] : orders) chiOrders += (count - 1000.0) * (count - 1000.0) / 1000.0;
    EXPECT_LT(chiOrders, 49.73);  // 23 degrees of freedom, p = 0.001
    double chiButtons = 0;
    for (int count : onButton) chiButtons += (count - 6000.0) * (count - 6000.0) / 6000.0;
    EXPECT_LT(chiButtons, 16.27);  // 3 degrees of freedom, p = 0.001
}

struct AdjacentCase {
    int32_t level;
    std::vector<int32_t> levelsWithQuestions;
    std::map<int32_t, double> expected;  // chance of each level drawn
};
void PrintTo(const AdjacentCase& c, std::ostream* out) {
    *out << "level " << c.level;
}

class AdjacentLevelsTest : public MultipleChoiceTest, public ::testing::WithParamInterface<AdjacentCase> {};

TEST_P(AdjacentLevelsTest, DrawsTheNeighbouringLevelsWithEqualChance) {
    const AdjacentCase& c = GetParam();
    gSubjects[static_cast<size_t>(geography)].UseAdjacentLevels = true;
    for (int32_t level : c.levelsWithQuestions)
        for (int i = 0; i < 4; ++i) AddNamedQuestion(geography, level);
    gnCurrentLevel = c.level;
    StartTestRun();
    constexpr int kDraws = 30000;
    std::map<int32_t, int> drawn;
    for (int i = 0; i < kDraws; ++i) {
        const MultipleChoiceQuestion q = Next();
        ASSERT_EQ(gsAnswer, "A" + std::to_string(q.level) + "." + std::to_string(q.index));
        ++drawn[q.level];
    }
    std::set<int32_t> levels, expectedLevels;
    // Collected before the next loop, because drawn[level] there inserts a zero entry for a level
    // that was never drawn.
    for (const auto& [level, count] : drawn) levels.insert(level);
    for (const auto& [level, chance] : c.expected) {
        expectedLevels.insert(level);
        // The tolerance is about five standard deviations: for a chance of 1/3 over 30000 draws,
        // one is roughly 0.0027.
        EXPECT_NEAR(drawn[level] / double{kDraws}, chance, 0.015) << "level " << level;
    }
    EXPECT_EQ(levels, expectedLevels);
}

// An empty neighbour passes its share to the current level: at level 5 with nothing at 6, level 5
// gets 1/3 + 1/3 = 2/3. At levels 0 and 12 the neighbour beyond the end is no candidate at all, so
// the two remaining levels get 1/2 each.
INSTANTIATE_TEST_SUITE_P(Levels, AdjacentLevelsTest,
                         ::testing::Values(AdjacentCase{5, {4, 5}, {{4, 1.0 / 3}, {5, 2.0 / 3}}},
                                           AdjacentCase{4, {4, 5}, {{4, 2.0 / 3}, {5, 1.0 / 3}}},
                                           AdjacentCase{
                                               7, {6, 7, 8}, {{6, 1.0 / 3}, {7, 1.0 / 3}, {8, 1.0 / 3}}},
                                           AdjacentCase{0, {0, 1, 2}, {{0, 0.5}, {1, 0.5}}},
                                           AdjacentCase{12, {10, 11, 12}, {{11, 0.5}, {12, 0.5}}}));

TEST_F(MultipleChoiceTest, WithoutTheFlagOnlyTheTestsLevelIsDrawn) {
    // Levels 4 and 6 are filled too, so a draw that strayed to a neighbour would succeed and be
    // noticed.
    for (int level : {4, 5, 6})
        for (int i = 0; i < 3; ++i) AddNamedQuestion(geography, level);
    gnCurrentLevel = 5;
    StartTestRun();
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Next().level, 5);
}

struct LineCase {
    int subject;
    std::string text, line;
};
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << "subject " << c.subject << " \"" << c.text << '"';
}

class QuestionLineTest : public MultipleChoiceTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(QuestionLineTest, SpellingEndsWithAColonOtherSubjectsWithAQuestionMark) {
    const LineCase& c = GetParam();
    const int index = AddNamedQuestion(c.subject, 1);
    // Only the question text is replaced; the answers from AddNamedQuestion stay.
    gSubjectQuestions[static_cast<size_t>(c.subject)].Questions(1, index).Question = c.text;
    gnCurrentSubject = c.subject;
    gnCurrentLevel = 1;
    StartTestRun();
    EXPECT_EQ(Next().line, c.line);
}

// An empty text stays empty for subject 1, without a colon, while subject 2 still gets its
// question mark.
INSTANTIATE_TEST_SUITE_P(Subjects, QuestionLineTest,
                         ::testing::Values(LineCase{1, "A large animal", "A large animal:"},
                                           LineCase{1, "", ""},
                                           LineCase{2, "The capital of France", "The capital of France?"},
                                           LineCase{2, "", "?"}));

TEST_F(MultipleChoiceTest, NothingToShowWhereTheLevelHasNoQuestion) {
    gnCurrentLevel = 0;
    StartTestRun();
    EXPECT_FALSE(NextMultipleChoiceQuestion().has_value());

    gSubjects[static_cast<size_t>(geography)].UseAdjacentLevels = true;
    EXPECT_FALSE(NextMultipleChoiceQuestion().has_value());

    // Questions at the neighbouring level only: drawn when chosen, nothing otherwise.
    AddNamedQuestion(geography, 1);
    // Level 0 is empty and level 1 is not, so both outcomes must turn up within 100 draws. An
    // empty current level does not fall back to its neighbour. The question was added after
    // StartTestRun, and draws have to find it without a new run.
    std::set<bool> shown;
    for (int i = 0; i < 100; ++i) shown.insert(NextMultipleChoiceQuestion().has_value());
    EXPECT_EQ(shown, (std::set<bool>{false, true}));
}

}  // namespace
}  // namespace lernova
