/*
 * Checks that the global store keeps its parallel tables in step while subjects, questions and
 * students are added and deleted, and tests the text helpers beside it. Subjects, question banks,
 * level data and each student's results share one subject index, so a change to one table has to
 * reach the others. The fixture refills these globals before each test with values derived from
 * their position, which makes an entry in the wrong slot visible. `gnSubjectCount` and
 * `gnMaxQuestion` hold last indexes, so the tables are one larger.
 */
#include <gtest/gtest.h>

#include "store/store.h"

namespace lernova {
namespace {

// A small store: `subjects` subjects with distinct questions in every slot, two students.
class StoreShape : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        // This comes before the subjects are added, because the fill below writes indexes 0 to 2
        // at each level and the new banks must already have room for them.
        gnMaxQuestion = 2;
        for (int s = 0; s < 4; ++s) {
            // An index of -1 stands for no subjects, so the first round starts there and the
            // fourth goes from 2 to 3.
            gnSubjectCount = s - 1;  // AddSubject grows it
            AddSubject("Subject " + std::to_string(s));
        }
        for (int s = 0; s <= gnSubjectCount; ++s) {
            auto& table = gSubjectQuestions[s].Questions;
            for (int level = 0; level < kLevelCount; ++level)
                for (int index = 0; index <= gnMaxQuestion; ++index)
                    table(level, index) = Mark(s, level, index);
            gSubjectLevels[s].LastQuestion.fill(gnMaxQuestion);
            gSubjectLevels[s].Duration = 100 + s;
            gSubjects[s].UseAdjacentLevels = s % 2 == 1;
        }
        for (int k = 0; k < 2; ++k) {
            // Students come after the subjects, since the next loop writes `Results[s]` directly
            // and needs an entry for each of the four.
            AddStudent();
            for (int s = 0; s <= gnSubjectCount; ++s)
                gStudents[k].Results[s].LastScore[0] = static_cast<int16_t>(10 * k + s);
        }
    }
    // Builds five texts that carry their own coordinates: Mark(3, 12, 2) has the question
    // "q3/12/2", so no two slots compare equal.
    static Question Mark(int s, int level, int index) {
        const std::string tag = std::to_string(s) + "/" + std::to_string(level) + "/" + std::to_string(index);
        return Question{"q" + tag, "a" + tag, "w1" + tag, "w2" + tag, "w3" + tag};
    }
    // Compares the sizes of the parallel tables with the last indexes; with `gnSubjectCount` at 3,
    // each must hold 4 entries.
    void ExpectShapeConsistent() const {
        const auto n = static_cast<size_t>(gnSubjectCount + 1);
        ASSERT_EQ(gSubjects.size(), n);
        ASSERT_EQ(gSubjectQuestions.size(), n);
        ASSERT_EQ(gSubjectLevels.size(), n);
        for (const auto& bank : gSubjectQuestions) EXPECT_EQ(bank.Questions.IndexCount(), gnMaxQuestion + 1);
        for (const auto& student : gStudents) EXPECT_EQ(student.Results.size(), n);
    }
};

TEST_F(StoreShape, AddedSubjectStartsWithOneBlankQuestionAtLevelKAndZeroScores) {
    gStudents[0].Results[1].HighScore[5] = 7;
    const int s = AddSubject("Reading");
    ExpectShapeConsistent();
    EXPECT_EQ(s, 4);
    EXPECT_EQ(gSubjects[s], (Subject{"Reading", false}));
    EXPECT_EQ(gSubjectLevels[s].LastQuestion[0], 0);
    // Only level 0 has a question; -1 marks a level without one, although its slots exist in the
    // bank.
    for (int level = 1; level < kLevelCount; ++level) EXPECT_EQ(gSubjectLevels[s].LastQuestion[level], -1);
    EXPECT_EQ(gSubjectLevels[s].Duration, 30);
    const QuestionTable& table = gSubjectQuestions[s].Questions;
    for (size_t slot = 0; slot < table.SlotCount(); ++slot) EXPECT_EQ(table.Slot(slot), Question{});
    for (const auto& student : gStudents) EXPECT_EQ(student.Results[s], StudentResult{});  // 26 zeros
    EXPECT_EQ(gStudents[0].Results[1].HighScore[5], 7);
}

TEST_F(StoreShape, DeletingAMiddleSubjectMovesEveryTableDownTogether) {
    // Old subjects 2 and 3 must land at 1 and 2 in each table. Their marks prove it: duration 100
    // + 2 is now at index 1, and student 1's score 10 + 3 at index 2.
    DeleteSubject(1);
    ExpectShapeConsistent();
    ASSERT_EQ(gnSubjectCount, 2);
    EXPECT_EQ(gSubjects[1].Name, "Subject 2");
    EXPECT_EQ(gSubjects[2].Name, "Subject 3");
    EXPECT_FALSE(gSubjects[1].UseAdjacentLevels);
    EXPECT_TRUE(gSubjects[2].UseAdjacentLevels);
    EXPECT_EQ(gSubjectLevels[1].Duration, 102);
    EXPECT_EQ(gSubjectQuestions[2].Questions(12, 2), Mark(3, 12, 2));
    EXPECT_EQ(gStudents[1].Results[1].LastScore[0], 12);
    EXPECT_EQ(gStudents[1].Results[2].LastScore[0], 13);
}

