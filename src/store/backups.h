// A dated copy of both data files, kept by the first save of each day.
#pragma once

#include <ctime>
#include <string>

namespace lernova {

inline constexpr const char* kBackupFolderName = "backups";
inline constexpr int kBackupDaysKept = 14;

// When `dataFolder` has no backup for the day of `now` yet: copies the students file and the
// tests file as they are into "backups/YYYY-MM-DD/" and removes the oldest days beyond the
// last 14. Called under the data lock, before a save replaces a file. A backup that cannot
// be made is no reason to refuse the save; returns why it failed, or "".
std::string KeepDailyBackup(const std::string& dataFolder, std::time_t now);

// "YYYY-MM-DD" of `now` in local time.
std::string BackupDay(std::time_t now);

}  // namespace lernova
