// The lock files: one holder at a time, who holds it is known, and a lock that its owner left
// behind is taken over without ever removing a lock that is in use.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "file_test_support.h"
#include "store/backups.h"
#include "store/folder_lock.h"
#include "store/store.h"

namespace lernova::testing {
namespace {

using namespace std::chrono_literals;

class LockFiles : public DataFolderTest {
protected:
    std::string LockPath() const { return (folder_ / kDataLockName).string(); }
    void WriteLock(const std::string& computer, long process, long since) const {
        WriteBytes(LockPath(), "Lernova lock\ncomputer=" + computer + "\nprocess=" + std::to_string(process) +
                                   "\nsince=" + std::to_string(since) + "\ntoken=left-behind\n");
    }
    // The number of a process that has ended.
    static pid_t EndedProcess() {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }
};

TEST_F(LockFiles, OneHolderAtATimeAndTheOthersLearnWho) {
    LockAttempt first = TryLock(LockPath(), 600s);
    ASSERT_TRUE(first.lock.Held()) << first.error;
    const LockAttempt second = TryLock(LockPath(), 600s);
    EXPECT_FALSE(second.lock.Held());
    ASSERT_TRUE(second.owner.has_value());
    EXPECT_EQ(second.owner->computer, ThisComputer());
    EXPECT_EQ(second.owner->process, ::getpid());
    EXPECT_NE(DescribeOwner(*second.owner).find(ThisComputer()), std::string::npos);

    first.lock.Release();
    EXPECT_FALSE(fs::exists(LockPath()));
    EXPECT_TRUE(TryLock(LockPath(), 600s).lock.Held());
    EXPECT_FALSE(fs::exists(LockPath()));  // released when the attempt went
}

struct LeftBehind {
    const char* name;
    bool sameComputer;
    bool processEnded;
    long ageSeconds;
    bool takenOver;
};

void PrintTo(const LeftBehind& row, std::ostream* out) {
    *out << row.name;
}

class LockLeftBehind : public LockFiles, public ::testing::WithParamInterface<LeftBehind> {};

// A lock is taken over when its process has ended on this computer, or when it is far too
// old; a young lock of a live process, or of another computer, is respected.
TEST_P(LockLeftBehind, IsTakenOverOnlyWhenItsOwnerIsGone) {
    const LeftBehind& row = GetParam();
    const long process = row.processEnded ? EndedProcess() : ::getppid();
    WriteLock(row.sameComputer ? ThisComputer() : "another-computer", process,
              static_cast<long>(std::time(nullptr)) - row.ageSeconds);
    if (row.ageSeconds > 0)
        fs::last_write_time(LockPath(), fs::file_time_type::clock::now() - std::chrono::seconds(row.ageSeconds));
    const LockAttempt attempt = TryLock(LockPath(), 600s);
    EXPECT_EQ(attempt.lock.Held(), row.takenOver) << attempt.error;
    EXPECT_EQ(Listing().size(), 1u);  // no stale copy left lying about
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockLeftBehind,
    ::testing::Values(LeftBehind{"ProcessEndedHere", true, true, 0, true},
                      LeftBehind{"ProcessAliveHere", true, false, 0, false},
                      LeftBehind{"AnotherComputerYoung", false, true, 0, false},
                      LeftBehind{"AnotherComputerFarTooOld", false, false, 3600, true}),
    [](const auto& row) { return std::string(row.param.name); });

// A waiter takes over a lock it has seen unchanged for long enough, whatever the clocks of
// the other computers say, and takes a lock released meanwhile at once.
TEST_F(LockFiles, AWaiterTakesOverALockThatNeverChanges) {
    WriteLock("another-computer", 1, static_cast<long>(std::time(nullptr)) + 3600);  // a clock ahead
    LockWait times;
    times.wait = 5s;
    times.staleUnchanged = 300ms;
    const auto start = std::chrono::steady_clock::now();
    const LockAttempt attempt = WaitForLock(LockPath(), times);
    EXPECT_TRUE(attempt.lock.Held()) << attempt.error;
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);

    LockWait patient;
    patient.wait = 200ms;
    patient.staleUnchanged = 10s;
    const LockAttempt refused = WaitForLock(LockPath(), patient);
    EXPECT_FALSE(refused.lock.Held());
    EXPECT_TRUE(refused.owner.has_value());
}

TEST_F(LockFiles, AWaiterGetsTheLockWhenItIsReleased) {
    LockAttempt holder = TryLock(LockPath(), 600s);
    ASSERT_TRUE(holder.lock.Held());
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        holder.lock.Release();
    });
    LockWait times;
    times.wait = 5s;
    const LockAttempt waiter = WaitForLock(LockPath(), times);
    release.join();
    EXPECT_TRUE(waiter.lock.Held()) << waiter.error;
}

// Releasing a lock that another copy has since taken over leaves that copy's lock alone.
TEST_F(LockFiles, ReleaseNeverRemovesAnotherCopysLock) {
    LockAttempt mine = TryLock(LockPath(), 600s);
    ASSERT_TRUE(mine.lock.Held());
    WriteLock("another-computer", 42, static_cast<long>(std::time(nullptr)));
    mine.lock.Release();
    ASSERT_TRUE(fs::exists(LockPath()));
    EXPECT_NE(ReadBytes(LockPath()).find("another-computer"), std::string::npos);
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
        EXPECT_TRUE(fs::exists(LockPath()));
        EXPECT_FALSE(TryLock(LockPath(), 600s).lock.Held());
    }
    EXPECT_FALSE(fs::exists(LockPath()));

    // Held by another copy for longer than a save waits: the save fails and says who.
    WriteLock("another-computer", 1, static_cast<long>(std::time(nullptr)));
    const LockWait saved = DataLock::Times();
    LockWait shortWait;
    shortWait.wait = 100ms;
    DataLock::SetTimes(shortWait);
    BuildDefaultTests();
    const SaveResult result = SaveTests();
    DataLock::SetTimes(saved);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("another-computer"), std::string::npos) << result.error;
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
