#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "store/data_folder.h"

namespace lernova {
namespace {

namespace fs = std::filesystem;

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("LERNOVA_TEST_TMP");
        root_ =
            fs::path(base ? base : fs::temp_directory_path().string()) /
            ("data_folder_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path root_;
};

TEST_F(DataFolder, MissingFolderIsCreatedBesideTheProgram) {
    const std::string data = (root_ / "program" / "data").string();
    EXPECT_EQ(ChooseDataFolder(data, (root_ / "user").string()), data);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_FALSE(fs::exists(root_ / "user"));
    EXPECT_TRUE(fs::is_empty(data));  // the write probe leaves nothing behind
}

TEST_F(DataFolder, UnusableProgramFolderFallsBackToTheUserFolder) {
    std::ofstream(root_ / "program") << "a file where the folder should be";
    const std::string user = (root_ / "user" / "data").string();
    EXPECT_EQ(ChooseDataFolder((root_ / "program" / "data").string(), user), user);
    EXPECT_TRUE(fs::is_directory(user));
}

TEST_F(DataFolder, NeitherUsableGivesNothing) {
    std::ofstream(root_ / "file") << "x";
    EXPECT_EQ(ChooseDataFolder((root_ / "file" / "a").string(), (root_ / "file" / "b").string()), "");
}

TEST_F(DataFolder, BlankPageIsWrittenOnceAndNeverReplaced) {
    const fs::path page = root_ / "blank.html";
    ASSERT_TRUE(WriteBlankPageIfMissing(page.string()));
    EXPECT_EQ(Read(page), "<HTML></HTML>\r\n");

    std::ofstream(page, std::ios::binary) << "<p>mine</p>";
    ASSERT_TRUE(WriteBlankPageIfMissing(page.string()));
    EXPECT_EQ(Read(page), "<p>mine</p>");
}

TEST_F(DataFolder, BlankPageThatCannotBeWrittenIsReported) {
    EXPECT_FALSE(WriteBlankPageIfMissing((root_ / "missing" / "blank.html").string()));
}

}  // namespace
}  // namespace lernova
