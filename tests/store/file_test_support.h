// Shared by the data-file tests: a scratch data folder per test, whole-file reads and
// writes, and a limit on file size that makes the next write fail part way.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/store.h"

namespace lernova::testing {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Whether every folder from the root down to `path` lets other users pass through.
inline bool ReachableByOthers(fs::path path) {
    for (path = fs::absolute(path); !path.empty(); path = path.parent_path()) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IXOTH) == 0) return false;
        if (path == path.root_path()) break;
    }
    return true;
}

// Each test gets an empty data folder of its own, and a store as at program start.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("LERNOVA_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // Some tests act as another user, who must be able to reach the folder (a build under
        // /root is out of reach; the system's temporary folder never is).
        const fs::path root = base && ReachableByOthers(base) ? fs::path(base) : fs::temp_directory_path();
        folder_ = root / name;
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ResetStore();
        SetDataPaths(folder_.string());
    }
    void TearDown() override {
        ResetStore();
        fs::remove_all(folder_);
    }
    // The files in the data folder, by name; the daily backups have a folder of their own, and
    // the lock files stay once made (an empty one is a free lock).
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            const bool freeLock = (name == "Lernova_Data.lock" || name == "Lernova_Editor.lock") &&
                                  entry.is_regular_file() && entry.file_size() == 0;
            if (name != "backups" && !freeLock) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path folder_;
};

// While alive, no file of this process may grow beyond `bytes`: writes past it fail with
// EFBIG, as on a full disk. Works for root too, unlike a read-only folder.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

constexpr uid_t kOtherUser = 65534;  // nobody
constexpr gid_t kOtherGroup = 65534;

// Runs `body` in a child process and returns its exit status (0 when it returned true).
// For what needs another user: the child of root may become kOtherUser.
template <typename Body>
int InChild(Body body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body() ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// In a child: stops being root, so that permissions apply.
inline bool BecomeAnotherUser() {
    return ::geteuid() != 0 || (::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0);
}

}  // namespace lernova::testing
