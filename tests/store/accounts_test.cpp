// Several student accounts on one class folder, without creating users: forked children
// switch to unused uids of one group, with the usual umask, on a folder with the set-group
// bit and on folders with the sticky bit. Each account must be able to change what the
// others made, and take over a lock another account left behind.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "file_test_support.h"
#include "store/data_folder.h"
#include "store/folder_lock.h"
#include "store/store.h"
#include "teacher/core/history.h"
#include "testing/core/judging.h"
#include "testing/core/test_record.h"

namespace lernova::testing {
namespace {

using namespace std::chrono_literals;

constexpr gid_t kClass = 47100;    // no such group: the class
constexpr uid_t kAccount = 47100;  // kAccount + 1, + 2, ...: students of the class

struct Folder {
    const char* name;
    mode_t mode;
    gid_t group;
};

void PrintTo(const Folder& folder, std::ostream* out) {
    *out << folder.name;
}

class Accounts : public DataFolderTest, public ::testing::WithParamInterface<Folder> {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act as other accounts";
        ASSERT_EQ(::chown(folder_.c_str(), 0, GetParam().group), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), GetParam().mode), 0);
        BuildDefaultTests();
    }
    bool Sticky() const { return (GetParam().mode & S_ISVTX) != 0; }

    // Runs `body` as student account `n` of the class, umask 022; its exit status.
    template <typename Body>
    static int AsAccount(int n, Body body) {
        return InChild([&] {
            const gid_t groups[] = {kClass};
            if (::setgroups(1, groups) != 0 || ::setgid(kClass) != 0 || ::setuid(kAccount + n) != 0) return false;
            ::umask(022);
            return body();
        });
    }

    // What a student does at a test: takes in the class, adds herself, takes a test.
    static bool TakeATest(int n) {
        LoadStudents();
        gnCurrentStudent = AddStudent();
        gStudents[static_cast<size_t>(gnCurrentStudent)].Name = "Kid " + std::to_string(n);
        gnCurrentSubject = 1;
        gnCurrentLevel = 2;
        StoreTestResult(n);
        const SaveResult saved = SaveStudents();
        const std::string told = AddFinishedTestToHistory(saved);
        if (!saved) std::fprintf(stderr, "account %d: %s\n", n, saved.error.c_str());
        if (!told.empty()) std::fprintf(stderr, "account %d: %s\n", n, told.c_str());
        return saved && told.empty();
    }
};

// Every account's test lands in the students file and in the history, and everything any
// of them made stays readable and writable by the others.
TEST_P(Accounts, EachAccountChangesWhatTheOthersMade) {
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(AsAccount(n, [n] { return TakeATest(n); }), 0) << "account " << n;

    ASSERT_TRUE(LoadStudents().outcome == LoadOutcome::Loaded);
    std::vector<std::string> names;
    for (const Student& s : gStudents) names.push_back(s.Name);
    for (const char* kid : {"Kid 1", "Kid 2", "Kid 3"})
        EXPECT_NE(std::find(names.begin(), names.end(), kid), names.end()) << kid;
    const std::string history = ReadBytes(HistoryFilePath());
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 4) << history;  // the heading and 3 tests

    const mode_t folder = GetParam().mode;
    const mode_t shared = (folder & 0066) | 0600;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        if (entry.path().filename() == "backups") continue;
        struct stat info {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0666, shared) << entry.path().filename() << " " << std::oct << info.st_mode;
        if (folder & S_ISGID) {
            EXPECT_EQ(info.st_gid, kClass) << entry.path().filename();
        }
    }
}

// A copy killed while it saves leaves the lock file of its account behind; another account
// takes the lock over at once, where a sticky folder forbids it to remove that file.
TEST_P(Accounts, ALockLeftByAnotherAccountIsTakenOverAtOnce) {
    const int killed = AsAccount(1, [] {
        const DataLock lock(gsDataPath);
        if (lock) ::raise(SIGKILL);
        return false;
    });
    EXPECT_EQ(killed, 100 + SIGKILL);
    struct stat left {};
    ASSERT_EQ(::stat((folder_ / kDataLockName).c_str(), &left), 0);
    EXPECT_EQ(left.st_uid, kAccount + 1);

    EXPECT_EQ(AsAccount(2,
                        [] {
                            LockWait times;
                            times.wait = 10s;
                            DataLock::SetTimes(times);
                            const auto start = std::chrono::steady_clock::now();
                            const bool took = TakeATest(2);
                            return took && std::chrono::steady_clock::now() - start < 2s;
                        }),
              0);
}

// A lock file that its account kept to itself (an older copy of the program made it so) is
// replaced where the folder allows it; in a sticky folder it is named, never waited for.
TEST_P(Accounts, ALockFileOthersMayNotWrite) {
    ASSERT_EQ(AsAccount(1,
                        [this] {
                            WriteBytes(folder_ / kDataLockName, "Lernova lock\ncomputer=old\nprocess=1\n");
                            return true;
                        }),
              0);
    const int status = AsAccount(2, [this] {
        const auto start = std::chrono::steady_clock::now();
        const LockAttempt attempt = WaitForLock((folder_ / kDataLockName).string(), LockWait{10s});
        if (std::chrono::steady_clock::now() - start > 2s) return false;
        if (Sticky()) return !attempt.lock.Held() && attempt.error.find("another account") != std::string::npos;
        return attempt.lock.Held();
    });
    EXPECT_EQ(status, 0);
}

// An account outside the class cannot write the folder: it is told so once (at start, or by
// the students file's save), and never that a score was kept.
TEST_P(Accounts, AnAccountThatMayNotWriteIsNeverToldAScoreWasKept) {
    if (GetParam().mode & S_IWOTH) GTEST_SKIP() << "everybody may write this folder";
    const int status = InChild([this] {
        const gid_t outsider[] = {kClass + 1};
        if (::setgroups(1, outsider) != 0 || ::setgid(kClass + 1) != 0 || ::setuid(kAccount + 9) != 0) return false;
        gStudents = {Student{"Ann", 0, FreshResults(), true}};
        gnCurrentStudent = 0;
        StoreTestResult(3);
        for (const bool toldAtStart : {true, false}) {
            gsDataFolderProblem = toldAtStart ? PrepareFolder(folder_.string()) : std::string();
            if (toldAtStart == gsDataFolderProblem.empty()) return false;
            const SaveResult saved = SaveStudents();
            const std::string told = AddFinishedTestToHistory(saved);
            if (saved || saved.toldAtStart != toldAtStart || !told.empty()) {
                std::fprintf(stderr, "%s / %s\n", saved.error.c_str(), told.c_str());
                return false;
            }
        }
        return true;
    });
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Folders, Accounts,
                         ::testing::Values(Folder{"SetGroup2775", 02775, kClass},
                                           Folder{"StickySetGroup3775", 03775, kClass},
                                           Folder{"StickyForAll1777", 01777, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace lernova::testing
