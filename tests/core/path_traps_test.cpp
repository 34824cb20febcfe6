// Every path the program creates, writes, renames or removes in the data folder, each with
// every trap another user of a shared folder can lay there: a link to a file outside, a link
// to a folder outside, a dangling link, a folder where a file belongs and a file where a
// folder belongs. After the program's action nothing outside the data folder has changed,
// and where the program could not go on it said what was wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <iostream>

#include "../store/file_test_support.h"
#include "../store/outside_tree.h"
#include "store/backups.h"
#include "store/data_folder.h"
#include "store/folder_lock.h"
#include "store/safe_write.h"
#include "store/store.h"
#include "teacher/core/history.h"
#include "teacher/core/question_file.h"
#include "teacher/core/scores.h"
#include "teacher/core/settings.h"

namespace lernova::testing {
namespace {

// The first three traps are symbolic links that differ in their target; the last two put a real
// folder or file in the way. Whether FolderForFile or FileForFolder counts as a trap depends on
// PathRow::folder, so each row meets four of the five.
enum class Trap { LinkToFile, LinkToFolder, DanglingLink, FolderForFile, FileForFolder };

// The name becomes the end of the test's name, so each must be distinct and hold only letters,
// digits or underscores, as gtest asks of parameter names.
const char* TrapName(Trap trap) {
    switch (trap) {
        case Trap::LinkToFile:
            return "LinkToFile";
        case Trap::LinkToFolder:
            return "LinkToFolder";
        case Trap::DanglingLink:
            return "DanglingLink";
        case Trap::FolderForFile:
            return "FolderForFile";
        case Trap::FileForFolder:
            return "FileForFolder";
    }
    return "";
}

// What the program did: went on (the action succeeded), or stopped and said why.
struct Outcome {
    bool wentOn = false;
    std::string said;
};

// Joins the error and the notes with single spaces, so a save that succeeded with a remark is
// reported too: no error and the notes "a" and "b" give "a b".
Outcome FromSave(const SaveResult& saved) {
    std::string said = saved.error;
    for (const std::string& note : saved.notes) said += (said.empty() ? "" : " ") + note;
    return {saved.ok, said};
}

// Depends on the clock, so the DayFolder row calls it from a lambda when its test runs, not when
// the table is built.
std::string Today() {
    return std::string(kBackupFolderName) + "/" + BackupDay(std::time(nullptr));
}

HistoryRecord ARecord() {
    HistoryRecord r;
    r.time = std::time(nullptr);
    r.student = "Ann";
    r.subject = "Geography";
    r.level = 2;
    r.seconds = 30;
    return r;
}

// The next names TemporaryFor gives for `path`: a trap laid at each of them.
std::vector<std::string> NextTemporaries(const std::string& path) {
    // Asking for a name uses one up: if this call gives a name ending in "-7", the traps go at 8,
    // 9 and 10. This relies on the counter rising by one a call; three traps still catch an action
    // that draws a name or two before the one it writes.
    const std::string now = TemporaryFor(path);
    // The last dash is the one before the number, as the folder's own path may hold dashes. The
    // number must end the name, since whatever followed it would be lost when the names are put
    // together again.
    const size_t dash = now.rfind('-');
    const unsigned next = static_cast<unsigned>(std::stoul(now.substr(dash + 1))) + 1;
    std::vector<std::string> names;
    for (unsigned n = next; n < next + 3; ++n)
        names.push_back(fs::path(now.substr(0, dash + 1) + std::to_string(n)).filename().string());
    return names;
}

struct PathRow {
    const char* name;
    bool folder;  // a folder belongs at the path
    // The names in the data folder the trap is laid at (one, or the next temporaries).
    std::function<std::vector<std::string>()> paths;
    std::function<Outcome(const fs::path& data)> act;
};

// The path is captured by copy, because the returned function is kept in the table long after the
// parameter is gone.
std::function<std::vector<std::string>()> At(std::string path) {
    return [path] { return std::vector<std::string>{path}; };
}

// Built once and kept for the whole run, so Cell can refer to a row by its index. Cells reads the
// table while tests are registered, before any SetUp, which is why names that hang on globals or
// on the day are worked out inside lambdas.
const std::vector<PathRow>& Rows() {
    static const std::vector<PathRow> rows = {
        {"StudentsFile", false, At("Skolaro_Students.dat"),
         [](const fs::path&) { return FromSave(SaveStudents()); }},
        {"StudentsTemporary", false, [] { return NextTemporaries(gsStudentsFile); },
         [](const fs::path&) { return FromSave(SaveStudents()); }},
        {"StudentsSetAside", false, At("Skolaro_Students.dat.damaged-1"),
         [](const fs::path&) {
             // The students file itself is an ordinary file with unreadable content. Loading it
             // has to set it aside, and the trap waits at the name it would be kept under; a
             // filled keptAs counts as having gone on.
             WriteBytes(gsStudentsFile, "damaged");
             gStudents.clear();
             const LoadResult loaded = LoadStudents();
             return Outcome{!loaded.keptAs.empty(), loaded.reason + " " + loaded.keptAs};
         }},
        {"TestsFile", false, At("Skolaro_Tests.dat"), [](const fs::path&) { return FromSave(SaveTests()); }},
        {"TestsTemporary", false, [] { return NextTemporaries(gsTestsFile); },
         [](const fs::path&) { return FromSave(SaveTests()); }},
        {"BlankPage", false, At("blank.html"),
         [](const fs::path&) {
             // A bare bool comes back and there is nothing to say, so this row passes only if the
             // call returns true under each trap.
             return Outcome{WriteBlankPageIfMissing(gsBlankFile), ""};
         }},
        {"WriteProbe", false,
         [] { return NextTemporaries((fs::path(gsDataPath) / ".lernova-write-test").string()); },
         [](const fs::path& data) {
             const std::string problem = PrepareFolder(data.string());
             return Outcome{problem.empty(), problem};
         }},
        {"History", false, At(std::string(kHistoryFileName)),
         [](const fs::path&) { return FromSave(AppendHistory(HistoryFilePath(), ARecord())); }},
        {"Settings", false, At(std::string(kSettingsFileName)),
         [](const fs::path&) {
             return FromSave(UpdateTeacherSettings([](TeacherSettings& s) {
                                 s.SetExtraTime(1, "Ann", ExtraTime::Percent(50), {});
                             }).saved);
         }},
        {"DataLock", false, At(kDataLockName),
         [](const fs::path&) {
             // The Outcome is built while the lock is still in scope; the lock's destructor runs
             // after that, when the lambda returns.
             const DataLock lock(gsDataPath);
             return Outcome{static_cast<bool>(lock), lock.Error()};
         }},
        {"EditorLock", false, At(kEditorLockName),
         [](const fs::path&) {
             const LockAttempt editor = TryEditorLock(gsDataPath);
             return Outcome{editor.lock.Held(), editor.error};
         }},
        {"BackupsFolder", true, At(kBackupFolderName),
         [](const fs::path&) { return FromSave(SaveStudents()); }},
        {"DayFolder", true, [] { return std::vector<std::string>{Today()}; },
         [](const fs::path&) { return FromSave(SaveStudents()); }},
        {"BackedUpFile", false, At("Lernova_Extra.txt"),
         [](const fs::path& data) {
             // Here the trap stands where the backup reads, not where it writes. A link followed
             // by the copy would bring outside bytes into the backup, which the scan at the end of
             // the test looks for.
             const std::string problem = KeepDailyBackup(data.string(), std::time(nullptr));
             return Outcome{problem.empty(), problem};
         }},
        {"RestoredFile", false, At("Skolaro_Students.dat"),
         [](const fs::path& data) {
             // SetUp put a copy of the students file into the backup of this day, so there is
             // something to restore onto the trapped path.
             const RestoreResult restored = RestoreBackup(data.string(), "2020-01-01", std::time(nullptr));
             return Outcome{restored.ok, restored.error};
         }},
        {"ScoresExport", false, At("Scores.csv"),
         [](const fs::path& data) { return FromSave(ExportScores((data / "Scores.csv").string(), HistoryFile{}, ReportOptions{})); }},
        {"HistoryExport", false, At("History.csv"),
         [](const fs::path& data) {
             return FromSave(ExportHistory(ReadHistory(HistoryFilePath()), (data / "History.csv").string(),
                                           kFirstDay, kLastDay)
                                 .saved);
         }},
        {"QuestionsExport", false, At("Questions.csv"),
         [](const fs::path& data) {
             const std::string error = WriteExportFile((data / "Questions.csv").string(), ExportSubject(1));
             return Outcome{error.empty(), error};
         }},
    };
    return rows;
}

struct Cell {
    size_t row;
    Trap trap;
};

// Pairs each row with each trap that fits it: 18 rows with 4 traps each make 72 cells.
std::vector<Cell> Cells() {
    std::vector<Cell> cells;
    for (size_t r = 0; r < Rows().size(); ++r)
        for (Trap trap : {Trap::LinkToFile, Trap::LinkToFolder, Trap::DanglingLink, Trap::FolderForFile,
                          Trap::FileForFolder}) {
            // A folder where a folder belongs, or a file where a file belongs, is no trap.
            if (Rows()[r].folder ? trap == Trap::FolderForFile : trap == Trap::FileForFolder) continue;
            cells.push_back({r, trap});
        }
    return cells;
}

class PathTraps : public DataFolderTest, public ::testing::WithParamInterface<Cell> {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // The skip returns from SetUp, so the test body does not run, but TearDown still does.
        if (::geteuid() != 0) GTEST_SKIP() << "planting a link of another user needs root";
        // A sibling of the data folder, such as x-outside beside x, so that scanning the data
        // folder does not meet it except through a link.
        outside_ = folder_.parent_path() / (folder_.filename().string() + "-outside");
        fs::remove_all(outside_);
        MakeOutsideTree(outside_);
        // Shortens the wait for a lock that cannot be had. The setting is static and outlives the
        // test, so TearDown puts the default back.
        DataLock::SetTimes(LockWait{std::chrono::milliseconds(1500)});
        // A class as the program leaves it: both files, a test in the history, a backup.
        BuildDefaultTests();
        AddStudent();
        gStudents[0].Name = "Ann";
        // The save comes before the backup is laid out below, since the backup is a copy of the
        // students file on disk.
        ASSERT_TRUE(SaveStudentsAndTests().students.ok);
        ASSERT_TRUE(AppendHistory(HistoryFilePath(), ARecord()).ok);
        fs::create_directories(folder_ / kBackupFolderName / "2020-01-01");
        fs::copy_file(gsStudentsFile, folder_ / kBackupFolderName / "2020-01-01" / "Skolaro_Students.dat");
    }
    void TearDown() override {
        DataLock::SetTimes(LockWait{});
        ResetTeacherSettings();
        fs::remove_all(outside_);
        DataFolderTest::TearDown();
    }

