// The questions before something is removed for good name what goes.
#include <gtest/gtest.h>

#include "editor/core/confirmations.h"
#include "profiles/core/confirmations.h"
#include "store/store.h"

namespace lernova {
namespace {

TEST(StudentQuestions, NameTheStudentAsListed) {
    EXPECT_EQ(DeleteStudentPrompt("Konstantin W."), "Delete the student Konstantin W. and all of their scores?");
    // Blanks around a name are dropped, and a name of nothing but blanks counts as no name, so the
    // question never shows an empty gap.
    EXPECT_EQ(DeleteStudentPrompt("  Ann  "), "Delete the student Ann and all of their scores?");
    EXPECT_EQ(DeleteStudentPrompt(""), "Delete the student without a name and all of their scores?");
    EXPECT_EQ(ResetStudentPrompt("Ann & Bo"), "Reset the scores of the student Ann & Bo?");
    EXPECT_EQ(ResetStudentPrompt("   "), "Reset the scores of the student without a name?");
}

TEST(StudentQuestions, ResetAllCountsTheClass) {
    EXPECT_EQ(ResetAllPrompt(38), "Reset the scores of all 38 students?");
    EXPECT_EQ(ResetAllPrompt(2), "Reset the scores of all 2 students?");
    // One student gets wording of its own, as "all 1 students" would read wrongly.
    EXPECT_EQ(ResetAllPrompt(1), "Reset the scores of the only student?");
}

// The store is global, so it is reset before and after each test; otherwise subjects added by one
// test would turn up in the prompts of another.
class EditorQuestions : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        BuildDefaultTests();
    }
    void TearDown() override { ResetStore(); }
};

TEST_F(EditorQuestions, AQuestionIsNamedByItsTextElseItsAnswer) {
    const int subject = AddSubject("Birds");
    // A new subject already has one blank question at level 0, which the prompts call K. The test
    // fills the answer first and the text second, so the last check shows that the text wins while
    // both are set.
    Question& question = gSubjectQuestions[static_cast<size_t>(subject)].Questions(0, 0);
    EXPECT_EQ(DeleteQuestionPrompt(subject, 0, 0), "Delete the blank question of level K?");
    question.Answer = "accommodate";
    EXPECT_EQ(DeleteQuestionPrompt(subject, 0, 0), "Delete the question with the answer \"accommodate\" of level K?");
    question.Question = "Which bird cannot fly";
    EXPECT_EQ(DeleteQuestionPrompt(subject, 0, 0), "Delete the question \"Which bird cannot fly\" of level K?");
}

TEST_F(EditorQuestions, ASubjectIsNamedWithItsQuestions) {
    const int subject = AddSubject("Birds");
    EXPECT_EQ(DeleteSubjectPrompt(subject),
              "Delete the subject \"Birds\", its 1 question and every student's scores in it?");
    // Two more beside the question the subject began with make 3, and the wording changes from
    // "question" to "questions".
    AddQuestion(subject, 0);
    AddQuestion(subject, 0);
    EXPECT_EQ(DeleteSubjectPrompt(subject),
              "Delete the subject \"Birds\", its 3 questions and every student's scores in it?");
}

TEST_F(EditorQuestions, RevertAllNamesTheAddedSubjects) {
    EXPECT_EQ(RevertAllPrompt(),
              "Revert ALL subjects to their built-in questions and settings?\rEvery change to them is replaced.");
    AddSubject("Birds");
    EXPECT_EQ(RevertAllPrompt(),
              "Revert ALL subjects to their built-in questions and settings?\rThe added subject \"Birds\" is "
              "deleted, with its questions and every student's scores in it.");
    // Seven subjects are now added. Five are named in the order they were added and the rest are
    // counted, 7 - 5 = 2, so the prompt stays short however many there are.
    for (const char* name : {"Latin", "Greek", "Art", "Chess", "Maps", "Stars"}) AddSubject(name);
    EXPECT_EQ(RevertAllPrompt(),
              "Revert ALL subjects to their built-in questions and settings?\rThe added subjects \"Birds\", "
              "\"Latin\", \"Greek\", \"Art\", \"Chess\" and 2 more are deleted, with their questions and every "
              "student's scores in them.");
}

}  // namespace
}  // namespace lernova
