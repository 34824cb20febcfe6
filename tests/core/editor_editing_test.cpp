/*
 * Exercises the test editor's core by calling its functions and reading back what they return or
 * leave in the store. The name, operation and question helpers are checked on values passed in,
 * with no store set up. The revert tests work on the global tables instead: their fixture rebuilds
 * the defaults, a test damages them, calls a revert and compares with copies taken beforehand.
 * Because those tables are shared by the whole process, the fixture resets them before and after
 * each of its tests.
 */
#include <gtest/gtest.h>

#include "editor/core/editing.h"

namespace lernova {
namespace {

TEST(SubjectName, KeepsTheFirst20CharactersUntrimmed) {
    EXPECT_EQ(SubjectNameFrom("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "ABCDEFGHIJKLMNOPQRST");
    // Blanks at both ends count towards the length and are kept; whether a name is blank is asked
    // of IsBlankName instead.
    EXPECT_EQ(SubjectNameFrom("  Short  "), "  Short  ");
    // Characters, not bytes: twenty two-byte letters stay whole.
    std::string umlauts;
    // The two bytes are one letter in UTF-8, so 25 of them make 50 bytes, and the 20 characters
    // kept below are the first 40 bytes. A cut at 20 bytes would keep ten letters.
    for (int i = 0; i < 25; ++i) umlauts += "\xC3\xBC";
    EXPECT_EQ(SubjectNameFrom(umlauts), umlauts.substr(0, 40));
}

TEST(SubjectName, BlanksOnlyAreNoName) {
    // C2 A0 is the UTF-8 no-break space, which counts as blank alone or among ordinary blanks.
    for (const char* none : {"", " ", "   ", " \t ", "\r\n", "\xC2\xA0", " \xC2\xA0 "})
        EXPECT_TRUE(IsBlankName(none)) << none;
    // C2 A1 shares its first byte with the no-break space, and a lone C2 is a character cut short.
    // Both must count as text, so the test for blanks has to look at the byte pair.
    for (const char* some : {"a", "  Art ", "\xC2\xA1", "\xC2", "_"}) EXPECT_FALSE(IsBlankName(some)) << some;
}

// One switch of a symbol: the string before it, the symbol, the direction and the string expected
// after it.
struct OperationEdit {
    const char* before;
    const char* symbol;
    bool on;
    const char* after;
};

class OperationEditCase : public ::testing::TestWithParam<OperationEdit> {};

TEST_P(OperationEditCase, EditsTheOperationString) {
    const OperationEdit& edit = GetParam();
    const std::string after =
        edit.on ? SwitchOperationOn(edit.before, edit.symbol) : SwitchOperationOff(edit.before, edit.symbol);
    EXPECT_EQ(after, edit.after);
    // The string left behind must agree with the direction asked for, also when nothing had to
    // change, as for "-" switched off in "+x".
    EXPECT_EQ(IsOperationOn(after, edit.symbol), edit.on);
}

INSTANTIATE_TEST_SUITE_P(Operations, OperationEditCase,
                         ::testing::Values(OperationEdit{"+", "-", true, "+-"},       // appended
                                           OperationEdit{"+-", "+", false, "-"},      // first removed
                                           OperationEdit{"+-x/", "x", false, "+-/"},  // middle removed
                                           OperationEdit{"x/", "/", false, "x"},      // last removed
                                           OperationEdit{"+", "+", false, ""},        // the only one
                                           OperationEdit{"", "/", true, "/"},
                                           OperationEdit{"+-", "-", true, "+-"},     // never twice
                                           OperationEdit{"+x", "-", false, "+x"}));  // absent: unchanged

// A plain substring search finds the empty string in every string, so the empty symbol needs its
// own answer.
TEST(Operations, AnEmptySymbolIsNeverOn) {
    EXPECT_FALSE(IsOperationOn("+-x/", ""));
    EXPECT_EQ(SwitchOperationOff("+-", ""), "+-");
}

TEST(QuestionRowsOf, OrdersByLevelThenIndex) {
    SubjectLevels levels;
    // LastQuestion holds the highest index of a level, not a count: -1 means no questions, 0 one,
    // 2 three. Level 7 therefore gives the rows {7, 0} to {7, 2}.
    levels.LastQuestion.fill(-1);
    levels.LastQuestion[0] = 1;  // two questions at K
    levels.LastQuestion[3] = 0;
    levels.LastQuestion[7] = 2;
    const std::vector<QuestionRow> expected{{0, 0}, {0, 1}, {3, 0}, {7, 0}, {7, 1}, {7, 2}};
    EXPECT_EQ(QuestionRows(levels), expected);

    levels.LastQuestion.fill(-1);
    EXPECT_TRUE(QuestionRows(levels).empty());
}

TEST(QuestionFieldOf, NumbersTheFiveTextsInGridOrder) {
    Question question{"q", "a", "w1", "w2", "w3"};
    EXPECT_EQ(QuestionField(question, 1), "q");
    EXPECT_EQ(QuestionField(question, 2), "a");
    EXPECT_EQ(QuestionField(question, 3), "w1");
    EXPECT_EQ(QuestionField(question, 4), "w2");
    // QuestionField hands out a reference, so assigning to it changes the question itself. Fields
    // count from 1, which makes 0 and 6 the nearest numbers that must throw.
    QuestionField(question, 5) = "changed";
    EXPECT_EQ(question.Wrong3, "changed");
    EXPECT_THROW(QuestionField(question, 0), std::out_of_range);
    EXPECT_THROW(QuestionField(question, 6), std::out_of_range);
}

class Reverts : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        BuildDefaultTests();
    }
    void TearDown() override { ResetStore(); }
};

TEST_F(Reverts, OneSubjectGetsItsBuiltInQuestionsBackAndNoOtherChanges) {
    // These are copies, not references; the edits below would otherwise change the expected values
    // too.
    const auto builtInGeography = gSubjectQuestions[2];
    const auto builtInLevels = gSubjectLevels[2];

    gSubjectQuestions[2].Questions(3, 0).Answer = "edited";
    // Adding at level 4 and deleting at level 7 shift the question counts, so the revert has to
    // restore the counts as well as the texts.
    AddQuestion(2, 4);
    DeleteQuestion(2, 7, 1);
    gSubjectLevels[2].Duration = 77;
    gSubjects[2].UseAdjacentLevels = false;
    gSubjectQuestions[3].Questions(0, 0).Answer = "history edit";
    const auto historyBefore = gSubjectQuestions[3];

    ASSERT_TRUE(RevertSubjectToDefault(2));
    // This one comparison covers the question counts and the duration of 77. It comes before the
    // loop, which takes its limits from the built-in counts and so compares the questions in use.
    EXPECT_EQ(gSubjectLevels[2], builtInLevels);
    for (int level = 0; level < kLevelCount; ++level)
        for (int index = 0; index <= builtInLevels.LastQuestion[static_cast<size_t>(level)]; ++index)
            EXPECT_EQ(gSubjectQuestions[2].Questions(level, index), builtInGeography.Questions(level, index));
    EXPECT_TRUE(gSubjects[2].UseAdjacentLevels);
    EXPECT_EQ(gSubjectQuestions[3], historyBefore);
}

TEST_F(Reverts, OnlyBuiltInMultipleChoiceSubjectsRevertOneByOne) {
    const int added = AddSubject("Added");
    // The changed duration shows that a refused revert leaves edits alone: the tables must still
    // hold 99 afterwards.
    gSubjectLevels[0].Duration = 99;
    const auto levelsBefore = gSubjectLevels;
    EXPECT_FALSE(RevertSubjectToDefault(0));
    EXPECT_FALSE(RevertSubjectToDefault(added));
    EXPECT_EQ(gSubjectLevels, levelsBefore);
    EXPECT_FALSE(gSubjects[static_cast<size_t>(added)].UseAdjacentLevels);
}

TEST_F(Reverts, EverythingKeepsTheBuiltInScoresAndDropsTheAddedOnes) {
    // The defaults fill subjects 0 to 5, so the two added ones become 6 and 7, and Results[6]
    // below belongs to the first of them.
    AddSubject("Added one");
    AddSubject("Added two");
    AddStudent();
    AddStudent();
    gStudents[0].Results[1].HighScore[3] = 12;   // Spelling
    gStudents[0].Results[6].LastScore[0] = 5;    // an added subject
    gStudents[1].Results[5].LastScore[12] = -4;  // Science
    // Cutting the table to three entries also throws away the -4 just stored at 5. After the
    // revert that entry must exist again, with an empty result.
    gStudents[1].Results.resize(3);              // a short table, as a replaced tests file can leave it
    gnMaxQuestion = 20;

    RevertAllToDefault();

    // gnSubjectCount is the highest subject index, one less than the size of gSubjects: 5 for six
    // subjects.
    EXPECT_EQ(gnSubjectCount, 5);
    EXPECT_EQ(gnMaxQuestion, 11);
    ASSERT_EQ(gSubjects.size(), 6u);
    EXPECT_EQ(gSubjects[5].Name, "Science");
    for (const Student& student : gStudents) EXPECT_EQ(student.Results.size(), 6u);
    EXPECT_EQ(gStudents[0].Results[1].HighScore[3], 12);
    EXPECT_EQ(gStudents[1].Results[5], StudentResult{});
    EXPECT_EQ(gStudents[1].Results[1], StudentResult{});
}

}  // namespace
}  // namespace lernova
