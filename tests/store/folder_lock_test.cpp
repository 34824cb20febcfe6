// The lock files: one holder at a time, who holds it is known, and a lock that its owner left
// behind is taken over without ever removing a lock that is in use.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "file_test_support.h"
#include "lock_holder.h"
#include "store/backups.h"
#include "store/folder_lock.h"
#include "store/store.h"

namespace lernova::testing {
namespace {

using namespace std::chrono_literals;

class LockFiles : public DataFolderTest {
protected:
    std::string LockPath() const { return (folder_ / kDataLockName).string(); }
};

TEST_F(LockFiles, OneHolderAtATimeAndTheOthersLearnWho) {
    LockAttempt first = TryLock(LockPath());
    ASSERT_TRUE(first.lock.Held()) << first.error;
    const LockAttempt second = TryLock(LockPath());
    EXPECT_FALSE(second.lock.Held());
    ASSERT_TRUE(second.owner.has_value());
    EXPECT_EQ(second.owner->computer, ThisComputer());
    EXPECT_EQ(second.owner->process, ::getpid());
    EXPECT_NE(DescribeOwner(*second.owner).find(ThisComputer()), std::string::npos);

    first.lock.Release();
    EXPECT_EQ(ReadBytes(LockPath()), "");  // the file stays, saying nobody has it
    EXPECT_TRUE(TryLock(LockPath()).lock.Held());
    EXPECT_TRUE(fs::is_regular_file(LockPath()));
    EXPECT_EQ(Listing(), std::vector<std::string>{});  // free, and nothing else left
}

// What a lock file says never keeps a lock: only a copy that holds it does, and a copy that
// ended, on this computer or another, whatever the time in the file (a clock ahead, or far
// behind), holds nothing. The editor's lock alike.
TEST_F(LockFiles, ALockLeftBehindIsFreeWhateverItSays) {
    const long now = static_cast<long>(std::time(nullptr));
    const struct {
        const char* computer;
        long since;
    } rows[] = {{"this", now}, {"another-computer", now}, {"another-computer", now + 3600},
                {"another-computer", now - 86400}};
    for (const char* name : {kDataLockName, kEditorLockName}) {
        const std::string path = (folder_ / name).string();
        for (const auto& row : rows) {
            const bool here = row.computer == std::string("this");
            WriteBytes(path, "Lernova lock\ncomputer=" + (here ? ThisComputer() : row.computer) +
                                 "\nprocess=" + std::to_string(here ? ::getppid() : 1) +
                                 "\nsince=" + std::to_string(row.since) + "\ntoken=left-behind\n");
            LockAttempt attempt = name == std::string(kEditorLockName) ? TryEditorLock(gsDataPath) : TryLock(path);
            EXPECT_TRUE(attempt.lock.Held()) << name << " " << row.computer << " " << row.since - now << ": "
                                             << attempt.error;
            EXPECT_EQ(Listing().size(), 1u);  // taken where it is: no copy left lying about
        }
        fs::remove(path);
    }
}

TEST_F(LockFiles, ALockHeldByAnotherProcessIsRespectedUntilItEnds) {
    const pid_t holder = HoldLockInChild(LockPath());
    ASSERT_GT(holder, 0);
    const LockAttempt refused = TryLock(LockPath());
    EXPECT_FALSE(refused.lock.Held());
    ASSERT_TRUE(refused.owner.has_value());
    EXPECT_EQ(refused.owner->process, holder);

    // Killed while holding it: the lock is free at once, its file still saying who had it.
    KillLockHolder(holder);
    const auto start = std::chrono::steady_clock::now();
    LockWait times;
    times.wait = 5s;
    const LockAttempt taken = WaitForLock(LockPath(), times);
    EXPECT_TRUE(taken.lock.Held()) << taken.error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST_F(LockFiles, AWaiterGetsTheLockWhenItIsReleasedAndHearsOfTheWait) {
    LockAttempt holder = TryLock(LockPath());
    ASSERT_TRUE(holder.lock.Held());
    std::thread release([&] {
        std::this_thread::sleep_for(300ms);
        holder.lock.Release();
    });
    LockWait times;
    times.wait = 5s;
    std::vector<LockWaitProgress> heard;
    const LockAttempt waiter = WaitForLock(LockPath(), times, [&](const LockWaitProgress& p) { heard.push_back(p); });
    release.join();
    EXPECT_TRUE(waiter.lock.Held()) << waiter.error;
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front().owner.process, ::getpid());
    EXPECT_EQ(heard.front().limit, 5s);
    EXPECT_FALSE(heard.front().over);
    EXPECT_GE(heard[heard.size() - 2].waited, 200ms);
    EXPECT_TRUE(heard.back().over);  // and the line can go
}

// Whatever stands where the lock file belongs: a link is never followed and goes, an empty
// folder goes, a folder with something in it stays and is named. Nothing is left behind.
TEST_F(LockFiles, WhatStandsInTheLockFilesPlace) {
    const fs::path outside = folder_.string() + "-outside";
    fs::create_directories(outside);
    WriteBytes(outside / "photo", "keep");
    fs::create_symlink(outside / "photo", LockPath());
    EXPECT_TRUE(TryLock(LockPath()).lock.Held());
    EXPECT_EQ(ReadBytes(outside / "photo"), "keep");
    fs::remove(LockPath());

    fs::create_directory(LockPath());
    EXPECT_TRUE(TryLock(LockPath()).lock.Held());
    EXPECT_TRUE(fs::is_regular_file(LockPath()));
    fs::remove(LockPath());

    fs::create_directories(fs::path(LockPath()) / "somebody's");
    const LockAttempt refused = TryLock(LockPath());
    EXPECT_FALSE(refused.lock.Held());
    EXPECT_NE(refused.error.find("is a folder"), std::string::npos) << refused.error;
    EXPECT_TRUE(fs::exists(fs::path(LockPath()) / "somebody's"));
    fs::remove_all(LockPath());
    EXPECT_EQ(Listing(), std::vector<std::string>{});
    fs::remove_all(outside);
}

// The data lock nests within one process, and is there for the whole of a save.
TEST_F(LockFiles, TheDataLockNestsAndIsHeldWhileSaving) {
    {
        const DataLock outer(gsDataPath);
        ASSERT_TRUE(outer);
        {
            const DataLock inner(gsDataPath);
            EXPECT_TRUE(inner);
        }
        EXPECT_FALSE(TryLock(LockPath()).lock.Held());
    }
    EXPECT_TRUE(TryLock(LockPath()).lock.Held());

    // Held by another copy for longer than a save waits: the save fails and says who.
    const pid_t holder = HoldLockInChild(LockPath());
    ASSERT_GT(holder, 0);
    const LockWait saved = DataLock::Times();
    LockWait shortWait;
    shortWait.wait = 100ms;
    DataLock::SetTimes(shortWait);
    BuildDefaultTests();
    const SaveResult result = SaveTests();
    DataLock::SetTimes(saved);
    KillLockHolder(holder);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("(process " + std::to_string(holder) + ")"), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(gsTestsFile));
}

TEST_F(LockFiles, TheEditorLockSaysWhoEditsAndIsFreeAgainAfter) {
    LockAttempt editing = TryEditorLock(gsDataPath);
    ASSERT_TRUE(editing.lock.Held());
    const LockAttempt other = TryEditorLock(gsDataPath);
    ASSERT_FALSE(other.lock.Held());
    ASSERT_TRUE(other.owner.has_value());
    EXPECT_GT(other.owner->since, 0);
    editing.lock.Release();
    EXPECT_TRUE(TryEditorLock(gsDataPath).lock.Held());
}

// --- daily backups ----------------------------------------------------------------------------

class DailyBackups : public DataFolderTest {};

TEST_F(DailyBackups, TheFirstSaveOfADayKeepsBothFilesAsTheyWere) {
    BuildDefaultTests();
    AddStudent();
    gStudents[0].Name = "Ann";
    ASSERT_TRUE(SaveStudentsAndTests().students.ok);  // nothing to keep yet
    const fs::path today = folder_ / kBackupFolderName / BackupDay(std::time(nullptr));
    // The first save found nothing on disk; a day's backup starts with the next.
    fs::remove_all(folder_ / kBackupFolderName);
    const std::string students = ReadBytes(gsStudentsFile);
    const std::string tests = ReadBytes(gsTestsFile);

    gStudents[0].Name = "Anna";
    ASSERT_TRUE(SaveStudents().ok);
    EXPECT_EQ(ReadBytes(today / "Skolaro_Students.dat"), students);
    EXPECT_EQ(ReadBytes(today / "Skolaro_Tests.dat"), tests);

    gStudents[0].Name = "Anne";
    ASSERT_TRUE(SaveStudents().ok);
    EXPECT_EQ(ReadBytes(today / "Skolaro_Students.dat"), students);  // once a day
}

TEST_F(DailyBackups, TheLastFourteenDaysAreKept) {
    const fs::path backups = folder_ / kBackupFolderName;
    for (int day = 1; day <= 20; ++day) {
        char name[16];
        std::snprintf(name, sizeof name, "2020-01-%02d", day);
        fs::create_directories(backups / name);
    }
    fs::create_directories(backups / "kept by hand");
    WriteBytes(gsStudentsFile, "x");
    ASSERT_EQ(KeepDailyBackup(gsDataPath, std::time(nullptr)), "");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(backups)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), 15u);
    EXPECT_EQ(left.front(), "2020-01-08");
    EXPECT_EQ(left[13], BackupDay(std::time(nullptr)));
    EXPECT_EQ(left.back(), "kept by hand");
}

}  // namespace
}  // namespace lernova::testing
