/*
 * Copies the data folder's own files into folders named by local time, thins those out, describes
 * them and puts one back on request. A save enters through BackupProblemToTell or KeepDailyBackup,
 * which picks a name and leaves the copying to MakeBackup; a restore also calls MakeBackup first,
 * to set the present files aside. IsBackedUpName is the one rule that copying, deleting, listing
 * and restoring share, so a change to it touches all four. Names are zero-padded, so their text
 * order is their time order, and KeepNewest depends on that. A mutex guards the last problem told,
 * which the whole process shares.
 */
#include "store/backups.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "store/data_files.h"
#include "store/folder_lock.h"
#include "store/safe_write.h"
#include "store/store.h"

namespace lernova {

namespace {

namespace fs = std::filesystem;

// With O_NOFOLLOW a link in the last place of the path makes the open fail instead of leading
// elsewhere, and O_DIRECTORY refuses plain files. The error code alone does not reliably tell
// those two cases apart, which is why OpenBackups looks at the entry again after a failure.
constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr const char* kBeforeRestore = "before-restore-";
// Far more than any data file; a larger one is not ours to copy.
constexpr off_t kMostBytes = off_t{1} << 32;

std::string OsReason(int error) {
    return std::generic_category().message(error);
}

// Sole owner of a file descriptor, closed when the object goes. A negative value means "none", so
// the result of a failed open can be wrapped directly and tested as a bool.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    // Swapping hands the old descriptor to the temporary on the right, which closes it at the end
    // of the statement. When the old one was -1 nothing is closed, so errno from the open on the
    // right is still there to read afterwards; OpenBackups counts on this.
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// Whether the `count` characters starting at `from` exist and are all ASCII digits. The length is
// checked first, so a short text gives false rather than a read past its end.
bool Digits(const std::string& text, size_t from, size_t count) {
    if (from + count > text.size()) return false;
    for (size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Checks the shape YYYY-MM-DD, not the calendar: month 99 would pass. The fixed width and fixed
// characters also mean that an accepted name holds no slash and no "..", which RestoreBackup needs
// for a name handed in by its caller.
bool IsDay(const std::string& name) {
    return name.size() == 10 && Digits(name, 0, 4) && name[4] == '-' && Digits(name, 5, 2) &&
           name[7] == '-' && Digits(name, 8, 2);
}

// Ten characters of day, an underscore and two digits make 13. As IsDay wants exactly 10, no name
// is of both kinds, and KeepNewest can count days and hours separately.
bool IsHour(const std::string& name) {
    return name.size() == 13 && IsDay(name.substr(0, 10)) && name[10] == '_' && Digits(name, 11, 2);
}

bool IsBeforeRestore(const std::string& name) {
    // substr throws when its start lies past the end, and this line runs before the prefix is
    // checked, so the start is capped at the name's length. The prefix has 15 characters; the
    // stamp after it has 19: 13 for the day and hour, then "-MM" and "-SS".
    const std::string stamp = name.substr(std::min(name.size(), std::string(kBeforeRestore).size()));
    return name.starts_with(kBeforeRestore) && stamp.size() == 19 && IsHour(stamp.substr(0, 13)) &&
           stamp[13] == '-' && Digits(stamp, 14, 2) && stamp[16] == '-' && Digits(stamp, 17, 2);
}

// Readable and writable by the folder's group (and a folder enterable), whatever the umask;
// the set-group-id bit of a folder stays, so that what is made in it keeps the group.
void ShareWithGroup(int fd) {
    struct stat info {};
    // Only entries owned by the effective user are changed, since a mode can otherwise be changed
    // only with special rights. Failure is not reported: sharing is an extra, and the backup goes
    // on without it.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) return;
    // A folder made with 0777 under umask 022 starts as 0755 and becomes 0775; a file made with
    // 0666 starts as 0644 and becomes 0664. The mask 07777 drops the file-type bits that st_mode
    // also carries but keeps set-group-id, so 02755 becomes 02775.
    const mode_t group = S_ISDIR(info.st_mode) ? S_IRWXG : S_IRGRP | S_IWGRP;
    if ((info.st_mode & group) != group) {
        [[maybe_unused]] const int changed = ::fchmod(fd, (info.st_mode | group) & 07777);
    }
}

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// The data folder's "backups", opened without following a link somebody else planted there.
// With `create`, made when missing. An empty `error` with no descriptor: there is none.
Fd OpenBackups(const std::string& dataFolder, bool create, std::string& error) {
    const fs::path backups = fs::path(dataFolder) / kBackupFolderName;
    // No O_NOFOLLOW here: the data folder itself may be reached through a link. From here on
    // "backups" is looked up relative to this descriptor.
    const Fd data(::open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!data) {
        error = "The data folder could not be opened (" + OsReason(errno) + ").";
        return Fd();
    }
    Fd folder(::openat(data.get(), kBackupFolderName, kOpenFolder));
    if (!folder && errno == ENOENT) {
        if (!create) return Fd();
        // EEXIST is no failure: another process may have made the folder since the first open. The
        // open that follows is as strict as the first, so if a link appeared instead, it ends up
        // in the link check below.
        if (::mkdirat(data.get(), kBackupFolderName, 0777) != 0 && errno != EEXIST) {
            error = "The backup folder " + Quoted(backups) + " could not be made (" + OsReason(errno) + ").";
            return Fd();
        }
        folder = Fd(::openat(data.get(), kBackupFolderName, kOpenFolder));
        if (folder) ShareWithGroup(folder.get());
    }
    if (folder) return folder;
    // Saved now because fstatat and IsTrustedLink can overwrite errno before the last message is
    // built.
    const int failure = errno;
    struct stat there {};
    // AT_SYMLINK_NOFOLLOW examines the entry itself, so a link is recognised whatever error the
    // open gave, even when it points nowhere. Only a link that IsTrustedLink accepts is opened
    // again, this time without O_NOFOLLOW.
    if (::fstatat(data.get(), kBackupFolderName, &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(there.st_mode)) {
        if (!IsTrustedLink(backups.string())) {
            error = Quoted(backups) + " is a link that another user made; no backup is kept through it.";
            return Fd();
        }
        folder = Fd(::openat(data.get(), kBackupFolderName, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder) return folder;
        error = Quoted(backups) + " is a link to something that is not a folder there (" + OsReason(errno) +
                "); no backup is kept.";
        return Fd();
    }
    // Links have been dealt with above, so "not a directory" now means some other kind of entry
    // has the name.
    if (failure == ENOTDIR) {
        error = Quoted(backups) + " is a file, not a folder; no backup is kept.";
    } else {
        error = "The backup folder " + Quoted(backups) + " could not be opened (" + OsReason(failure) + ").";
    }
    return Fd();
}

// The names of the entries of an open folder.
std::vector<std::string> Names(int folder) {
    std::vector<std::string> names;
    // closedir also closes the descriptor it was given, so it gets a duplicate and the caller's
    // stays open. Both share one read position, however, and without the rewind a second listing
    // of the same folder would start at the end and come back empty.
    const int copy = ::dup(folder);
    if (copy < 0) return names;
    DIR* dir = ::fdopendir(copy);
    if (dir == nullptr) {
        ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    // The names are gathered in full before anyone acts on them, so RemoveProgramFolder does not
    // delete entries from a listing still in progress. Their order is whatever the file system
    // gives; callers that need one must sort.
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Whether the folder `name` in `parent` is one the program made: a real folder holding only
// plain files of the names a backup holds.
bool IsProgramFolder(int parent, const std::string& name) {
    // One foreign entry is enough for false: a day's folder to which somebody added "notes.txt" is
    // neither listed, restored nor removed, and does not count towards the number kept. An empty
    // folder passes.
    const Fd folder(::openat(parent, name.c_str(), kOpenFolder));
    if (!folder) return false;
    for (const std::string& entry : Names(folder.get())) {
        struct stat info {};
        if (!IsBackedUpName(entry) ||
            ::fstatat(folder.get(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            return false;
    }
    return true;
}

// Removes a folder the program made, file by file; anything else is left as it is.
void RemoveProgramFolder(int parent, const std::string& name) {
    // The check covers the whole folder before the first file goes, so a folder with anything
    // foreign in it loses nothing. Each name is tested again while deleting, because the folder is
    // listed a second time and may have changed.
    if (!IsProgramFolder(parent, name)) return;
    const Fd folder(::openat(parent, name.c_str(), kOpenFolder));
    if (!folder) return;
    for (const std::string& entry : Names(folder.get()))
        if (IsBackedUpName(entry)) ::unlinkat(folder.get(), entry.c_str(), 0);
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);  // fails, harmlessly, if anything came meanwhile
}

// Opens the file `name` of `folder` for reading: a plain file, never through a link that
// another user planted. -1 when there is none to read.
Fd OpenPlainFile(int folder, const std::string& name, const fs::path& path, bool trustLinks) {
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer; the pipe is then
    // turned away by the test for a regular file. A link shows up as ELOOP, and only with
    // `trustLinks` and IsTrustedLink's consent is it opened again and followed.
    Fd file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file && errno == ELOOP && trustLinks && IsTrustedLink(path.string()))
        file = Fd(::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    // Type and size are taken from the open descriptor, not the path, so they describe the very
    // file that will be read even if the name is given to another one meanwhile.
    if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMostBytes)
        return Fd();
    return file;
}

// Copies from the present position to the end of `from`. Returns "" when done, otherwise the
// system's reason, in which case `to` may hold part of the bytes.
std::string CopyBytes(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return OsReason(errno);
        if (got == 0) return {};
        for (ssize_t done = 0; done < got;) {
            // write may take less than it was offered: of 65536 bytes read, 40000 may go out
            // first, and the next turn offers the remaining 25536 from where it stopped. EINTR
            // means a signal came before anything was written, so the same piece is tried again.
            const ssize_t put = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return OsReason(errno);
            done += put;
        }
    }
}

// Copies the data folder's files into a new folder `name` of `backups`: filled under a name
// of its own, then renamed, so that a backup is always whole. Returns why not, or "".
std::string MakeBackup(const std::string& dataFolder, int backups, const std::string& name) {
    // Computer, process id and this counter together keep two backups under way from filling the
    // same folder, be they in two threads, two processes or on two computers sharing the data
    // folder. The ".partial-" names fit none of the three name checks, so a half-filled folder is
    // never listed as a backup.
    static std::atomic<unsigned> made{0};
    const std::string partial =
        ".partial-" + ThisComputer() + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
    if (::mkdirat(backups, partial.c_str(), 0777) != 0) return OsReason(errno);
    std::string failure;
    {
        const Fd into(::openat(backups, partial.c_str(), kOpenFolder));
        const Fd data(::open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!into || !data) failure = OsReason(errno);
        if (into) ShareWithGroup(into.get());
        for (const std::string& file : data ? Names(data.get()) : std::vector<std::string>()) {
            if (!failure.empty()) break;
            if (!IsBackedUpName(file)) continue;
            // Links are allowed here, unlike in ReadBackupFile, because a data file may itself be
            // a link. What lands in the backup is then the content, as a plain file, which
            // IsProgramFolder requires.
            const Fd from = OpenPlainFile(data.get(), file, fs::path(dataFolder) / file, true);
            if (!from) continue;  // gone, not a file, or a link somebody planted: nothing to keep
            // O_EXCL insists on a new file, so nothing that turned up in the partial folder is
            // written over.
            const Fd to(::openat(into.get(), file.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (!to) {
                failure = OsReason(errno);
                break;
            }
            ShareWithGroup(to.get());
            failure = CopyBytes(from.get(), to.get());
            // The bytes are forced to disk before the folder gets its final name; otherwise a
            // power cut could leave a folder that looks complete with files that are not.
            if (failure.empty() && ::fsync(to.get()) != 0) failure = OsReason(errno);
        }
    }
    // A plain rename would silently replace an empty folder of that name. RENAME_NOREPLACE fails
    // with EEXIST instead: a second restore within the same second, for example, wants the same
    // "before-restore-" name, fails here and restores nothing.
    if (failure.empty() &&
        ::renameat2(backups, partial.c_str(), backups, name.c_str(), RENAME_NOREPLACE) != 0) {
        failure = errno == EEXIST ? "something else is already there by its name" : OsReason(errno);
    }
    if (!failure.empty()) RemoveProgramFolder(backups, partial);
    return failure;
}

// Removes the program's folders accepted by `kind` beyond the newest `keep`.
void KeepNewest(int backups, bool (*kind)(const std::string&), int keep) {
    // Only folders that pass IsProgramFolder are counted, so a foreign folder with a fitting name
    // neither takes up a place nor is removed. Called for days and for hours but not for
    // "before-restore-" folders, which therefore do not age out here.
    std::vector<std::string> folders;
    for (const std::string& name : Names(backups))
        if (kind(name) && IsProgramFolder(backups, name)) folders.push_back(name);
    std::sort(folders.begin(), folders.end());
    // Written as a sum because `size - keep` would wrap around in unsigned arithmetic when there
    // are fewer folders than `keep`. With 16 folders and 14 to keep, i is 0 and 1, the two oldest;
    // with 3 folders, 0 + 14 < 3 is false and nothing goes.
    for (size_t i = 0; i + static_cast<size_t>(keep) < folders.size(); ++i)
        RemoveProgramFolder(backups, folders[i]);
}

// A file of a backup, read whole; nothing when it is missing or no plain file.
std::optional<std::string> ReadBackupFile(int folder, const std::string& name) {
    // Links are refused without exception here, so the path, needed only to judge a link, can stay
    // empty. An empty file gives an empty string, which is not the same as nothing; a read error
    // discards what was read so far.
    const Fd file = OpenPlainFile(folder, name, {}, false);
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

// Only the last part of the configured path, so that it can be compared with the bare names a
// folder listing gives.
std::string StudentsName() {
    return fs::path(gsStudentsFile).filename().string();
}

std::string TestsName() {
    return fs::path(gsTestsFile).filename().string();
}

// Fills in what can be found out and leaves the defaults for the rest, so a damaged backup is
// still listed, with -1 where a file is missing or does not load. It reads and parses the files
// each time, so describing many backups costs as many loads.
BackupInfo Describe(int backups, const std::string& name) {
    BackupInfo info;
    info.name = name;
    info.firstOfDay = IsDay(name);
    const Fd folder(::openat(backups, name.c_str(), kOpenFolder));
    struct stat made {};
    // The folder's own modification time, which moves when files are created in it, so it tells
    // when the copy was filled. If it cannot be read, `taken` stays 0 and the backup sorts last.
    if (folder && ::fstat(folder.get(), &made) == 0) info.taken = made.st_mtime;
    if (!folder) return info;
    // The tests file must be read before the students file, because reading the students needs the
    // number of subjects. The built-in list stands in when there is no tests file or it does not
    // load.
    std::vector<std::string> subjects = BuiltInSubjectNames();
    if (const auto tests = ReadBackupFile(folder.get(), TestsName())) {
        try {
            ByteReader in(*tests);
            subjects = ReadTestsSubjectNames(in);
            // A second reader starts again from the first byte, as the first has already moved
            // past the names. `info.subjects` is set only after the whole file has been read
            // without an exception, so names that load in front of a damaged remainder do not
            // count.
            ByteReader whole(*tests);
            ReadTestsFile(whole);
            info.subjects = static_cast<int>(subjects.size());
        } catch (const std::exception&) {
            subjects = BuiltInSubjectNames();
        }
    }
    if (const auto students = ReadBackupFile(folder.get(), StudentsName())) {
        try {
            ByteReader in(*students);
            // The reader takes the subject count less one: with 8 subjects it is given 7. If it
            // throws, `students` keeps its -1.
            info.students = static_cast<int>(
                ReadStudentsFile(in, static_cast<int32_t>(subjects.size()) - 1).students.size());
        } catch (const std::exception&) {
        }
    }
    if (const auto history = ReadBackupFile(folder.get(), "Lernova_History.csv")) {
        // A header and three tests make 4 line ends and give 3. An empty history gives 0 rather
        // than -1, which stays reserved for a backup without one.
        const long long lines = std::count(history->begin(), history->end(), '\n');
        info.testsTaken = lines > 0 ? lines - 1 : 0;  // the header is no test
    }
    return info;
}

// The result must fit in 31 characters, as strftime leaves the buffer undefined when it does not;
// the longest format passed here gives 19. localtime_r fills a local struct, so threads do not
// share a result.
std::string LocalStamp(std::time_t now, const char* format) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::mutex gToldMutex;
std::string gTold;  // the backup problem the user was told of last

}  // namespace

std::string BackupDay(std::time_t now) {
    return LocalStamp(now, "%Y-%m-%d");
}

std::string BackupHour(std::time_t now) {
    return LocalStamp(now, "%Y-%m-%d_%H");
}

// Decides what is copied, but also what RemoveProgramFolder may delete and RestoreBackup may
// write. Widening it lets more files be deleted; narrowing it makes older folders that hold a
// dropped name count as foreign, so they vanish from the list and are no longer thinned out.
// "Lernova_History.csv" passes, "Lernova_History.csv.lock" does not.
bool IsBackedUpName(const std::string& name) {
    if (name == StudentsName() || name == TestsName()) return true;
    // The program's own files, without the locks, temporaries and damaged files beside them.
    return name.starts_with("Lernova_") && name.find('/') == std::string::npos &&
           name.find(".lock") == std::string::npos && name.find(".tmp-") == std::string::npos &&
           name.find(".damaged-") == std::string::npos;
}

std::string KeepDailyBackup(const std::string& dataFolder, std::time_t now) {
    const fs::path data(dataFolder);
    struct stat ignored {};
    // lstat looks at the entry itself, so even a link whose target is gone counts as something
    // there. One of the two files is enough to go on.
    if (::lstat((data / StudentsName()).c_str(), &ignored) != 0 &&
        ::lstat((data / TestsName()).c_str(), &ignored) != 0)
        return {};  // nothing to keep yet
    std::string error;
    const Fd backups = OpenBackups(dataFolder, true, error);
    if (!backups) return "No backup was kept: " + error;
    ShareWithGroup(backups.get());  // a folder an older copy made for its owner alone

    // The day's first state; then, in later saves, one state an hour.
    const fs::path folder = data / kBackupFolderName;
    std::string failure;
    // At most one backup is made per call. The day's first save at 09:10 makes the day's folder;
    // one at 09:40 finds it and makes the hour's folder ending in "_09"; one at 09:50 finds both
    // and copies nothing; one at 10:05 makes "_10".
    for (const auto& [name, what] :
         {std::pair{BackupDay(now), "today"}, std::pair{BackupHour(now), "this hour"}}) {
        struct stat there {};
        if (::fstatat(backups.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
            // An existing folder settles this name, and the loop moves on to the hour. A file or
            // link by the name ends the loop with a message, so the hour is not tried after a
            // blocked day.
            if (S_ISDIR(there.st_mode)) continue;
            failure = "No backup of " + std::string(what) + " was kept: " + Quoted(folder / name) +
                      " is not a folder the program made.";
            break;
        }
        failure = MakeBackup(dataFolder, backups.get(), name);
        if (!failure.empty())
            failure = "No backup of " + std::string(what) + " was kept in " + Quoted(folder) + " (" +
                      failure + ").";
        break;
    }
    // Thinning runs whether or not a backup was made just now, after the new folder is in place,
    // so that it is counted among those kept.
    KeepNewest(backups.get(), IsDay, kBackupDaysKept);
    KeepNewest(backups.get(), IsHour, kBackupHoursKept);
    return failure;
}

// The copying happens before the mutex is taken, so a slow backup does not hold up other threads
// there. Whole texts are compared and "" is remembered too: failing twice with one text, then
// succeeding, then failing again reports the first and the last failure.
std::string BackupProblemToTell(const std::string& dataFolder, std::time_t now) {
    const std::string problem = KeepDailyBackup(dataFolder, now);
    const std::lock_guard lock(gToldMutex);
    if (problem == gTold) return {};
    gTold = problem;
    return problem;
}

// Works only because each message KeepDailyBackup builds begins with these words; reword them in
// both places or not at all.
bool IsBackupProblem(const std::string& note) {
    return note.starts_with("No backup");
}

// A "backups" folder that is missing or cannot be opened gives an empty list, and the reason is
// dropped.
std::vector<BackupInfo> ListBackups(const std::string& dataFolder) {
    std::vector<BackupInfo> list;
    std::string error;
    const Fd backups = OpenBackups(dataFolder, false, error);
    if (!backups) return list;
    for (const std::string& name : Names(backups.get()))
        if ((IsDay(name) || IsHour(name) || IsBeforeRestore(name)) && IsProgramFolder(backups.get(), name))
            list.push_back(Describe(backups.get(), name));
    // Backups of the same second are ordered by name, so the list comes out the same however the
    // folder was read.
    std::sort(list.begin(), list.end(), [](const BackupInfo& a, const BackupInfo& b) {
        return a.taken != b.taken ? a.taken > b.taken : a.name > b.name;
    });
    return list;
}

// The list is already newest first, so the first match is the answer. For a file other than the
// students or tests file, Loads() decides, which asks for either of those two to load.
std::optional<BackupInfo> NewestBackupThatLoads(const std::string& dataFolder, const std::string& fileName) {
    for (const BackupInfo& backup : ListBackups(dataFolder)) {
        const bool loads = fileName == StudentsName() ? backup.students >= 0
                           : fileName == TestsName()  ? backup.subjects >= 0
                                                      : backup.Loads();
        if (loads) return backup;
    }
    return std::nullopt;
}

std::string BackupAdvice(const std::string& dataFolder, const std::string& fileName) {
    const std::optional<BackupInfo> newest = NewestBackupThatLoads(dataFolder, fileName);
    if (!newest) return {};
    std::tm local{};
    localtime_r(&newest->taken, &local);
    char when[64];
    std::strftime(when, sizeof when, "%e %B %Y, %H:%M", &local);
    std::string text = when;
    // %e pads a one-digit day with a space, so the 5th would otherwise begin with " 5" and leave a
    // double space in the sentence.
    if (text.starts_with(' ')) text.erase(0, 1);
    return "The newest backup in which it can be read is of " + text + " (\"" + kBackupFolderName + "/" +
           newest->name +
           "\"): a teacher can put it back with \"Restore a backup...\" on the Settings tab of "
           "the Teacher screen.";
}

// The order matters: lock, check the name, set the present files aside, and only then write. A
// "before-restore-" folder is accepted as `name` too, so a restore can itself be taken back.
RestoreResult RestoreBackup(const std::string& dataFolder, const std::string& name, std::time_t now) {
    RestoreResult result;
    const DataLock lock(dataFolder);
    if (!lock) {
        result.error = lock.Error();
        return result;
    }
    std::string error;
    const Fd backups = OpenBackups(dataFolder, false, error);
    if (!backups || !(IsDay(name) || IsHour(name) || IsBeforeRestore(name)) ||
        !IsProgramFolder(backups.get(), name)) {
        // `error` is empty when "backups" does not exist or the name was turned down, and the
        // message then names the backup asked for; otherwise OpenBackups has given the reason.
        result.error = error.empty() ? "There is no backup \"" + name + "\"." : error;
        return result;
    }
    const std::string aside = kBeforeRestore + LocalStamp(now, "%Y-%m-%d_%H-%M-%S");
    // Nothing in the data folder has been touched yet, so giving up here leaves it as it was.
    if (const std::string failure = MakeBackup(dataFolder, backups.get(), aside); !failure.empty()) {
        result.error =
            "The files of today could not be kept aside (" + failure + "), so nothing was restored.";
        return result;
    }
    // Set before the first write, because the error message in the loop tells the user where to
    // find the old files.
    result.keptAside = (fs::path(dataFolder) / kBackupFolderName / aside).string();
    const Fd folder(::openat(backups.get(), name.c_str(), kOpenFolder));
    for (const std::string& file : folder ? Names(folder.get()) : std::vector<std::string>()) {
        if (!IsBackedUpName(file)) continue;
        const auto bytes = ReadBackupFile(folder.get(), file);
        if (!bytes) continue;
        // Files are replaced one at a time, and the first failure ends the loop. Those written
        // before it stay restored, so the data folder may then hold a mix of old and new; the
        // folder kept aside has the full earlier set.
        const SaveResult saved = WriteFileSafely((fs::path(dataFolder) / file).string(),
                                                 [&](ByteWriter& out) { out.Bytes() += *bytes; });
        if (!saved) {
            result.error = saved.error + " The files as they were are in \"" + result.keptAside + "\".";
            return result;
        }
    }
    result.ok = true;
    return result;
}

}  // namespace lernova