    // Clears the place first, as SetUp may have left the program's real file there. On a symbolic
    // link remove_all takes away the link itself and leaves its target alone.
    void Lay(Trap trap, const fs::path& at) {
        std::error_code ec;
        fs::remove_all(at, ec);
        fs::create_directories(at.parent_path());
        const auto plant = [&](const fs::path& target) {
            fs::create_symlink(target, at);
            // lchown changes the owner of the link itself. Plain chown would follow it, altering
            // the outside file and failing on the dangling link.
            ASSERT_EQ(::lchown(at.c_str(), kOtherUser, kOtherGroup), 0);
        };
        switch (trap) {
            case Trap::LinkToFile:
                plant(outside_ / "photo.jpg");
                break;
            case Trap::LinkToFolder:
                plant(outside_ / "holiday");
                break;
            case Trap::DanglingLink:
                // Nothing of this name exists yet, so a write that follows the link would create
                // it and show up as a new entry in the listing.
                plant(outside_ / "made-by-the-program");
                break;
            case Trap::FolderForFile:
                fs::create_directory(at);
                // A file inside keeps the folder from being removed by a plain remove, which
                // succeeds only on an empty folder.
                WriteBytes(at / "inside.txt", "someone's");
                break;
            case Trap::FileForFolder:
                WriteBytes(at, "a file");
                break;
        }
    }
    fs::path outside_;
};

TEST_P(PathTraps, NothingOutsideChangesAndTheProgramSaysWhy) {
    const PathRow& row = Rows()[GetParam().row];
    const Trap trap = GetParam().trap;
    for (const std::string& path : row.paths()) Lay(trap, folder_ / path);
    // Listed after the traps are laid and before the action, so any difference later comes from
    // the action alone.
    const TreeListing before = ListTree(outside_);

    const Outcome outcome = row.act(folder_);

    EXPECT_EQ(ListTree(outside_), before);
    EXPECT_TRUE(outcome.wentOn || !outcome.said.empty()) << "stopped without a word";
    // Nothing of the outside tree was copied into the data folder through a link.
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
        // The link check goes first because is_regular_file follows links; the iterator itself
        // does not descend into linked folders by default.
        if (fs::is_symlink(entry.symlink_status()) || !entry.is_regular_file()) continue;
        const std::string bytes = ReadBytes(entry.path());
        // Whole contents are compared, so these two texts must match what MakeOutsideTree writes,
        // or a copied file would go unnoticed.
        EXPECT_TRUE(bytes != "a photo" && bytes != "the beach") << entry.path();
    }
    std::cout << "| " << row.name << " | " << TrapName(trap) << " | "
              << (outcome.wentOn ? "went on" : "stopped") << (outcome.said.empty() ? "" : ": " + outcome.said)
              << " |\n";
}

// Test names join row and trap, as in StudentsFile_LinkToFile, so two rows may not share a name.
INSTANTIATE_TEST_SUITE_P(EveryPath, PathTraps, ::testing::ValuesIn(Cells()),
                         [](const ::testing::TestParamInfo<Cell>& cell) {
                             return std::string(Rows()[cell.param.row].name) + "_" +
                                    TrapName(cell.param.trap);
                         });

}  // namespace
}  // namespace lernova::testing
