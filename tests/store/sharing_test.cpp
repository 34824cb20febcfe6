// Several copies on one data folder: each save applies that copy's own changes to the
// students file as it is on disk, instead of writing its whole memory over the others' work.
#include <gtest/gtest.h>

#include "copies_support.h"
#include "store/data_files.h"
#include "file_test_support.h"
#include "store/sharing.h"
#include "store/store.h"
#include "testing/core/judging.h"

namespace lernova::testing {
namespace {

StudentResult Filled(int16_t base) {
    StudentResult result;
    for (int level = 0; level < kLevelCount; ++level) {
        result.LastScore[static_cast<size_t>(level)] = static_cast<int16_t>(base + level);
        result.HighScore[static_cast<size_t>(level)] = static_cast<int16_t>(base + 20 + level);
    }
    return result;
}

class SeveralCopies : public DataFolderTest {
public:
    void TearDown() override {
        for (Copy* copy : {&a_, &b_, &c_})
            if (copy->Inside()) copy->Leave();
        DataFolderTest::TearDown();
    }

    // A copy starts: the tests are loaded, the students window opens and closes.
    void Start(Copy& copy) {
        copy.Enter();
        LoadTests();
        gnCurrentSubject = 0;
        ASSERT_NE(LoadStudents().outcome, LoadOutcome::Refused);
        Close(gnCurrentStudent);
    }
    void Switch(Copy& from, Copy& to) {
        from.Leave();
        to.Enter();
    }
    // The students window closes with `selected` chosen.
    SaveResult Close(int selected) {
        for (Student& student : gStudents) student.IsCurrent = false;
        gnCurrentStudent = selected;
        Student& chosen = gStudents.at(static_cast<size_t>(selected));
        chosen.IsCurrent = true;
        gsCurrentStudent = chosen.Name;
        gnCurrentLevel = chosen.Level;
        return SaveStudents();
    }
    int Find(const std::string& name) const {
        for (size_t i = 0; i < gStudents.size(); ++i)
            if (gStudents[i].Name == name) return static_cast<int>(i);
        return -1;
    }
    // A finished test of the current student, as the main window stores and saves it.
    SaveResult Test(int subject, int level, int32_t score) {
        gnCurrentSubject = subject;
        gnCurrentLevel = level;
        StoreTestResult(score);
        return SaveStudents();
    }
    static StudentsContent OnDisk(int subjects) {
        const ReadOutcome<StudentsContent> read = ReadStudentsFile(ReadBytes(gsStudentsFile), subjects - 1);
        EXPECT_TRUE(read.content.has_value()) << read.reason;
        return read.content.value_or(StudentsContent{});
    }
    static const Student* Named(const StudentsContent& file, const std::string& name) {
        for (const Student& student : file.students)
            if (student.Name == name) return &student;
        return nullptr;
    }

