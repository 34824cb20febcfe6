// The built-in subjects, the arithmetic settings and the procedures that write the banks.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "store/store.h"

namespace lernova {
namespace {

// The position is the subject's index in the store: Arithmetic is 0 and Science is 5. The subject
// numbers in kBanks follow the same order.
constexpr std::array<const char*, kBuiltInSubjectCount> kNames{"Arithmetic", "Spelling", "Geography",
                                                               "History",    "Music",    "Science"};

// Everything BuildDefaultTests is allowed to replace, taken as a whole for comparisons.
struct Content {
    // The initializers copy the globals at the moment an object is constructed, so where a Content
    // is declared decides which state it remembers. Later changes to the store do not reach it.
    std::vector<Subject> subjects = gSubjects;
    std::vector<SubjectQuestions> questions = gSubjectQuestions;
    std::vector<SubjectLevels> levels = gSubjectLevels;
    int32_t maxQuestion = gnMaxQuestion;
};

// The globals BuildDefaultTests must leave alone.
struct Untouched {
    // A snapshot like Content: it must be declared after the store is prepared and before the call
    // under test, and ExpectStill then compares it with the globals.
    std::vector<Student> students = gStudents;
    int32_t currentSubject = gnCurrentSubject;
    std::string currentSubjectName = gsCurrentSubject;
    int32_t currentLevel = gnCurrentLevel;
    int32_t currentStudent = gnCurrentStudent;
    std::string currentStudentName = gsCurrentStudent;
    int32_t duration = gnDuration;
    bool showByStudent = gbShowByStudent;
    std::string testsFile = gsTestsFile;