TEST_F(StoreShape, DeletingTheLastSubjectOnlyShrinks) {
    DeleteSubject(3);
    ExpectShapeConsistent();
    EXPECT_EQ(gnSubjectCount, 2);
    for (int s = 0; s <= 2; ++s) {
        EXPECT_EQ(gSubjects[s].Name, "Subject " + std::to_string(s));
        EXPECT_EQ(gSubjectQuestions[s].Questions(7, 1), Mark(s, 7, 1));
        EXPECT_EQ(gStudents[1].Results[s].LastScore[0], 10 + s);
    }
}

TEST_F(StoreShape, AddingAQuestionBeyondTheLastIndexGrowsEveryBank) {
    // Level 5 already ends at index 2, the bank limit, so the new index 3 raises the limit for all
    // subjects. Only subject 2's own last index moves.
    const int n = AddQuestion(2, 5);
    ExpectShapeConsistent();
    EXPECT_EQ(n, 3);
    EXPECT_EQ(gnMaxQuestion, 3);
    EXPECT_EQ(gSubjectLevels[2].LastQuestion[5], 3);
    EXPECT_EQ(gSubjectLevels[1].LastQuestion[5], 2);
    EXPECT_EQ(gSubjectQuestions[2].Questions(5, 3), Question{});
    for (int s = 0; s <= gnSubjectCount; ++s)
        for (int level = 0; level < kLevelCount; ++level)
            for (int index = 0; index <= 2; ++index)
                ASSERT_EQ(gSubjectQuestions[s].Questions(level, index), Mark(s, level, index));
}

TEST_F(StoreShape, AddingAQuestionWithinTheBoundsLeavesTheBanksAlone) {
    // Lowering the last index leaves the old text in slot 1, so this also proves that AddQuestion
    // blanks the slot it hands out.
    gSubjectLevels[1].LastQuestion[4] = 0;
    EXPECT_EQ(AddQuestion(1, 4), 1);
    EXPECT_EQ(gnMaxQuestion, 2);
    EXPECT_EQ(gSubjectQuestions[1].Questions(4, 1), Question{});
    EXPECT_EQ(gSubjectQuestions[1].Questions(4, 0), Mark(1, 4, 0));
}

TEST_F(StoreShape, DeletingAQuestionMovesTheLaterOnesDown) {
    DeleteQuestion(1, 3, 0);
    EXPECT_EQ(gSubjectLevels[1].LastQuestion[3], 1);
    EXPECT_EQ(gSubjectQuestions[1].Questions(3, 0), Mark(1, 3, 1));
    EXPECT_EQ(gSubjectQuestions[1].Questions(3, 1), Mark(1, 3, 2));
    EXPECT_EQ(gSubjectQuestions[1].Questions(4, 0), Mark(1, 4, 0));

    // Removing a level's only question takes its last index from 0 to -1.
    gSubjectLevels[1].LastQuestion[6] = 0;
    DeleteQuestion(1, 6, 0);
    EXPECT_EQ(gSubjectLevels[1].LastQuestion[6], -1);
}

TEST_F(StoreShape, StudentsAreAddedAtTheEndAndDeletedInPlace) {
    const int k = AddStudent();
    EXPECT_EQ(k, 2);
    EXPECT_EQ(gStudents[2].Name, "");
    EXPECT_EQ(gStudents[2].Level, 0);
    EXPECT_FALSE(gStudents[2].IsCurrent);
    EXPECT_EQ(gStudents[2].Results, std::vector<StudentResult>(4));
    gStudents[2].Name = "C";
    DeleteStudent(0);
    ASSERT_EQ(gStudents.size(), 2u);
    // The score 10 belonged to student 1, who has moved into place 0.
    EXPECT_EQ(gStudents[0].Results[0].LastScore[0], 10);
    EXPECT_EQ(gStudents[1].Name, "C");
}

// `count` is in characters, not bytes: the UTF-8 case with count 2 keeps three bytes, a two-byte
// letter and "t".
struct TextCase {
    const char* input;
    size_t count;
    const char* first;
};
class FirstCharsCases : public ::testing::TestWithParam<TextCase> {};
TEST_P(FirstCharsCases, CutsAtACharacterBoundary) {
    EXPECT_EQ(FirstChars(GetParam().input, GetParam().count), GetParam().first);
}
INSTANTIATE_TEST_SUITE_P(Store, FirstCharsCases,
                         ::testing::Values(TextCase{"abcdefghijklmnopqrstuvwxyz", 20, "abcdefghijklmnopqrst"},
                                           TextCase{"short", 20, "short"}, TextCase{"", 3, ""},
                                           TextCase{"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},
                                           TextCase{"\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC"}));

TEST(StoreText, TrimmedRemovesOnlyOuterBlanksAndLevelCaptionShowsK) {
    EXPECT_EQ(Trimmed("  Ann  Lee "), "Ann  Lee");
    EXPECT_EQ(Trimmed("   "), "");
    EXPECT_EQ(LevelCaption(0), "K");
    EXPECT_EQ(LevelCaption(12), "12");
}

}  // namespace
}  // namespace lernova
