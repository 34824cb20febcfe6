/*
 * Checks which folder ChooseDataFolder picks for the data, what it reports when that folder cannot
 * be used, and how saves and the blank page behave when writing is blocked. The fixture builds a
 * scratch tree under folder_, but leaves both candidate folders unmade, so a test shapes the tree
 * first and only then asks for a choice. The outcome is judged twice: by the returned folder,
 * problem and perUser, and by what is on disk afterwards. Where real permissions matter, a forked
 * child gives up root, makes the choice and hands back only an exit status.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "store/data_folder.h"
#include "store/store.h"

namespace lernova {
namespace {

namespace fs = std::filesystem;
using testing::DataFolderTest;
using testing::FileSizeLimit;
using testing::InChild;
using testing::ReadBytes;
using testing::WriteBytes;

// folder_ stands for the computer: "program" holds the program, "user" is the per-user
// folder, "outside" what no link may make the program write.
class DataFolder : public DataFolderTest {
protected:
    std::string Beside() const { return (folder_ / "program" / "data").string(); }
    std::string User() const { return (folder_ / "user" / "data").string(); }
    fs::path Outside() const { return folder_ / "outside"; }
    // The base SetUp must run first, because it empties and creates folder_. "program" is made
    // without its "data", and "user" is not made at all, so its later presence shows that the
    // per-user folder was started.
    void SetUp() override {
        DataFolderTest::SetUp();
        fs::create_directories(folder_ / "program");
        fs::create_directories(Outside());
        WriteBytes(Outside() / "precious", "keep me");
    }
    // Nothing outside was written or created.
    void ExpectOutsideUntouched() const {
        EXPECT_EQ(ReadBytes(Outside() / "precious"), "keep me");
        // The count catches a new file beside "precious" even when the contents of "precious" are
        // intact.
        EXPECT_EQ(std::distance(fs::directory_iterator(Outside()), fs::directory_iterator()), 1);
    }
    // Sorted, because directory_iterator promises no order and the result is compared with a fixed
    // list.
    static std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DataFolder, MissingFolderIsCreatedBesideTheProgram) {
    const DataFolderChoice choice = ChooseDataFolder(Beside(), User());
    EXPECT_EQ(choice.folder, Beside());
    EXPECT_EQ(choice.problem, "");
    EXPECT_FALSE(choice.perUser);
    EXPECT_TRUE(fs::is_directory(Beside()));
    EXPECT_FALSE(fs::exists(User()));
    EXPECT_TRUE(fs::is_empty(Beside()));  // the write probe leaves nothing behind
}

// A program folder that cannot hold a data folder: an installed copy keeps its data in the
// user's own folder.
TEST_F(DataFolder, InstalledCopyUsesTheUserFolder) {
    // With mode 0755 the other user can pass through "program" but cannot create "data" in it.
    // Opening folder_ itself to everyone makes sure that "program" is the only obstacle.
    ASSERT_EQ(::chmod((folder_ / "program").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
    const std::string user = (folder_ / "nobody" / "data").string();
    fs::create_directory(folder_ / "nobody");
    ASSERT_EQ(::chown((folder_ / "nobody").c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
    // Expectations that fail in a forked child are not seen by the parent's test, so the checks
    // are folded into one bool: status 0 means all of them held. The folders the child made stay
    // on disk, and the parent checks those itself.
    const int status = InChild([&] {
        if (!testing::BecomeAnotherUser()) return false;
        const DataFolderChoice choice = ChooseDataFolder(Beside(), user);
        return choice.folder == user && choice.problem.empty() && choice.perUser;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::is_directory(user));
    EXPECT_FALSE(fs::exists(Beside()));
}

// A data folder that is there but cannot be written is the class's folder all the same: it is
// named with what is wrong, and no folder elsewhere is started.
struct Unusable {
    const char* name;
    std::function<void(const std::string& data, const fs::path& outside)> make;
    // A fragment of the expected message, searched for within the whole text.
    const char* problem;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const Unusable& row, std::ostream* out) {
    *out << row.name;
}

class UnusableDataFolder : public DataFolder, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableDataFolder, IsNamedAndNotReplaced) {
    GetParam().make(Beside(), Outside());
    const DataFolderChoice choice = ChooseDataFolder(Beside(), User());
    EXPECT_EQ(choice.folder, Beside());
    EXPECT_FALSE(choice.perUser);
    EXPECT_NE(choice.problem.find("\"" + Beside() + "\""), std::string::npos) << choice.problem;
    EXPECT_NE(choice.problem.find(GetParam().problem), std::string::npos) << choice.problem;
    // Looks at the parent "user" rather than User(), so a path that was only half created is
    // caught too.
    EXPECT_FALSE(fs::exists(folder_ / "user"));
    ExpectOutsideUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableDataFolder,
    ::testing::Values(Unusable{"PlainFile",
                               [](const std::string& data, const fs::path&) { WriteBytes(data, "x"); },
                               "is a file, not a folder"},
                      Unusable{"DanglingLink",
                               [](const std::string& data, const fs::path& outside) {
                                   // The target lies inside Outside(): creating anything through
                                   // this link would raise the number of entries there from one to
                                   // two.
                                   fs::create_symlink(outside / "share-not-mounted", data);
                               },
                               "which is not there"},
                      Unusable{"LinkToAFile",
                               [](const std::string& data, const fs::path& outside) {
                                   fs::create_symlink(outside / "precious", data);
                               },
                               "a link to a file, not to a folder"}),
    [](const auto& row) { return std::string(row.param.name); });

// A full disk is named too, and the probe that found it out leaves nothing.
TEST_F(DataFolder, FullDiskIsNamedAndTheProbeLeavesNoFile) {
    fs::create_directory(Beside());
    DataFolderChoice choice;
    {
        // With a limit of 0 an empty file can still be created, but its first byte fails. The
        // limit ends with this block, before the checks run.
        const FileSizeLimit limit(0);
        choice = ChooseDataFolder(Beside(), User());
    }
    EXPECT_EQ(choice.folder, Beside());
    EXPECT_NE(choice.problem.find("is full"), std::string::npos) << choice.problem;
    EXPECT_TRUE(fs::is_empty(Beside()));
    EXPECT_FALSE(fs::exists(folder_ / "user"));
}

TEST_F(DataFolder, FolderWithoutWritePermissionIsNamed) {
    fs::create_directory(Beside());
    ASSERT_EQ(::chmod(Beside().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
    const int status = InChild([&] {
        if (!testing::BecomeAnotherUser()) return false;
        const DataFolderChoice choice = ChooseDataFolder(Beside(), User());
        return choice.folder == Beside() && !choice.perUser &&
               choice.problem == "You are not allowed to write in \"" + Beside() + "\".";
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(folder_ / "user"));
}

// A data folder kept elsewhere on purpose, through the user's own link, is used.
TEST_F(DataFolder, OwnLinkToAFolderElsewhereIsUsed) {
    fs::create_directory(Outside() / "class");
    fs::create_symlink(Outside() / "class", Beside());
    const DataFolderChoice choice = ChooseDataFolder(Beside(), User());
    // The answer is the path of the link, not the folder it leads to.
    EXPECT_EQ(choice.folder, Beside());
    EXPECT_EQ(choice.problem, "");
    EXPECT_TRUE(fs::is_empty(Outside() / "class"));
}

TEST_F(DataFolder, LinkPlantedByAnotherUserIsNotWrittenThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting a link of another user needs root";
    fs::create_symlink(Outside(), Beside());
    // lchown changes the owner of the link itself; chown would follow it and give away Outside()
    // instead.
    ASSERT_EQ(::lchown(Beside().c_str(), testing::kOtherUser, testing::kOtherGroup), 0);
    const DataFolderChoice choice = ChooseDataFolder(Beside(), User());
    EXPECT_NE(choice.problem.find("a link that another user made"), std::string::npos) << choice.problem;
    ExpectOutsideUntouched();
}

// The write test never opens what stands under its name: a planted link keeps its target.
TEST_F(DataFolder, WriteTestDoesNotFollowALink) {
    fs::create_directory(Beside());
    // The name has to be the one the write test uses, otherwise the link is not in its way and the
    // test proves nothing.
    fs::create_symlink(Outside() / "precious", fs::path(Beside()) / ".lernova-write-test");
    EXPECT_EQ(PrepareFolder(Beside()), "");
    ExpectOutsideUntouched();
    EXPECT_EQ(Names(Beside()), std::vector<std::string>{".lernova-write-test"});
}

// Without a home folder there is no per-user folder; an installed copy then says so.
TEST_F(DataFolder, NoHomeGivesNoUserFolder) {
    // A home that is null, empty, "/" or relative counts as none. The second argument, when given,
    // wins over the home and takes the place of its ".local/share" part; a slash at its end is not
    // doubled.
    EXPECT_EQ(PerUserDataFolder(nullptr, nullptr), "");
    EXPECT_EQ(PerUserDataFolder("", nullptr), "");
    EXPECT_EQ(PerUserDataFolder("/", nullptr), "");
    EXPECT_EQ(PerUserDataFolder("relative/home", nullptr), "");
    EXPECT_EQ(PerUserDataFolder("/home/ann", nullptr), "/home/ann/.local/share/Lernova/data");
    EXPECT_EQ(PerUserDataFolder("/home/ann", "/srv/ann"), "/srv/ann/Lernova/data");
    EXPECT_EQ(PerUserDataFolder(nullptr, "/srv/ann/"), "/srv/ann/Lernova/data");

    // A plain file as the parent stops even root from making "data" there, and the empty second
    // argument leaves nowhere to fall back to. The choice then stays with the folder beside the
    // program.
    WriteBytes(folder_ / "program-file", "the program folder cannot hold a folder");
    const std::string beside = (folder_ / "program-file" / "data").string();
    const DataFolderChoice choice = ChooseDataFolder(beside, "");
    EXPECT_EQ(choice.folder, beside);
    EXPECT_FALSE(choice.perUser);
    EXPECT_NE(choice.problem.find("HOME is not set"), std::string::npos) << choice.problem;
}

// While the folder cannot be written, saves are refused with the reason told at start; once
// the cause is gone they work again.
TEST_F(DataFolder, SavesWaitUntilTheFolderCanBeWritten) {
    fs::create_directory(Beside());
    // The fixture pointed the data paths at folder_ itself; they move to the folder whose writing
    // is blocked below.
    SetDataPaths(Beside());
    BuildDefaultTests();
    gStudents.push_back(Student{"Ann", 0, FreshResults(), true});
    {
        const FileSizeLimit limit(0);
        gsDataFolderProblem = ChooseDataFolder(Beside(), User()).problem;
        ASSERT_NE(gsDataFolderProblem, "");
        const SaveResult saved = SaveStudents();
        EXPECT_FALSE(saved.ok);
        EXPECT_TRUE(saved.toldAtStart);
        EXPECT_EQ(saved.error, gsDataFolderProblem);
        EXPECT_TRUE(fs::is_empty(Beside()));
    }
    // Nothing resets gsDataFolderProblem between the blocks: the successful save has to clear it.
    EXPECT_TRUE(SaveStudents().ok);
    EXPECT_EQ(gsDataFolderProblem, "");
    EXPECT_TRUE(fs::exists(gsStudentsFile));
}

TEST_F(DataFolder, BlankPageIsWrittenOnceAndNeverReplaced) {
    const fs::path page = folder_ / "blank.html";
    ASSERT_TRUE(WriteBlankPageIfMissing(page.string()));
    EXPECT_EQ(ReadBytes(page), "<HTML></HTML>\r\n");

    WriteBytes(page, "<p>mine</p>");
    ASSERT_TRUE(WriteBlankPageIfMissing(page.string()));
    EXPECT_EQ(ReadBytes(page), "<p>mine</p>");
}

TEST_F(DataFolder, BlankPageIsNeverWrittenThroughALink) {
    const fs::path page = folder_ / "blank.html";
    // The target does not exist, so a check that follows links would report the page as missing,
    // and a plain open for writing would create the file outside. The return value is left
    // unchecked; only the effect on disk counts.
    fs::create_symlink(Outside() / "made-outside.html", page);
    WriteBlankPageIfMissing(page.string());
    ExpectOutsideUntouched();
    EXPECT_TRUE(fs::is_symlink(page));
}

TEST_F(DataFolder, BlankPageThatCannotBeWrittenIsReportedAndLeavesNothing) {
    EXPECT_FALSE(WriteBlankPageIfMissing((folder_ / "missing" / "blank.html").string()));
    const fs::path page = folder_ / "program" / "blank.html";
    {
        // Here the folder exists and the file can be created but not filled, so the failed attempt
        // has to remove what it started.
        const FileSizeLimit limit(0);
        EXPECT_FALSE(WriteBlankPageIfMissing(page.string()));
    }
    EXPECT_FALSE(fs::exists(page));
}

}  // namespace
}  // namespace lernova