    void ExpectStill() const {
        EXPECT_EQ(gStudents, students);
        EXPECT_EQ(gnCurrentSubject, currentSubject);
        EXPECT_EQ(gsCurrentSubject, currentSubjectName);
        EXPECT_EQ(gnCurrentLevel, currentLevel);
        EXPECT_EQ(gnCurrentStudent, currentStudent);
        EXPECT_EQ(gsCurrentStudent, currentStudentName);
        EXPECT_EQ(gnDuration, duration);
        EXPECT_EQ(gbShowByStudent, showByStudent);
        EXPECT_EQ(gsTestsFile, testsFile);
    }
};

// A store that has been used for a while: two added subjects, a grown bank, odd settings,
// students with scores for all eight subjects and a current selection.
void MakeClutteredStore() {
    // Comes first because it replaces the subjects and banks, which would undo the clutter below.
    // The two added subjects then get indexes 6 and 7.
    BuildDefaultTests();
    AddSubject("Latin");
    AddSubject("Chess");
    AddQuestion(1, 4);  // level 4 of Spelling is full, so every bank grows
    AddQuestion(1, 4);
    gSubjects[2].Name = "Maps";
    gSubjects[3].UseAdjacentLevels = false;
    // Neither slot belongs to a built-in bank: Arithmetic stores no questions, and Geography ends
    // at index 5. A rebuild that only overwrites the built-in questions would leave both texts
    // behind.
    gSubjectQuestions[0].Questions(5, 3) = Question{"stray", "a", "b", "c", "d"};
    gSubjectQuestions[2].Questions(5, 9) = Question{"above the bank", "a", "b", "c", "d"};
    gSubjectLevels[0].LastQuestion[2] = 7;
    gSubjectLevels[4].Duration = 400;
    gnLow1[3][2] = 99;
    gnHigh2[20][1] = 7;
    gsOperations[6] = "+-";
    gbSwitch[7] = {true, true};
    // Students are added once all eight subjects exist, since Results[7] below is the result for
    // Chess.
    for (int i = 0; i < 2; ++i) {
        const int s = AddStudent();
        gStudents[s].Name = "Student " + std::to_string(i);
        gStudents[s].Level = static_cast<int16_t>(3 + i);
        gStudents[s].Results[7].HighScore[2] = 15;
        gStudents[s].Results[1].LastScore[0] = -4;
    }
    gStudents[1].IsCurrent = true;
    gnCurrentSubject = 7;
    gsCurrentSubject = "Chess";
    gnCurrentLevel = 9;
    gnCurrentStudent = 1;
    gsCurrentStudent = "Student 1";
    gnDuration = 400;
    gbShowByStudent = false;
    SetDataPaths("/nowhere/data");
}

// The store lives in globals shared by all tests of the process. Resetting on both sides keeps a
// test from inheriting a store or leaving one behind.
class DefaultTests : public ::testing::Test {
protected:
    void SetUp() override { ResetStore(); }
    void TearDown() override { ResetStore(); }
};

struct StartingStore {
    const char* name;
    void (*prepare)();
};

class BuildDefaultTestsFrom : public DefaultTests, public ::testing::WithParamInterface<StartingStore> {};

TEST_P(BuildDefaultTestsFrom, GivesTheSixBuiltInSubjectsAndLeavesTheRestAlone) {
    GetParam().prepare();
    // Taken after prepare(), so for the cluttered store it holds the students and selection that
    // must survive the rebuild.
    const Untouched before;

    BuildDefaultTests();

    // Both numbers are highest indexes, not counts: 5 stands for six subjects, and 11 for the
    // twelve question slots per level checked below.
    EXPECT_EQ(gnSubjectCount, 5);
    EXPECT_EQ(gnMaxQuestion, 11);
    ASSERT_EQ(gSubjects.size(), 6u);
    ASSERT_EQ(gSubjectQuestions.size(), 6u);
    ASSERT_EQ(gSubjectLevels.size(), 6u);
    for (int s = 0; s < kBuiltInSubjectCount; ++s) {
        SCOPED_TRACE(kNames[s]);
        EXPECT_EQ(gSubjects[s].Name, kNames[s]);
        EXPECT_EQ(gSubjects[s].UseAdjacentLevels, s != 0);
        EXPECT_EQ(gSubjectLevels[s].Duration, 30);
        const QuestionTable& table = gSubjectQuestions[s].Questions;
        ASSERT_EQ(table.IndexCount(), 12);
        // The highest index in use at each level. Arithmetic has -1, so the next loop starts at 0
        // and expects all twelve slots to be blank; for Geography it covers 6 to 11, and for
        // Spelling it does not run.
        const int32_t last = s == 0 ? -1 : s == 1 ? 11 : 5;
        for (int level = 0; level < kLevelCount; ++level) {
            EXPECT_EQ(gSubjectLevels[s].LastQuestion[level], last) << "level " << level;
            // Nothing of an earlier store survives in the slots the banks do not fill.
            for (int index = last + 1; index < table.IndexCount(); ++index)
                EXPECT_EQ(table(level, index), Question{}) << "level " << level << " index " << index;
            for (int index = 0; index <= last; ++index)
                EXPECT_FALSE(table(level, index).Answer.empty()) << "level " << level << " index " << index;
        }
    }
    before.ExpectStill();
}

INSTANTIATE_TEST_SUITE_P(Stores, BuildDefaultTestsFrom,
                         ::testing::Values(StartingStore{"Empty", [] {}},
                                           StartingStore{"Cluttered", MakeClutteredStore}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(DefaultTests, BuildingTwiceGivesTheSameContent) {
    BuildDefaultTests();
    // The first build starts from an empty store and the second from a cluttered one, so equal
    // snapshots show that nothing of the earlier store leaks into the result.
    const Content first;
    MakeClutteredStore();
    BuildDefaultTests();
    const Content second;
    EXPECT_EQ(second.subjects, first.subjects);
    EXPECT_EQ(second.questions, first.questions);
    EXPECT_EQ(second.levels, first.levels);
    EXPECT_EQ(second.maxQuestion, first.maxQuestion);
}

// --- arithmetic settings --------------------------------------------------------------------------

// One level of the built-in arithmetic settings, each operation's ranges written
// "low1-high1 / low2-high2".
struct ArithmeticCase {
    int level;
    const char* operations;
    std::array<const char*, kOperationCount> ranges;  // "+", "-", "x", "/"
    // Compared with gbSwitch[level][0]; alternateBlank is compared with gbSwitch[level][1].
    bool switchNumbers;
    bool alternateBlank;
};

// Ranges are listed for operations a level does not offer as well, because the test compares all
// four. From level 6 on the first number is fixed at the level itself: level 7 is "7-7 / 2-12".
const ArithmeticCase kArithmeticCases[] = {
    {0, "+", {"0-1 / 0-4", "0-0 / 0-0", "0-0 / 0-0", "1-1 / 1-1"}, false, false},
    {1, "+-x", {"1-5 / 1-5", "1-5 / 1-5", "0-2 / 0-2", "1-1 / 1-1"}, true, true},
    {2, "+-x/", {"6-12 / 6-12", "6-12 / 6-12", "0-5 / 0-5", "1-3 / 1-3"}, true, true},
    {3, "x/", {"0-0 / 0-0", "0-0 / 0-0", "5-10 / 5-10", "5-10 / 5-10"}, true, true},
    {4, "x/", {"0-0 / 0-0", "0-0 / 0-0", "6-12 / 6-12", "6-12 / 6-12"}, true, true},
    {5, "+-x/", {"15-30 / 15-30", "15-30 / 15-30", "6-12 / 6-12", "6-12 / 6-12"}, true, true},
    {6, "x", {"0-0 / 0-0", "0-0 / 0-0", "6-6 / 2-12", "1-1 / 1-1"}, false, false},
    {7, "x", {"0-0 / 0-0", "0-0 / 0-0", "7-7 / 2-12", "1-1 / 1-1"}, false, false},
    {8, "x", {"0-0 / 0-0", "0-0 / 0-0", "8-8 / 2-12", "1-1 / 1-1"}, false, false},
    {9, "x", {"0-0 / 0-0", "0-0 / 0-0", "9-9 / 2-12", "1-1 / 1-1"}, false, false},
    {10, "x", {"0-0 / 0-0", "0-0 / 0-0", "10-10 / 2-12", "1-1 / 1-1"}, false, false},
    {11, "x", {"0-0 / 0-0", "0-0 / 0-0", "11-11 / 2-12", "1-1 / 1-1"}, false, false},
    {12, "x", {"0-0 / 0-0", "0-0 / 0-0", "12-12 / 2-12", "1-1 / 1-1"}, false, false},
};

// Builds the same text as the table above, so a mismatch can be read directly: level 6 with
// operation 2 gives "6-6 / 2-12".
std::string RangesAt(int level, int op) {
    return std::to_string(gnLow1[level][op]) + "-" + std::to_string(gnHigh1[level][op]) + " / " +
           std::to_string(gnLow2[level][op]) + "-" + std::to_string(gnHigh2[level][op]);
}

// Settings that differ from the built-in ones everywhere they can.
void ScrambleArithmetic() {
    // 77 occurs in no built-in range, so a range that was not rewritten shows up.
    for (auto* table : {&gnLow1, &gnHigh1, &gnLow2, &gnHigh2})
        for (auto& row : *table) row.fill(77);
    gsOperations.fill("+-x/");
    // Every built-in level has its two flags equal, so this mixed pair matches none of them.
    for (auto& entry : gbSwitch) entry = {true, false};
}

class ArithmeticLevel : public DefaultTests, public ::testing::WithParamInterface<ArithmeticCase> {};

TEST_P(ArithmeticLevel, HoldsTheBuiltInSettingsWhateverCameBefore) {
    // The subjects have to exist before gSubjectLevels[0] is written below.
    BuildDefaultTests();
    ScrambleArithmetic();
    gSubjectLevels[0].Duration = 500;

    SetDefaultArithmetic();

    const ArithmeticCase& expected = GetParam();
    const int level = expected.level;
    EXPECT_EQ(gsOperations[level], expected.operations);
    for (int op = 0; op < kOperationCount; ++op)
        EXPECT_EQ(RangesAt(level, op), expected.ranges[op]) << "operation " << op;
    EXPECT_EQ(gbSwitch[level][0], expected.switchNumbers);
    EXPECT_EQ(gbSwitch[level][1], expected.alternateBlank);
    EXPECT_EQ(gSubjectLevels[0].Duration, 30);
}

INSTANTIATE_TEST_SUITE_P(Levels, ArithmeticLevel, ::testing::ValuesIn(kArithmeticCases),
                         [](const auto& row) { return "Level" + std::to_string(row.param.level); });

TEST_F(DefaultTests, ArithmeticRowsAboveTheLastLevelAreZero) {
    BuildDefaultTests();
    ScrambleArithmetic();
    SetDefaultArithmetic();
    // The range tables have more rows than there are levels. ScrambleArithmetic filled these rows
    // with 77 too, so zeros here mean that SetDefaultArithmetic clears the whole table and not
    // just the levels in use.
    for (int level = kLevelCount; level < kRangeRows; ++level)
        for (int op = 0; op < kOperationCount; ++op)
            EXPECT_EQ(RangesAt(level, op), "0-0 / 0-0") << "row " << level << " operation " << op;
}

TEST_F(DefaultTests, ArithmeticAloneLeavesSubjectsBanksAndCountsAsTheyWere) {
    MakeClutteredStore();
    // Only this duration may change, back to 30. The other three edits differ from the built-in
    // values, so resetting them by mistake would be noticed.
    gSubjectLevels[0].Duration = 500;
    gSubjectLevels[2].Duration = 45;
    gSubjectLevels[5].LastQuestion[8] = 2;
    gSubjectLevels[1].LastQuestion[4] = 13;
    const Content before;
    const Untouched rest;

    SetDefaultArithmetic();

    EXPECT_EQ(gSubjects, before.subjects);
    EXPECT_EQ(gSubjectQuestions, before.questions);
    EXPECT_EQ(gnMaxQuestion, before.maxQuestion);
    // Fatal on a mismatch, because the loop indexes before.levels by the current size.
    ASSERT_EQ(gSubjectLevels.size(), before.levels.size());
    for (size_t s = 0; s < gSubjectLevels.size(); ++s) {
        EXPECT_EQ(gSubjectLevels[s].LastQuestion, before.levels[s].LastQuestion) << "subject " << s;
        if (s != 0) {
            EXPECT_EQ(gSubjectLevels[s].Duration, before.levels[s].Duration) << "subject " << s;
        }
    }
    EXPECT_EQ(gSubjectLevels[0].Duration, 30);
    rest.ExpectStill();
}

// --- the store procedures and reverting one subject -----------------------------------------------

struct BankProcedures {
    const char* name;
    int subject;
    // Highest index filled at every level, so Spelling has twelve questions per level and the
    // others six.
    int32_t lastQuestion;
    // Takes level, index, answer, three wrong answers and the question last, whereas a Question
    // initializer starts with the question.
    void (*add)(int32_t, int32_t, std::string_view, std::string_view, std::string_view, std::string_view,
                std::string_view);
    void (*setDefault)();
};

// Arithmetic has no row, as it keeps no stored questions.
const BankProcedures kBanks[] = {
    {"Spelling", 1, 11, AddSpellingQuestion, SetDefaultSpelling},
    {"Geography", 2, 5, AddGeographyQuestion, SetDefaultGeography},
    {"History", 3, 5, AddHistoryQuestion, SetDefaultHistory},
    {"Music", 4, 5, AddMusicQuestion, SetDefaultMusic},
    {"Science", 5, 5, AddScienceQuestion, SetDefaultScience},
};

class Bank : public DefaultTests, public ::testing::WithParamInterface<BankProcedures> {};

TEST_P(Bank, StoreProcedureFillsOneSlotFieldByField) {
    BuildDefaultTests();
    const BankProcedures& bank = GetParam();
    const Content before;

    // Five different texts reveal any two fields that were swapped. Slot (9, 10) is an occupied
    // one in Spelling and a free one in the other banks.
    bank.add(9, 10, "answer", "first wrong", "second wrong", "third wrong", "the question");

    const Question& slot = gSubjectQuestions[bank.subject].Questions(9, 10);
    EXPECT_EQ(slot.Question, "the question");
    EXPECT_EQ(slot.Answer, "answer");
    EXPECT_EQ(slot.Wrong1, "first wrong");
    EXPECT_EQ(slot.Wrong2, "second wrong");
    EXPECT_EQ(slot.Wrong3, "third wrong");
    // Only that slot changed: no other subject, no count.
    EXPECT_EQ(gSubjectLevels, before.levels);
    for (int s = 0; s < kBuiltInSubjectCount; ++s) {
        if (s == bank.subject) continue;
        EXPECT_EQ(gSubjectQuestions[s], before.questions[s]) << "subject " << s;
    }
    // Works on a copy: with the old slot put back, the whole table must equal the earlier one,
    // which proves that no other slot changed.
    QuestionTable table = gSubjectQuestions[bank.subject].Questions;
    table(9, 10) = before.questions[bank.subject].Questions(9, 10);
    EXPECT_EQ(table, before.questions[bank.subject].Questions);
}

TEST_P(Bank, RevertingOneSubjectRestoresItsBuiltInQuestionsOnly) {
    BuildDefaultTests();
    // Two baselines are needed: builtIn, taken before the edits, is what the subject's bank must
    // return to, while edited, taken after them, is what everything else must keep.
    const Content builtIn;
    const BankProcedures& bank = GetParam();
    const int s = bank.subject;

    // The instructor's edits: to this subject ...
    gSubjectQuestions[s].Questions(0, 0).Answer = "edited";
    gSubjectQuestions[s].Questions(12, bank.lastQuestion).Question = "edited too";
    AddQuestion(s, 6);  // on Spelling this grows every bank
    // The new question goes just above the built-in ones: index 12 for Spelling, 6 for the others.
    gSubjectQuestions[s].Questions(6, bank.lastQuestion + 1) = Question{"new", "a", "b", "c", "d"};
    // Deletions at the start and at the end of a level, so the revert has to bring back
    // LastQuestion as well as the texts.
    DeleteQuestion(s, 3, 0);
    DeleteQuestion(s, 3, 0);
    DeleteQuestion(s, 11, bank.lastQuestion);
    gSubjectLevels[s].Duration = 120;
    gSubjects[s].Name = "Renamed";
    gSubjects[s].UseAdjacentLevels = false;
    // ... and to another one.
    const int other = s == 2 ? 3 : 2;
    gSubjectQuestions[other].Questions(4, 1).Wrong2 = "changed elsewhere";
    DeleteQuestion(other, 8, 0);
    gSubjectLevels[0].Duration = 15;
    const Content edited;

    bank.setDefault();

    // Compares the whole entry, so the duration of 120 must be back at its built-in value along
    // with the last indexes.
    EXPECT_EQ(gSubjectLevels[s], builtIn.levels[s]);
    for (int level = 0; level < kLevelCount; ++level)
        for (int index = 0; index <= bank.lastQuestion; ++index)
            EXPECT_EQ(gSubjectQuestions[s].Questions(level, index),
                      builtIn.questions[s].Questions(level, index))
                << "level " << level << " index " << index;
    // The name and the adjacent-levels choice are the editor's business, not the bank's.
    EXPECT_EQ(gSubjects, edited.subjects);
    // Reverting does not shrink the tables: after the extra Spelling question the larger size
    // stays.
    EXPECT_EQ(gnMaxQuestion, edited.maxQuestion);
    for (int t = 0; t < kBuiltInSubjectCount; ++t) {
        if (t == s) continue;
        EXPECT_EQ(gSubjectQuestions[t], edited.questions[t]) << "subject " << t;
        EXPECT_EQ(gSubjectLevels[t], edited.levels[t]) << "subject " << t;
    }
}

TEST_P(Bank, RevertingKeepsQuestionsAddedAboveTheBankOutOfUse) {
    BuildDefaultTests();
    const BankProcedures& bank = GetParam();
    const int s = bank.subject;
    const int added = AddQuestion(s, 2);
    gSubjectQuestions[s].Questions(2, added) = Question{"added", "a", "b", "c", "d"};

    bank.setDefault();

    // The added text stays in the table, but the last index drops back below it: for Geography the
    // question sits at 6 while LastQuestion is 5 again.
    EXPECT_EQ(gSubjectLevels[s].LastQuestion[2], bank.lastQuestion);
    EXPECT_EQ(gSubjectQuestions[s].Questions(2, added).Question, "added");
}

INSTANTIATE_TEST_SUITE_P(Subjects, Bank, ::testing::ValuesIn(kBanks),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace lernova
