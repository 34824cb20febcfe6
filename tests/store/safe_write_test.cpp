// Replacing a data file on a real file system: copies saving at once, links, permissions,
// files that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "store/safe_write.h"
#include "store/store.h"

namespace lernova {
namespace {

using testing::DataFolderTest;
using testing::FileSizeLimit;
using testing::InChild;
using testing::kOtherGroup;
using testing::kOtherUser;
using testing::ReadBytes;
using testing::WriteBytes;
namespace fs = std::filesystem;

SaveResult Write(const std::string& path, const std::string& bytes) {
    return WriteFileSafely(path, [&](ByteWriter& out) {
        for (const char c : bytes) out.U16(static_cast<unsigned char>(c));
    });
}

// What Write() puts on disk for `bytes`.
std::string Written(const std::string& bytes) {
    std::string file;
    for (const char c : bytes) {
        file.push_back(c);
        file.push_back('\0');
    }
    return file;
}

class SafeWrite : public DataFolderTest {
protected:
    fs::path File() const { return folder_ / "file.dat"; }
};

// Two processes saving the same file as fast as they can, while this one reads it: every
// read finds one of the two whole files, and neither writer fails or leaves a temporary.
TEST_F(SafeWrite, CopiesSavingAtOnceNeverShowAPartFile) {
    const std::string a(60000, 'a');
    const std::string b(90000, 'b');
    ASSERT_TRUE(Write(File(), a).ok);
    const std::string wholeA = Written(a);
    const std::string wholeB = Written(b);

    std::vector<pid_t> writers;
    for (const std::string* content : {&a, &b}) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int k = 0; k < 300; ++k)
                if (!Write(File(), *content).ok) ::_exit(1);
            ::_exit(0);
        }
        writers.push_back(child);
    }
    int partial = 0;
    int reads = 0;
    std::vector<int> statuses(writers.size(), -1);
    for (size_t done = 0; done < writers.size(); ++reads) {
        const std::string seen = ReadBytes(File());
        if (seen != wholeA && seen != wholeB) ++partial;
        for (size_t w = 0; w < writers.size(); ++w)
            if (statuses[w] == -1 && ::waitpid(writers[w], &statuses[w], WNOHANG) == writers[w]) ++done;
    }
    for (const int status : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    EXPECT_EQ(partial, 0) << "of " << reads << " reads";
    EXPECT_EQ(Listing(), std::vector<std::string>{"file.dat"});
}

TEST_F(SafeWrite, FullDiskLeavesTheOldFileAndNoTemporary) {
    ASSERT_TRUE(Write(File(), "old").ok);
    SaveResult result;
    {
        const FileSizeLimit limit(100);
        result = Write(File(), std::string(5000, 'n'));
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(ReadBytes(File()), Written("old"));
    EXPECT_EQ(Listing(), std::vector<std::string>{"file.dat"});
}

// A temporary of a process that was killed part way is cleared by the next save.
TEST_F(SafeWrite, TemporaryOfAKilledCopyIsRemoved) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Stops at once before its first byte leaves: the temporary exists, empty.
        WriteFileSafely(File().string(), [](ByteWriter&) { ::_exit(0); });
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(Listing().size(), 1u);  // the temporary it left
    ASSERT_TRUE(Write(File(), "new").ok);
    EXPECT_EQ(Listing(), std::vector<std::string>{"file.dat"});
}

// --- links --------------------------------------------------------------------------------

// A link the user made (a data file kept elsewhere on purpose) is followed and stays a link.
TEST_F(SafeWrite, OwnLinkIsFollowedAndKept) {
    const fs::path elsewhere = folder_ / "elsewhere";
    fs::create_directory(elsewhere);
    const fs::path data = folder_ / "data";
    fs::create_directory(data);
    WriteBytes(elsewhere / "real.dat", "old");
    fs::create_symlink("../elsewhere/real.dat", data / "file.dat");

    ASSERT_TRUE(Write((data / "file.dat").string(), "new").ok);
    EXPECT_TRUE(fs::is_symlink(data / "file.dat"));
    EXPECT_EQ(fs::read_symlink(data / "file.dat"), "../elsewhere/real.dat");
    EXPECT_EQ(ReadBytes(elsewhere / "real.dat"), Written("new"));
    EXPECT_EQ(fs::directory_iterator(elsewhere)->path().filename(), "real.dat");
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
}

