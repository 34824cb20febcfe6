// The backups folder: the day's first state and one an hour, kept without ever reaching
// through a planted link or removing what the program did not make, shared with the folder's
// group, listed with what each holds, and restored after keeping today's files aside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "file_test_support.h"
#include "outside_tree.h"
#include "store/backups.h"
#include "store/store.h"

namespace lernova::testing {
namespace {

class Backups : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        outside_ = folder_.parent_path() / (folder_.filename().string() + "-outside");
        fs::remove_all(outside_);
        MakeOutsideTree(outside_);
        BuildDefaultTests();
        AddStudent();
        gStudents[0].Name = "Ann";
        ASSERT_TRUE(SaveStudentsAndTests().students.ok);
        fs::remove_all(folder_ / kBackupFolderName);
    }
    void TearDown() override {
        fs::remove_all(outside_);
        DataFolderTest::TearDown();
    }
    fs::path Backups_() const { return folder_ / kBackupFolderName; }
    static std::vector<std::string> NamesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A link as another user plants it: the program may not follow it.
    static void Plant(const fs::path& target, const fs::path& link) {
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), kOtherUser, kOtherGroup), 0);
    }
    fs::path outside_;
};

constexpr std::time_t kNoon = 1'796'997'600;  // the start of an hour of a fixed day

// The attack that was seen: "backups" planted as a link to the teacher's photos.
TEST_F(Backups, APlantedBackupsLinkIsNeverFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting a link of another user needs root";
    Plant(outside_, Backups_());
    const TreeListing before = ListTree(outside_);

    gStudents[0].Name = "Anna";
    const SaveResult saved = SaveStudents();
    ASSERT_TRUE(saved.ok) << saved.error;  // the save itself goes on
    EXPECT_EQ(ListTree(outside_), before);
    ASSERT_EQ(saved.notes.size(), 1u);
    EXPECT_TRUE(IsBackupProblem(saved.notes[0]));
    EXPECT_NE(saved.notes[0].find("is a link that another user made"), std::string::npos) << saved.notes[0];
    EXPECT_TRUE(fs::is_symlink(Backups_()));

    gStudents[0].Name = "Anne";
    EXPECT_TRUE(SaveStudents().notes.empty());  // told once, not at every save
}

