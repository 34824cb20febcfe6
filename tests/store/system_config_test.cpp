// The system-wide configuration file, and where an installed copy keeps its data.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "file_test_support.h"
#include "store/data_folder.h"
#include "store/store.h"
#include "store/system_config.h"

namespace lernova {
namespace {

namespace fs = std::filesystem;
using testing::DataFolderTest;
using testing::InChild;
using testing::WriteBytes;

// One row of ConfigText. Folder and problem are both checked for each row, so a row that expects a
// problem also expects the folder to be empty.
struct ParseCase {
    const char* name;
    std::string text;
    std::string folder;   // the data-folder taken
    std::string problem;  // a part of the problem; empty: none
};

void PrintTo(const ParseCase& row, std::ostream* out) {
    *out << row.name;
}

class ConfigText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ConfigText, GivesTheFolderOrSaysWhichLineIsWrong) {
    // The text is passed in directly and nothing is created at this path; the test needs it
    // because the problem message must quote it.
    const SystemConfig config = ParseSystemConfig(GetParam().text, "/etc/lernova/lernova.conf");
    EXPECT_EQ(config.dataFolder, GetParam().folder);
    if (GetParam().problem.empty()) {
        EXPECT_EQ(config.problem, "");
    } else {
        // The row's text must follow directly after "cannot be used: ", so it has to be the start
        // of the reason and not just some words from it.
        EXPECT_NE(config.problem.find("\"/etc/lernova/lernova.conf\" cannot be used: " + GetParam().problem),
                  std::string::npos)
            << config.problem;
    }
}

// The NotText row passes the length 18 because the text holds a zero byte: "data-folder = /a" is
// 16 characters, then come the zero byte and "b". Built from the literal alone, the string would
// stop at the zero byte and become a valid setting. In the row with blanks, /srv/class//3b/ is
// expected as /srv/class/3b: the double slash shrinks to one and the final slash goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigText,
    ::testing::Values(
        ParseCase{"Empty", "", "", ""},
        ParseCase{"OnlyComments", "# data-folder = /srv/class/3b\n\n   # more\n", "", ""},
        ParseCase{"AFolder", "data-folder = /srv/class/3b\n", "/srv/class/3b", ""},
        ParseCase{"BlanksCarriageReturnAndTrailingSlash", "\t data-folder=/srv/class//3b/  \r\n", "/srv/class/3b", ""},
        ParseCase{"QuotedWithASpace", "data-folder = \"/srv/class 3b\"", "/srv/class 3b", ""},
        ParseCase{"HashInsideTheValue", "data-folder = /srv/class#3", "/srv/class#3", ""},
        ParseCase{"RelativeFolder", "# x\ndata-folder = class/3b\n", "", "line 2 gives data-folder \"class/3b\""},
        ParseCase{"NoFolder", "data-folder =\n", "", "line 1 gives data-folder no folder"},
        ParseCase{"TheRootFolder", "data-folder = /\n", "", "line 1 gives data-folder the root folder"},
        ParseCase{"MisspeltName", "data_folder = /srv/class/3b\n", "", "line 1 sets \"data_folder\""},
        ParseCase{"NoEqualsSign", "data-folder /srv/class/3b\n", "", "line 1 is not of the form name = value"},
        ParseCase{"SetTwice", "data-folder = /a\ndata-folder = /b\n", "", "line 2 sets data-folder again (line 1"},
        ParseCase{"NotText", std::string("data-folder = /a\0b", 18), "", "it is not a text file"}),
    [](const auto& row) { return std::string(row.param.name); });

// folder_ stands for the computer: "usr/bin" holds the installed program, "home" the user's
// own folder, "etc/lernova.conf" the configuration file.
class InstalledCopy : public DataFolderTest {
public:
    // The base SetUp runs first because the lines after it build on folder_. "srv" is made here
    // but "mnt" is not, which separates a configured folder that can be made from one whose
    // parents are missing.
    void SetUp() override {
        DataFolderTest::SetUp();
        fs::create_directories(folder_ / "usr" / "bin");
        fs::create_directories(folder_ / "etc");
        fs::create_directories(folder_ / "srv");
    }
    std::string Path(const char* name) const { return (folder_ / name).string(); }
    // Builds a fresh value on each call, so a test may change its own copy without moving the file
    // that Configure writes. The configuration file is named here but not created.
    DataFolderPlaces Places() const {
        DataFolderPlaces places;
        places.besideProgram = Path("usr/bin/data");
        places.perUser = Path("home/.local/share/Lernova/data");
        places.installed = true;
        places.configFile = Path("etc/lernova.conf");
        return places;
    }
    void Configure(const std::string& text) const { WriteBytes(Places().configFile, text); }
};

