#include "store/backups.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "store/store.h"

namespace lernova {

namespace fs = std::filesystem;

namespace {

bool IsDay(const std::string& name) {
    if (name.size() != 10 || name[4] != '-' || name[7] != '-') return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (i != 4 && i != 7 && (name[i] < '0' || name[i] > '9')) return false;
    return true;
}

// Copies `from` into `to`, which must not exist, with the same permissions. A missing
// `from` is nothing to copy.
std::string CopyFile(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::none, error);
    if (error == std::errc::no_such_file_or_directory) return {};
    return error ? error.message() : std::string();
}

}  // namespace

std::string BackupDay(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    return day;
}

std::string KeepDailyBackup(const std::string& dataFolder, std::time_t now) {
    std::error_code error;
    const fs::path backups = fs::path(dataFolder) / kBackupFolderName;
    const fs::path today = backups / BackupDay(now);
    if (fs::exists(today, error)) return {};

    const fs::path students = fs::path(dataFolder) / fs::path(gsStudentsFile).filename();
    const fs::path tests = fs::path(dataFolder) / fs::path(gsTestsFile).filename();
    if (!fs::exists(students, error) && !fs::exists(tests, error)) return {};  // nothing to keep yet

    fs::create_directory(backups, error);
    if (error) return "The backup folder could not be made (" + error.message() + ").";
    // Filled under a name of its own, then renamed: a day's folder is always whole.
    const fs::path partial = backups / (".partial-" + std::to_string(::getpid()));
    fs::remove_all(partial, error);
    fs::create_directory(partial, error);
    if (error) return "The backup could not be made (" + error.message() + ").";
    std::string failure;
    for (const fs::path& file : {students, tests}) {
        failure = CopyFile(file.string(), (partial / file.filename()).string());
        if (!failure.empty()) break;
    }
    if (failure.empty() && std::rename(partial.c_str(), today.c_str()) != 0)
        failure = std::generic_category().message(errno);
    fs::remove_all(partial, error);
    if (!failure.empty()) return "The backup of today could not be made (" + failure + ").";

    std::vector<std::string> days;
    for (const auto& entry : fs::directory_iterator(backups, error)) {
        const std::string name = entry.path().filename().string();
        if (IsDay(name) && entry.is_directory(error)) days.push_back(name);
    }
    std::sort(days.begin(), days.end());
    for (size_t i = 0; i + kBackupDaysKept < days.size(); ++i) fs::remove_all(backups / days[i], error);
    return {};
}

}  // namespace lernova
