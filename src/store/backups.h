// Copies of the data folder's files kept in its folder "backups": the state before the first
// save of each day, and one at most an hour old while the program is in use.
//
// Everything under "backups" is reached through descriptors that never follow a link (only a
// link at "backups" itself that the user made is followed), so a link somebody planted there
// leads nowhere; and the program removes only folders it made: a day's or an hour's folder
// holding nothing but files of the names it copies.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace lernova {

inline constexpr const char* kBackupFolderName = "backups";
inline constexpr int kBackupDaysKept = 14;
inline constexpr int kBackupHoursKept = 24;

// Called under the data lock, before a save replaces a file. Copies the data files and every
// file of the program's own beside them ("Lernova_*": the history, the settings, ...) as they
// are: into "backups/YYYY-MM-DD/" when the day of `now` has none yet, otherwise into
// "backups/YYYY-MM-DD_HH/" when the hour of `now` has none yet. Then removes the oldest
// program-made folders beyond the last 14 days and the last 24 hours. New folders and files
// are readable and writable by the folder's group whatever the umask. A backup that cannot
// be made is no reason to refuse the save; returns why it failed, or "".
std::string KeepDailyBackup(const std::string& dataFolder, std::time_t now);

// The same, for a save to carry: why the backup failed, but only the first time for each
// cause, so that the user hears of it once and not at every save; "" otherwise.
std::string BackupProblemToTell(const std::string& dataFolder, std::time_t now);
// Whether a note of a save is one of BackupProblemToTell's.
bool IsBackupProblem(const std::string& note);

// "YYYY-MM-DD" of `now` in local time.
std::string BackupDay(std::time_t now);
// "YYYY-MM-DD_HH" of `now` in local time.
std::string BackupHour(std::time_t now);

// Whether `name` is one of the files a backup holds.
bool IsBackedUpName(const std::string& name);

struct BackupInfo {
    std::string name;           // the folder's name in "backups"
    bool firstOfDay = false;    // the day's first state; otherwise an hourly one
    std::time_t taken = 0;      // when it was made
    int students = -1;          // -1: no students file, or one that does not load
    int subjects = -1;          // the subjects of its tests file; -1 likewise
    long long testsTaken = -1;  // lines of its history; -1 when it holds none
    bool Loads() const { return students >= 0 || subjects >= 0; }
};

// The kept backups, newest first; folders the program did not make are passed by.
std::vector<BackupInfo> ListBackups(const std::string& dataFolder);

// The newest backup whose copy of `fileName` loads, or nothing.
std::optional<BackupInfo> NewestBackupThatLoads(const std::string& dataFolder, const std::string& fileName);

// For the message about a damaged `fileName`: the newest backup to put back, in a sentence
// that says how; "" when no backup holds a copy that loads.
std::string BackupAdvice(const std::string& dataFolder, const std::string& fileName);

struct RestoreResult {
    bool ok = false;
    std::string error;      // why it failed, for the user
    std::string keptAside;  // the folder that holds the files as they were before
};

// Puts the files of the backup `name` back in the data folder, under the data lock, after
// first keeping the folder's files as they are in "backups/before-restore-YYYY-MM-DD_HH-MM-SS".
// Files the backup does not hold stay as they are. The caller loads the store afresh.
RestoreResult RestoreBackup(const std::string& dataFolder, const std::string& name, std::time_t now);

}  // namespace lernova