// Rotation removes only the oldest of the folders the program made, one file at a time.
TEST_F(Backups, RotationRemovesOnlyFoldersTheProgramMade) {
    fs::create_directory(Backups_());
    for (int day = 1; day <= 20; ++day) {
        const fs::path folder =
            Backups_() / ("2020-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day));
        fs::create_directory(folder);
        WriteBytes(folder / "Skolaro_Students.dat", "old");
        WriteBytes(folder / "Lernova_History.csv", "old");
    }
    fs::create_directory(Backups_() / "2019-12-30");
    WriteBytes(Backups_() / "2019-12-30" / "photo.jpg", "");  // not a name of ours
    fs::create_directory(Backups_() / "2019-12-31");
    fs::create_directory(Backups_() / "2019-12-31" / "Skolaro_Tests.dat");  // a folder by a file's name
    fs::create_directory_symlink(outside_ / "holiday", Backups_() / "2019-12-29");
    fs::create_directories(Backups_() / "kept by hand");
    const TreeListing before = ListTree(outside_);

    ASSERT_EQ(KeepDailyBackup(gsDataPath, kNoon), "");
    EXPECT_EQ(ListTree(outside_), before);
    const std::vector<std::string> left = NamesIn(Backups_());
    std::vector<std::string> expected = {"2019-12-29", "2019-12-30", "2019-12-31"};
    for (int day = 8; day <= 20; ++day)
        expected.push_back("2020-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day));
    expected.push_back(BackupDay(kNoon));
    expected.push_back("kept by hand");
    EXPECT_EQ(left, expected);
    EXPECT_EQ(ReadBytes(Backups_() / "2019-12-30" / "photo.jpg"), "");
}

// The day's first state, then one state an hour during use, the last 24 of them; with the
// history and the settings, never the locks.
TEST_F(Backups, TheDaysFirstStateAndOneEachHour) {
    WriteBytes(folder_ / "Lernova_History.csv", "history 0");
    WriteBytes(folder_ / "Lernova_Settings.txt", "settings");
    WriteBytes(folder_ / "Lernova_Data.lock", "a lock");
    WriteBytes(folder_ / "Lernova_Data.lock.stale-x", "an old lock");
    WriteBytes(folder_ / "Skolaro_Students.dat.tmp-host-1-1", "a temporary");
    const std::string students = ReadBytes(gsStudentsFile);

    ASSERT_EQ(KeepDailyBackup(gsDataPath, kNoon), "");
    const fs::path day = Backups_() / BackupDay(kNoon);
    EXPECT_EQ(NamesIn(day),
              (std::vector<std::string>{"Lernova_History.csv", "Lernova_Ids.txt", "Lernova_Settings.txt",
                                        "Skolaro_Students.dat", "Skolaro_Tests.dat"}));
    EXPECT_EQ(ReadBytes(day / "Skolaro_Students.dat"), students);

    // The next save keeps the state of its hour.
    WriteBytes(folder_ / "Lernova_History.csv", "history 0, later");
    ASSERT_EQ(KeepDailyBackup(gsDataPath, kNoon + 60), "");
    ASSERT_EQ(KeepDailyBackup(gsDataPath, kNoon + 120), "");
    EXPECT_EQ(NamesIn(Backups_()), (std::vector<std::string>{BackupDay(kNoon), BackupHour(kNoon)}));
    EXPECT_EQ(ReadBytes(Backups_() / BackupHour(kNoon) / "Lernova_History.csv"), "history 0, later");
    for (int hour = 1; hour <= 30; ++hour) {
        WriteBytes(folder_ / "Lernova_History.csv", "history " + std::to_string(hour));
        ASSERT_EQ(KeepDailyBackup(gsDataPath, kNoon + hour * 3600), "");
        ASSERT_EQ(KeepDailyBackup(gsDataPath, kNoon + hour * 3600 + 1800), "");  // once an hour
        EXPECT_EQ(ReadBytes(Backups_() / BackupHour(kNoon + hour * 3600) / "Lernova_History.csv"),
                  "history " + std::to_string(hour));
    }
    std::vector<std::string> hours;
    for (const std::string& name : NamesIn(Backups_()))
        if (name.size() == 13) hours.push_back(name);
    ASSERT_EQ(hours.size(), 24u);
    EXPECT_EQ(hours.front(), BackupHour(kNoon + 7 * 3600));
    EXPECT_EQ(ReadBytes(day / "Lernova_History.csv"), "history 0");  // the day's first stays
}

// In a lab the folder belongs to a class group: what the program makes under "backups" is
// the group's to read and write, whatever the umask, and keeps the folder's group.
TEST_F(Backups, AreTheFoldersGroupsWhateverTheUmask) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder_.c_str(), static_cast<uid_t>(-1), kOtherGroup), 0);
    }
    ASSERT_EQ(::chmod(folder_.c_str(), 02775), 0);
    const mode_t umask = ::umask(077);
    const std::string kept = KeepDailyBackup(gsDataPath, kNoon);
    const std::string hourly = KeepDailyBackup(gsDataPath, kNoon + 3600);
    ::umask(umask);
    ASSERT_EQ(kept, "");
    ASSERT_EQ(hourly, "");
    struct stat folder {};
    ASSERT_EQ(::stat(folder_.c_str(), &folder), 0);
    for (const fs::path& path :
         {Backups_(), Backups_() / BackupDay(kNoon), Backups_() / BackupHour(kNoon + 3600)}) {
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 02070, 02070u) << path;
        EXPECT_EQ(info.st_gid, folder.st_gid) << path;
        for (const auto& file : fs::directory_iterator(path)) {
            if (file.is_directory()) continue;
            ASSERT_EQ(::stat(file.path().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0060, 0060u) << file.path();
            EXPECT_EQ(info.st_gid, folder.st_gid) << file.path();
        }
    }
}