// A link somebody else planted in the data folder: the save replaces the link with the file
// and never writes through it.
TEST_F(SafeWrite, PlantedLinkIsReplacedNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting a link of another user needs root";
    const fs::path outside = folder_ / "outside.txt";
    WriteBytes(outside, "not yours");
    const fs::path data = folder_ / "data";
    fs::create_directory(data);
    const fs::path link = data / "file.dat";
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a file");
        fs::remove(link);
        fs::create_symlink(dangling ? folder_ / "made-outside" : outside, link);
        ASSERT_EQ(::lchown(link.c_str(), kOtherUser, kOtherGroup), 0);

        ASSERT_TRUE(Write(link.string(), "mine").ok);
        EXPECT_FALSE(fs::is_symlink(link));
        EXPECT_EQ(ReadBytes(link), Written("mine"));
        EXPECT_EQ(ReadBytes(outside), "not yours");
        EXPECT_FALSE(fs::exists(folder_ / "made-outside"));
    }
}

// --- permissions --------------------------------------------------------------------------

TEST_F(SafeWrite, SaveKeepsTheModeAndTheGroup) {
    ASSERT_TRUE(Write(File(), "old").ok);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(File().c_str(), static_cast<uid_t>(-1), kOtherGroup), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(File().c_str(), &before), 0);

    ASSERT_TRUE(Write(File(), "new").ok);
    struct stat after {};
    ASSERT_EQ(::stat(File().c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (root) {
        EXPECT_EQ(after.st_gid, kOtherGroup);
    }
}

// --- files that cannot be read now --------------------------------------------------------

// Only wrong content is set aside; a file that cannot be read now stays where it is, the
// reason says why in plain words, and no save replaces it while it is there.
struct Unreadable {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};

void PrintTo(const Unreadable& row, std::ostream* out) {
    *out << row.name;
}

class UnreadableFile : public DataFolderTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableFile, IsLeftInPlaceAndNotSavedOver) {
    const fs::path file = folder_ / "file.dat";
    GetParam().make(file);
    const auto before = fs::symlink_status(file).type();
    const LoadResult result = ReadOrSetAside(file.string(), [](ByteReader& in) { in.U16(); });
    EXPECT_EQ(result.outcome, LoadOutcome::Unreadable);
    EXPECT_EQ(result.keptAs, "");
    EXPECT_NE(result.reason.find(GetParam().reason), std::string::npos) << result.reason;
    EXPECT_EQ(Listing(), std::vector<std::string>{"file.dat"});

    const SaveResult saved = Write(file.string(), "fresh");
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(saved.error.find("could not be read"), std::string::npos) << saved.error;
    EXPECT_EQ(fs::symlink_status(file).type(), before);
    EXPECT_EQ(Listing(), std::vector<std::string>{"file.dat"});

    // Once the cause is gone the file is saved again.
    fs::remove_all(file);
    EXPECT_TRUE(Write(file.string(), "fresh").ok);
    EXPECT_EQ(ReadBytes(file), Written("fresh"));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, UnreadableFile,
    ::testing::Values(
        Unreadable{"Folder", [](const fs::path& f) { fs::create_directory(f); }, "is a folder, not a file"},
        Unreadable{"Pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "is not a file"}),
    [](const auto& row) { return std::string(row.param.name); });

// A valid file whose reading runs out of memory.
TEST_F(SafeWrite, FileThatRunsOutOfMemoryIsNotSetAside) {
    WriteBytes(File(), "valid");
    const LoadResult result = ReadOrSetAside(File().string(), [](ByteReader&) { throw std::bad_alloc(); });
    EXPECT_EQ(result.outcome, LoadOutcome::Unreadable);
    EXPECT_EQ(result.reason, "There is not enough memory to read it.");
    EXPECT_EQ(ReadBytes(File()), "valid");
    EXPECT_EQ(Listing(), std::vector<std::string>{"file.dat"});
}

TEST_F(SafeWrite, FileWithoutReadPermissionIsNotSetAside) {
    WriteBytes(File(), "valid");
    ASSERT_EQ(::chmod(File().c_str(), 0600), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
    const int status = InChild([&] {
        if (!testing::BecomeAnotherUser()) return false;
        const LoadResult result = ReadOrSetAside(File().string(), [](ByteReader& in) { in.U16(); });
        return result.outcome == LoadOutcome::Unreadable && result.keptAs.empty() &&
               result.reason == "You are not allowed to read it (permission denied).";
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(File()), "valid");
    EXPECT_EQ(Listing(), std::vector<std::string>{"file.dat"});
}

// Wrong content is still set aside.
TEST_F(SafeWrite, WrongContentIsSetAside) {
    WriteBytes(File(), "x");
    const LoadResult result = ReadOrSetAside(File().string(), [](ByteReader& in) { in.U16(); });
    EXPECT_EQ(result.outcome, LoadOutcome::Refused);
    EXPECT_EQ(result.keptAs, File().string() + ".damaged-1");
    EXPECT_EQ(Listing(), std::vector<std::string>{"file.dat.damaged-1"});
}

}  // namespace
}  // namespace lernova