    Copy a_, b_, c_;
};

// Item 2 of what was seen: A adds "Zed" and closes its students window; B closes its own;
// B takes a test (-3 at Arithmetic K); A picks a level. Zed stays and so does the -3.
TEST_F(SeveralCopies, NoSaveWritesOverAnotherCopysWork) {
    Start(a_);
    gStudents[0].Name = "Ann";
    ASSERT_TRUE(Close(0).ok);
    Switch(a_, b_);
    Start(b_);
    ASSERT_EQ(gStudents.at(0).Name, "Ann");

    Switch(b_, a_);
    gStudents[static_cast<size_t>(AddStudent())].Name = "Zed";
    ASSERT_TRUE(Close(0).ok);
    Switch(a_, b_);
    ASSERT_TRUE(Close(0).ok);  // B's window had opened before Zed was added
    EXPECT_NE(Named(OnDisk(6), "Zed"), nullptr);
    ASSERT_TRUE(Test(0, 0, -3).ok);

    Switch(b_, a_);
    gStudents[0].Level = 4;  // a level picked in the main window
    ASSERT_TRUE(SaveStudents().ok);

    const StudentsContent file = OnDisk(6);
    ASSERT_EQ(file.students.size(), 2u);
    EXPECT_EQ(file.students[0].Name, "Ann");
    EXPECT_EQ(file.students[0].Level, 4);
    EXPECT_EQ(file.students[0].Results[0].LastScore[0], -3);
    EXPECT_EQ(file.students[1].Name, "Zed");

    // B sees Zed the next time its students window opens.
    Switch(a_, b_);
    LoadStudents();
    EXPECT_EQ(Find("Zed"), 1);
}

// Item 3 of what was seen: A deletes an added subject in the editor while B still holds the
// old subjects. B's saves leave the other subjects' scores where they belong.
TEST_F(SeveralCopies, ADeletedSubjectTakesOnlyItsOwnScores) {
    Start(a_);
    AddSubject("Birds");
    AddSubject("Cars");
    gStudents[0].Name = "Ann";
    ASSERT_TRUE(SaveStudentsAndTests().tests.ok);
    ASSERT_TRUE(Test(6, 2, 5).ok);  // Birds
    ASSERT_TRUE(Test(7, 3, 9).ok);  // Cars
    Switch(a_, b_);
    Start(b_);
    ASSERT_EQ(gnSubjectCount, 7);

    Switch(b_, a_);
    DeleteSubject(6);
    const BothSaved edited = SaveStudentsAndTests();
    ASSERT_TRUE(edited.students.ok && edited.tests.ok);

    Switch(a_, b_);
    gStudents[0].Level = 2;  // B picks a level, still holding Birds and Cars
    ASSERT_TRUE(SaveStudents().ok);
    ASSERT_TRUE(Test(7, 1, 4).ok);  // a test in Cars, which is now subject 6 on disk
    const SaveResult lost = Test(6, 1, 8);  // and one in Birds, which is gone
    ASSERT_TRUE(lost.ok);
    ASSERT_EQ(lost.notes.size(), 1u);
    EXPECT_NE(lost.notes[0].find("\"Birds\""), std::string::npos) << lost.notes[0];
    EXPECT_NE(lost.notes[0].find("deleted on another computer"), std::string::npos) << lost.notes[0];

    // After a restart Cars shows its own scores and nothing else does.
    Switch(b_, c_);
    Start(c_);
    ASSERT_EQ(gnSubjectCount, 6);
    ASSERT_EQ(gSubjects[6].Name, "Cars");
    const StudentResult& cars = gStudents.at(0).Results.at(6);
    EXPECT_EQ(cars.LastScore[3], 9);
    EXPECT_EQ(cars.LastScore[2], 0);  // Birds' 5 did not move into Cars
    EXPECT_EQ(cars.LastScore[1], 4);
    EXPECT_EQ(gStudents[0].Results.size(), 7u);
}

// Item 1 of what was seen: with 8 subjects and 5 students, a tests file cut by one byte is
// set aside and the built-in subjects are used; the students window's save keeps the 130
// scores of subjects 6 and 7, and restoring the tests file brings them back.
TEST_F(SeveralCopies, ScoresOfSubjectsNotLoadedTravelUnchanged) {
    BuildDefaultTests();
    AddSubject("Birds");
    AddSubject("Cars");
    for (int k = 0; k < 5; ++k) {
        Student& student = gStudents[static_cast<size_t>(AddStudent())];
        student.Name = "Student " + std::to_string(k);
        for (int s = 0; s < 8; ++s) student.Results[static_cast<size_t>(s)] = Filled(static_cast<int16_t>(10 * s + k));
    }
    gStudents[0].IsCurrent = true;
    ASSERT_TRUE(SaveStudentsAndTests().tests.ok);
    const std::string tests = ReadBytes(gsTestsFile);
    const StudentsContent before = OnDisk(8);

    for (const char* how : {"cut", "deleted"}) {
        SCOPED_TRACE(how);
        if (std::string(how) == "cut") {
            WriteBytes(gsTestsFile, tests.substr(0, tests.size() - 1));
        } else {
            fs::remove(gsTestsFile);
        }
        ResetStore();
        SetDataPaths(folder_.string());
        LoadTests();
        ASSERT_EQ(gnSubjectCount, 5);
        ASSERT_EQ(LoadStudents().outcome, LoadOutcome::Loaded);
        ASSERT_EQ(gStudents.at(0).Results.size(), 8u);  // in memory too
        gStudents[1].Level = 3;                          // the window closes with a change
        ASSERT_TRUE(Close(0).ok);
        const StudentsContent after = OnDisk(8);
        for (size_t k = 0; k < 5; ++k) {
            ASSERT_EQ(after.students[k].Results.size(), 8u);
            EXPECT_EQ(after.students[k].Results, before.students[k].Results);
        }

        // The tests file is put back: the scores of Birds and Cars are there again.
        WriteBytes(gsTestsFile, tests);
        ResetStore();
        SetDataPaths(folder_.string());
        LoadTests();
        ASSERT_EQ(gnSubjectCount, 7);
        LoadStudents();
        EXPECT_EQ(gStudents.at(4).Results.at(7), Filled(74));
    }
}

// A subject added while the file holds results beyond the known subjects starts from zeros;
// the results beyond it stay.
TEST_F(SeveralCopies, ASubjectAddedLaterStartsFromZeros) {
    StudentsContent file;
    file.students.resize(2);
    for (Student& student : file.students) {
        student.Name = "S";
        for (int s = 0; s < 8; ++s) student.Results.push_back(Filled(static_cast<int16_t>(s)));
    }
    WriteBytes(gsStudentsFile, EncodeStudentsFile(ViewOf(file)));
    LoadTests();  // no tests file: the six built-in subjects
    LoadStudents();
    ASSERT_EQ(gStudents[0].Results.size(), 8u);
    const int added = AddSubject("New");
    EXPECT_EQ(gStudents[0].Results.at(static_cast<size_t>(added)), StudentResult{});
    ASSERT_TRUE(SaveStudentsAndTests().students.ok);
    const StudentsContent after = OnDisk(7);
    for (const Student& student : after.students) {
        ASSERT_EQ(student.Results.size(), 8u);
        EXPECT_EQ(student.Results[6], StudentResult{});
        EXPECT_EQ(student.Results[7], Filled(7));
        EXPECT_EQ(student.Results[5], Filled(5));
    }
}

// Students are matched by name and place, so that one deleted elsewhere takes nobody
// else's change with it; a change to a student deleted elsewhere is dropped and said so.
TEST_F(SeveralCopies, ChangesFollowTheirStudentByNameAndPlace) {
    Start(a_);
    gStudents[0].Name = "Ann";
    for (const char* name : {"Bob", "Ann", "Cy"}) gStudents[static_cast<size_t>(AddStudent())].Name = name;
    ASSERT_TRUE(Close(2).ok);  // the second Ann
    Switch(a_, b_);
    Start(b_);

    Switch(b_, a_);
    DeleteStudent(1);  // Bob
    ASSERT_TRUE(Close(0).ok);

    Switch(a_, b_);
    gnCurrentStudent = 2;  // the second Ann, whose place has moved on disk
    ASSERT_TRUE(Test(0, 5, 7).ok);
    gStudents[3].Name = "Cyril";  // Cy
    gnCurrentStudent = 1;        // Bob, deleted by A
    const SaveResult saved = Test(0, 6, 2);
    ASSERT_TRUE(saved.ok);
    ASSERT_EQ(saved.notes.size(), 1u);
    EXPECT_NE(saved.notes[0].find("\"Bob\""), std::string::npos) << saved.notes[0];

    const StudentsContent file = OnDisk(6);
    ASSERT_EQ(file.students.size(), 3u);
    EXPECT_EQ(file.students[0].Results[0].LastScore[5], 0);  // not the first Ann's
    EXPECT_EQ(file.students[1].Name, "Ann");
    EXPECT_EQ(file.students[1].Results[0].LastScore[5], 7);
    EXPECT_EQ(file.students[2].Name, "Cyril");

    // B's next natural moment shows what A did; Bob is not brought back by later saves.
    EXPECT_TRUE(SyncWithFolder().studentGone);
    ASSERT_EQ(gStudents.size(), 3u);
    ASSERT_TRUE(SaveStudents().ok);
    EXPECT_EQ(OnDisk(6).students.size(), 3u);
}

struct ScoreCase {
    const char* name;
    int16_t lastOnDisk, highOnDisk;  // another copy's test, saved first
    int16_t score;                   // this copy's test, saved after
    int16_t last, high;              // in the file at the end
};

void PrintTo(const ScoreCase& row, std::ostream* out) {
    *out << row.name;
}

class MergedScores : public ::testing::TestWithParam<ScoreCase> {};

// The last score is the newest test's, the high score the higher one.
TEST_P(MergedScores, LastIsNewestHighIsHigher) {
    const ScoreCase& row = GetParam();
    ResetStore();
    BuildDefaultTests();
    const std::vector<NamedId> subjects = SubjectRefs(gSubjects);
    StudentsContent file;
    file.students.resize(1);
    file.students[0].Name = "Ann";
    file.students[0].Id = 7;
    file.students[0].Results.resize(6);
    file.students[0].Results[2].LastScore[4] = row.lastOnDisk;
    file.students[0].Results[2].HighScore[4] = row.highOnDisk;

    Student mine = file.students[0];
    mine.Results[2] = StudentResult{};  // this copy had not seen the other test
    ChangeLog log;
    log.known = true;
    log.students[7] = StudentBase{"Ann", "Ann", 0};
    NoteScore(mine, 2, 4, row.score);
    log.events = gChanges.events;
    const std::vector<Student> students{mine};
    const MergeOutcome merged =
        MergeStudents(&file, subjects, Mine{students, true, 0, subjects}, log, false);
    EXPECT_EQ(merged.file.students[0].Results[2].LastScore[4], row.last);
    EXPECT_EQ(merged.file.students[0].Results[2].HighScore[4], row.high);
    ResetStore();
}

INSTANTIATE_TEST_SUITE_P(Cases, MergedScores,
                         ::testing::Values(ScoreCase{"LowerThanTheHigh", 4, 12, 11, 11, 12},
                                           ScoreCase{"ANewHigh", 4, 12, 15, 15, 15},
                                           ScoreCase{"Negative", 3, 3, -3, -3, 3},
                                           ScoreCase{"EqualToTheHigh", 0, 9, 9, 9, 9}),
                         [](const auto& row) { return std::string(row.param.name); });

// Resets reach every student on disk, also those another copy added in the meantime; a
// reset before a test keeps the test.
TEST_F(SeveralCopies, ResetsApplyToTheFileInTheirOrder) {
    Start(a_);
    gStudents[0].Name = "Ann";
    ASSERT_TRUE(Test(0, 0, 6).ok);
    Switch(a_, b_);
    Start(b_);
    Switch(b_, a_);
    gStudents[static_cast<size_t>(AddStudent())].Name = "Zed";
    gStudents[1].Results[0].HighScore[0] = 0;
    ASSERT_TRUE(Close(1).ok);
    gnCurrentStudent = 1;
    ASSERT_TRUE(Test(0, 1, 4).ok);

    Switch(a_, b_);
    ResetAllTotals();
    gnCurrentStudent = 0;
    StoreTestResult(2);  // after the reset
    ASSERT_TRUE(SaveStudents().ok);
    const StudentsContent file = OnDisk(6);
    ASSERT_EQ(file.students.size(), 2u);
    EXPECT_EQ(file.students[0].Results[0].LastScore[0], 2);
    EXPECT_EQ(file.students[0].Results[0].HighScore[0], 2);
    EXPECT_EQ(file.students[1].Results[0].LastScore[1], 0);  // Zed's 4, from before the reset
}

// The current subject and the view are this copy's changes too: saved when changed here,
// left as another copy set them otherwise.
TEST_F(SeveralCopies, SettingsAreSavedOnlyWhenChangedHere) {
    Start(a_);
    Switch(a_, b_);
    Start(b_);
    gbShowByStudent = false;
    gnCurrentSubject = 3;
    ASSERT_TRUE(SaveStudents().ok);
    Switch(b_, a_);
    gStudents[0].Level = 2;
    ASSERT_TRUE(SaveStudents().ok);
    StudentsContent file = OnDisk(6);
    EXPECT_FALSE(file.showByStudent);
    EXPECT_EQ(file.currentSubject, 3);
    gnCurrentSubject = 1;
    ASSERT_TRUE(SaveStudents().ok);
    file = OnDisk(6);
    EXPECT_EQ(file.currentSubject, 1);
    EXPECT_FALSE(file.showByStudent);
}

// Another copy's editor changed the tests: they are taken in before the next test, and the
// students' scores follow their subjects.
TEST_F(SeveralCopies, TheNextTestTakesInTheOtherCopysTests) {
    Start(a_);
    AddSubject("Birds");
    ASSERT_TRUE(SaveStudentsAndTests().tests.ok);
    ASSERT_TRUE(Test(6, 0, 3).ok);
    Switch(a_, b_);
    Start(b_);
    gnCurrentSubject = 6;

    Switch(b_, a_);
    AddSubject("Apes");
    gSubjectLevels[6].Duration = 45;
    DeleteSubject(1);  // Spelling goes: Birds moves to 5
    ASSERT_TRUE(SaveStudentsAndTests().tests.ok);

    Switch(a_, b_);
    const FolderSync sync = SyncWithFolder();
    EXPECT_TRUE(sync.testsChanged);
    EXPECT_FALSE(sync.subjectGone);
    ASSERT_EQ(gnSubjectCount, 6);
    EXPECT_EQ(gnCurrentSubject, 5);
    EXPECT_EQ(gsCurrentSubject, "Birds");
    EXPECT_EQ(gSubjectLevels[5].Duration, 45);
    EXPECT_EQ(gStudents[0].Results[5].LastScore[0], 3);
    EXPECT_FALSE(SyncWithFolder().testsChanged);  // nothing new the second time
}

// Two or three copies act on the same student or subject at once. Every student is in the file
// once at the end, each score where it belongs, and only a change that truly met a deleted
// student is refused.
struct LabCase {
    const char* name;
    std::vector<std::string> roster;  // the class both A and B start with; none: a first start
    const char* addedSubject;         // added by A before B starts
    // What the copies do, from A's store; returns the notes the saves gave.
    std::vector<std::string> (*steps)(SeveralCopies&);
    std::vector<std::string> names;  // the students in the file at the end
    struct Score {
        int student, subject, level;
        int16_t last, high;
    };
    std::vector<Score> scores;  // in the file at the end
    size_t notes;
};

void PrintTo(const LabCase& row, std::ostream* out) {
    *out << row.name;
}

class LabCases : public SeveralCopies, public ::testing::WithParamInterface<LabCase> {};

std::vector<std::string> Notes(const SaveResult& saved) {
    EXPECT_TRUE(saved.ok) << saved.error;
    return saved.notes;
}

TEST_P(LabCases, EveryChangeMeetsItsOwnStudentAndSubject) {
    const LabCase& row = GetParam();
    if (!row.roster.empty()) {
        Start(a_);
        gStudents[0].Name = row.roster[0];
        for (size_t i = 1; i < row.roster.size(); ++i) gStudents[static_cast<size_t>(AddStudent())].Name = row.roster[i];
        for (size_t i = 0; i < row.roster.size(); ++i) gStudents[i].Level = static_cast<int16_t>(2 + 3 * (i % 2));
        if (row.addedSubject) AddSubject(row.addedSubject);
        ASSERT_TRUE(SaveStudentsAndTests().tests.ok);
        ASSERT_TRUE(Close(0).ok);
        Switch(a_, b_);
        Start(b_);
        Switch(b_, a_);
    }
    const std::vector<std::string> notes = row.steps(*this);
    EXPECT_EQ(notes.size(), row.notes) << (notes.empty() ? std::string() : notes.front());

    const StudentsContent file = OnDisk(row.addedSubject ? 7 : 6);
    std::vector<std::string> names;
    for (const Student& student : file.students) names.push_back(student.Name);
    EXPECT_EQ(names, row.names);
    for (const LabCase::Score& score : row.scores) {
        SCOPED_TRACE(score.student);
        ASSERT_LT(static_cast<size_t>(score.student), file.students.size());
        const StudentResult& result =
            file.students[static_cast<size_t>(score.student)].Results.at(static_cast<size_t>(score.subject));
        EXPECT_EQ(result.LastScore.at(static_cast<size_t>(score.level)), score.last);
        EXPECT_EQ(result.HighScore.at(static_cast<size_t>(score.level)), score.high);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WhatWasSeen, LabCases,
    ::testing::Values(
        // B tests Cee while A renames Cee to Cedric: Cedric has the score.
        LabCase{"Rename", {"Ann", "Cee"}, nullptr,
                [](SeveralCopies& lab) {
                    lab.Switch(lab.a_, lab.b_);
                    gnCurrentStudent = 1;
                    EXPECT_FALSE(SyncWithFolder().studentGone);  // the test starts
                    lab.Switch(lab.b_, lab.a_);
                    gStudents[1].Name = "Cedric";
                    std::vector<std::string> notes = Notes(lab.Close(0));
                    lab.Switch(lab.a_, lab.b_);
                    for (std::string& note : Notes(lab.Test(0, 3, 5))) notes.push_back(note);
                    return notes;
                },
                {"Ann", "Cedric"}, {{1, 0, 3, 5, 5}}, 0},
        // Both rename Cee: the later name stands, and nobody is told Cee was deleted.
        LabCase{"RenameBoth", {"Ann", "Cee"}, nullptr,
                [](SeveralCopies& lab) {
                    gStudents[1].Name = "Cedric";
                    std::vector<std::string> notes = Notes(lab.Close(0));
                    lab.Switch(lab.a_, lab.b_);
                    gStudents[1].Name = "Cy";
                    for (std::string& note : Notes(lab.Close(1))) notes.push_back(note);
                    return notes;
                },
                {"Ann", "Cy"}, {}, 0},
        // Two Sams (levels 5 and 2); A deletes Ann, above both; B's test of the second Sam is his.
        LabCase{"DeleteAbove", {"Ann", "Sam", "Sam"}, nullptr,
                [](SeveralCopies& lab) {
                    DeleteStudent(0);
                    std::vector<std::string> notes = Notes(lab.Close(0));
                    lab.Switch(lab.a_, lab.b_);
                    gnCurrentStudent = 2;
                    for (std::string& note : Notes(lab.Test(0, 5, 7))) notes.push_back(note);
                    return notes;
                },
                {"Sam", "Sam"}, {{0, 0, 5, 0, 0}, {1, 0, 5, 7, 7}}, 0},
        // A deletes the second Sam while B tests him: the first Sam does not get the score.
        LabCase{"SameNames", {"Ann", "Sam", "Sam"}, nullptr,
                [](SeveralCopies& lab) {
                    DeleteStudent(2);
                    std::vector<std::string> notes = Notes(lab.Close(0));
                    lab.Switch(lab.a_, lab.b_);
                    gnCurrentStudent = 2;
                    for (std::string& note : Notes(lab.Test(0, 5, 7))) notes.push_back(note);
                    return notes;
                },
                {"Ann", "Sam"}, {{1, 0, 5, 0, 0}}, 1},
        // A clicks Reset ALL with its window open; B then stores a 4; A closes: the 4 stays,
        // B's 6 from before the click goes.
        LabCase{"ResetThenScore", {"Ann"}, nullptr,
                [](SeveralCopies& lab) {
                    lab.Switch(lab.a_, lab.b_);
                    std::vector<std::string> notes = Notes(lab.Test(0, 1, 6));
                    lab.Switch(lab.b_, lab.a_);
                    LoadStudents();  // A's students window opens
                    ResetAllTotals();
                    lab.Switch(lab.a_, lab.b_);
                    for (std::string& note : Notes(lab.Test(0, 2, 4))) notes.push_back(note);
                    lab.Switch(lab.b_, lab.a_);
                    for (std::string& note : Notes(lab.Close(0))) notes.push_back(note);
                    return notes;
                },
                {"Ann"}, {{0, 0, 1, 0, 0}, {0, 0, 2, 4, 4}}, 0},
        // B tests in Owls while A renames it in the editor: the score is Owls and Kites'.
        LabCase{"SubjectRenamed", {"Ann"}, "Owls",
                [](SeveralCopies& lab) {
                    lab.Switch(lab.a_, lab.b_);
                    EXPECT_FALSE(SyncWithFolder().subjectGone);  // the test starts
                    lab.Switch(lab.b_, lab.a_);
                    gSubjects[6].Name = "Owls and Kites";
                    std::vector<std::string> notes = Notes(SaveTests());
                    lab.Switch(lab.a_, lab.b_);
                    for (std::string& note : Notes(lab.Test(6, 2, 5))) notes.push_back(note);
                    return notes;
                },
                {"Ann"}, {{0, 6, 2, 5, 5}}, 0},
        // A lab's first start: three computers ask for the first name at once and get Alice,
        // Bob and Carl. All three are kept.
        LabCase{"FirstStartOnThreeCopies", {}, nullptr,
                [](SeveralCopies& lab) {
                    for (Copy* copy : {&lab.a_, &lab.b_, &lab.c_}) {
                        if (!copy->Inside()) copy->Enter();
                        LoadTests();
                        LoadStudents();
                        copy->Leave();
                    }
                    std::vector<std::string> notes;
                    for (auto [copy, name] : {std::pair{&lab.a_, "Alice"}, {&lab.b_, "Bob"}, {&lab.c_, "Carl"}}) {
                        copy->Enter();
                        gStudents[0].Name = name;
                        for (std::string& note : Notes(lab.Close(0))) notes.push_back(note);
                        copy->Leave();
                    }
                    lab.a_.Enter();
                    return notes;
                },
                {"Alice", "Bob", "Carl"}, {}, 0}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace lernova::testing