// A backup that fails is told once for each cause, not at every save and not never.
TEST_F(Backups, AFailureIsToldOnceForEachCause) {
    WriteBytes(Backups_(), "a file where the folder belongs");
    const std::string first = BackupProblemToTell(gsDataPath, kNoon);
    EXPECT_NE(first.find("is a file, not a folder"), std::string::npos) << first;
    EXPECT_EQ(BackupProblemToTell(gsDataPath, kNoon + 10), "");

    fs::remove(Backups_());
    fs::create_directory(Backups_());
    WriteBytes(Backups_() / BackupDay(kNoon), "a file by the day's name");
    const std::string second = BackupProblemToTell(gsDataPath, kNoon + 20);
    EXPECT_NE(second.find("is not a folder the program made"), std::string::npos) << second;
    EXPECT_EQ(BackupProblemToTell(gsDataPath, kNoon + 30), "");

    fs::remove_all(Backups_());
    EXPECT_EQ(BackupProblemToTell(gsDataPath, kNoon + 40), "");  // kept again
    fs::remove_all(Backups_());
    WriteBytes(Backups_(), "the first cause once more");
    EXPECT_EQ(BackupProblemToTell(gsDataPath, kNoon + 50), first);
}

// The list a teacher chooses from, and a restore that keeps today's files aside first.
TEST_F(Backups, AreListedWithWhatTheyHoldAndRestoredAfterKeepingTodayAside) {
    WriteBytes(folder_ / "Lernova_History.csv", "header\r\nline 1\r\nline 2\r\n");
    ASSERT_EQ(KeepDailyBackup(gsDataPath, kNoon), "");
    const std::string ann = ReadBytes(gsStudentsFile);
    AddStudent();
    gStudents[1].Name = "Ben";
    ASSERT_TRUE(SaveStudents().ok);
    fs::remove_all(Backups_() / BackupDay(std::time(nullptr)));  // the save's own, of the real day
    WriteBytes(folder_ / "Lernova_History.csv", "header\r\nline 1\r\nline 2\r\nline 3\r\n");
    ASSERT_EQ(KeepDailyBackup(gsDataPath, kNoon + 3600), "");
    WriteBytes(Backups_() / BackupHour(kNoon + 3600) / "Skolaro_Students.dat", "damaged");
    fs::create_directory(Backups_() / "2000-01-01");
    WriteBytes(Backups_() / "2000-01-01" / "notes.txt", "not ours: not listed");

    const std::vector<BackupInfo> list = ListBackups(gsDataPath);
    ASSERT_EQ(list.size(), 2u);
    const auto find = [&](const std::string& name) {
        return *std::find_if(list.begin(), list.end(), [&](const BackupInfo& b) { return b.name == name; });
    };
    const BackupInfo day = find(BackupDay(kNoon));
    EXPECT_TRUE(day.firstOfDay);
    EXPECT_EQ(day.students, 1);
    EXPECT_EQ(day.subjects, kBuiltInSubjectCount);
    EXPECT_EQ(day.testsTaken, 2);
    const BackupInfo hour = find(BackupHour(kNoon + 3600));
    EXPECT_FALSE(hour.firstOfDay);
    EXPECT_EQ(hour.students, -1);  // damaged
    EXPECT_EQ(hour.testsTaken, 3);
    const auto newest = NewestBackupThatLoads(gsDataPath, "Skolaro_Students.dat");
    ASSERT_TRUE(newest.has_value());
    EXPECT_EQ(newest->name, BackupDay(kNoon));

    const std::string today = ReadBytes(gsStudentsFile);
    const RestoreResult restored = RestoreBackup(gsDataPath, BackupDay(kNoon), kNoon + 7200);
    ASSERT_TRUE(restored.ok) << restored.error;
    EXPECT_EQ(ReadBytes(gsStudentsFile), ann);
    EXPECT_EQ(ReadBytes(folder_ / "Lernova_History.csv"), "header\r\nline 1\r\nline 2\r\n");
    EXPECT_EQ(ReadBytes(fs::path(restored.keptAside) / "Skolaro_Students.dat"), today);
    EXPECT_EQ(ReadBytes(fs::path(restored.keptAside) / "Lernova_History.csv"),
              "header\r\nline 1\r\nline 2\r\nline 3\r\n");
    EXPECT_EQ(ListBackups(gsDataPath).size(), 3u);  // the files kept aside can be restored too

    EXPECT_FALSE(RestoreBackup(gsDataPath, "2000-01-01", kNoon).ok);  // not one of ours
    EXPECT_FALSE(RestoreBackup(gsDataPath, "../outside", kNoon).ok);
}

}  // namespace
}  // namespace lernova::testing