struct PlaceCase {
    const char* name;
    // Runs after Places() and before the decision. It can put things on disk through the fixture
    // and change the places through the second argument.
    std::function<void(InstalledCopy&, DataFolderPlaces&)> make;
    const char* folder;   // relative to folder_
    bool usable;          // no problem
    bool perUser;
    // In a row marked usable the problem must be empty, so a text given here has to come from the
    // note.
    const char* told;     // a part of the problem or the note; empty: none
};

void PrintTo(const PlaceCase& row, std::ostream* out) {
    *out << row.name;
}

// The parameter comes in through WithParamInterface because InstalledCopy already has the
// GoogleTest fixture as a base; TestWithParam would add a second one.
class DataFolderOfAnInstalledCopy : public InstalledCopy, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(DataFolderOfAnInstalledCopy, FollowsTheCommandLineThenTheConfigurationThenTheUser) {
    DataFolderPlaces places = Places();
    GetParam().make(*this, places);
    const DataFolderDecision decision = DecideDataFolder(places);
    const DataFolderChoice& choice = decision.choice;
    EXPECT_EQ(choice.folder, Path(GetParam().folder));
    EXPECT_EQ(choice.problem.empty(), GetParam().usable) << choice.problem;
    EXPECT_EQ(choice.perUser, GetParam().perUser);
    EXPECT_FALSE(decision.problemLasts);
    // Joined so that a row need not say which of the two carries the text, and so that an empty
    // "told" requires both to be empty.
    const std::string told = choice.problem + decision.note;
    if (*GetParam().told == '\0') {
        EXPECT_EQ(told, "");
    } else {
        EXPECT_NE(told.find(GetParam().told), std::string::npos) << told;
    }
    // Neither SetUp nor the rows that expect a usable folder create it, so finding it here shows
    // that the decision itself made it.
    if (GetParam().usable) {
        EXPECT_TRUE(fs::is_directory(choice.folder));
    }
    // Never beside the program, though that folder could be written; and no folder is made
    // in place of the one chosen.
    EXPECT_FALSE(fs::exists(places.besideProgram));
    if (!GetParam().perUser) {
        EXPECT_FALSE(fs::exists(places.perUser));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderOfAnInstalledCopy,
    ::testing::Values(
        PlaceCase{"NoConfigurationFile", [](InstalledCopy&, DataFolderPlaces&) {},
                  "home/.local/share/Lernova/data", true, true, ""},
        // The file the package installs, as it is.
        PlaceCase{"TheInstalledFileAllComments",
                  [](InstalledCopy& copy, DataFolderPlaces&) {
                      fs::copy_file(LERNOVA_PACKAGING_DIR "/lernova.conf", copy.Places().configFile);
                  },
                  "home/.local/share/Lernova/data", true, true, ""},
        PlaceCase{"AFolder",
                  [](InstalledCopy& copy, DataFolderPlaces&) { copy.Configure("data-folder = " + copy.Path("srv/3b") + "\n"); },
                  "srv/3b", true, false, ""},
        PlaceCase{"AFolderThatCannotBeUsed",
                  [](InstalledCopy& copy, DataFolderPlaces&) {
                      // Neither "mnt" nor "mnt/class" is made. The choice must still name the
                      // configured folder, together with a problem, instead of falling back to
                      // another place.
                      copy.Configure("data-folder = " + copy.Path("mnt/class/3b") + "\n");
                  },
                  "mnt/class/3b", false, false, "The folder is set by data-folder in"},
        PlaceCase{"AFileWhereTheFolderShouldBe",
                  [](InstalledCopy& copy, DataFolderPlaces&) {
                      WriteBytes(copy.Path("srv/3b"), "x");
                      copy.Configure("data-folder = " + copy.Path("srv/3b") + "\n");
                  },
                  "srv/3b", false, false, "is a file, not a folder"},
        PlaceCase{"TheCommandLineBesideIt",
                  [](InstalledCopy& copy, DataFolderPlaces& places) {
                      // The configured folder would be usable by itself, as the row AFolder shows,
                      // so srv/4a can win only through the command line.
                      copy.Configure("data-folder = " + copy.Path("srv/3b") + "\n");
                      places.commandLine = copy.Path("srv/4a");
                  },
                  "srv/4a", true, false, ""},
        PlaceCase{"TheCommandLineBesideABrokenFile",
                  [](InstalledCopy& copy, DataFolderPlaces& places) {
                      // The underscore makes this line invalid. With a folder on the command line
                      // the row expects no word about it, unlike AMisspeltSetting below.
                      copy.Configure("data_folder = " + copy.Path("srv/3b") + "\n");
                      places.commandLine = copy.Path("srv/4a");
                  },
                  "srv/4a", true, false, ""},
        // The user is told and the data are kept in the user's own folder meanwhile.
        PlaceCase{"AMisspeltSetting",
                  [](InstalledCopy& copy, DataFolderPlaces&) { copy.Configure("data_folder = /srv/class/3b\n"); },
                  "home/.local/share/Lernova/data", true, true, "line 1 sets \"data_folder\""},
        PlaceCase{"NotAFile",
                  [](InstalledCopy& copy, DataFolderPlaces&) { fs::create_directory(copy.Places().configFile); },
                  "home/.local/share/Lernova/data", true, true, "it is not a file"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InstalledCopy, AConfigurationFileThatCannotBeReadIsNamed) {
    Configure("data-folder = " + Path("srv/3b") + "\n");
    ASSERT_EQ(::chmod(Places().configFile.c_str(), 0), 0);
    // Opens the test folder to the other user, so that what stops the read is the file's own mode
    // and not the way to it.
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    // The user is changed in a child process so that the tests that follow keep their rights; root
    // would read the file despite mode 0. The checks are returned as one bool because a failed
    // EXPECT in a child would not be counted here.
    const int status = InChild([&] {
        if (!testing::BecomeAnotherUser()) return false;
        const SystemConfig config = ReadSystemConfig(Places().configFile);
        return config.dataFolder.empty() &&
               config.problem == "The configuration file \"" + Places().configFile +
                                     "\" cannot be used: it cannot be read (Permission denied).";
    });
    EXPECT_EQ(status, 0);
}

// Without a home folder an installed copy has nowhere to write: it says so, and keeps refusing
// saves although the folder beside it could be made (by root, say).
TEST_F(InstalledCopy, WithoutAHomeNothingIsEverWrittenBesideIt) {
    DataFolderPlaces places = Places();
    places.perUser.clear();
    const DataFolderDecision decision = DecideDataFolder(places);
    EXPECT_TRUE(decision.problemLasts);
    EXPECT_NE(decision.choice.problem.find("HOME is not set"), std::string::npos) << decision.choice.problem;

    BuildDefaultTests();
    gStudents.push_back(Student{"Ann", 0, FreshResults(), true});
    SetDataPaths(decision.choice.folder);
    gsDataFolderProblem = decision.choice.problem;
    gbDataFolderProblemLasts = decision.problemLasts;
    EXPECT_FALSE(SaveStudents().ok);
    // Asked a second time because a refusal that forgot the problem afterwards would let this save
    // through.
    EXPECT_FALSE(SaveStudents().ok);
    EXPECT_FALSE(fs::exists(places.besideProgram));
}

// A copy that is not installed keeps its folder beside it and never reads the file.
TEST_F(InstalledCopy, ACopyOfItsOwnIgnoresTheConfiguration) {
    Configure("data-folder = " + Path("srv/3b") + "\n");
    DataFolderPlaces places = Places();
    places.installed = false;
    const DataFolderDecision decision = DecideDataFolder(places);
    EXPECT_EQ(decision.choice.folder, places.besideProgram);
    EXPECT_EQ(decision.choice.problem, "");
    EXPECT_FALSE(fs::exists(Path("srv/3b")));
}

TEST_F(InstalledCopy, IsToldByWhereItAndItsModuleLie) {
    const InstallLayout layout{Path("usr/bin"), "../lib/x/lernova", "lernova-teacher.so"};
    const auto touch = [&](const char* name) {
        fs::create_directories(fs::path(Path(name)).parent_path());
        WriteBytes(Path(name), "module");
    };
    fs::create_directories(Path("opt/bin"));
    fs::create_directories(Path("build"));
    touch("opt/lib/x/lernova/lernova-teacher.so");
    touch("build/lernova-teacher.so");
    // This copy has the module in both places. The one beside the program must decide, so the copy
    // does not count as installed.
    touch("both/bin/lernova-teacher.so");
    touch("both/lib/x/lernova/lernova-teacher.so");
    fs::create_directories(Path("bare"));
    // No module was put under usr/lib, so the answer rests on the folder being the one named in
    // the layout.
    EXPECT_TRUE(IsInstalledCopy(Path("usr/bin"), layout));       // where it was built for
    EXPECT_TRUE(IsInstalledCopy(Path("usr/bin/"), layout));
    EXPECT_TRUE(IsInstalledCopy(Path("opt/bin"), layout));       // installed elsewhere
    EXPECT_FALSE(IsInstalledCopy(Path("build"), layout));        // the build folder
    EXPECT_FALSE(IsInstalledCopy(Path("both/bin"), layout));     // its own module beside it
    EXPECT_FALSE(IsInstalledCopy(Path("bare"), layout));
    // The link gives the same folder another name, so comparing the paths as text would not be
    // enough.
    fs::create_directory_symlink(Path("usr/bin"), Path("bin"));  // a merged /usr
    EXPECT_TRUE(IsInstalledCopy(Path("bin"), layout));
}

}  // namespace
}  // namespace lernova
