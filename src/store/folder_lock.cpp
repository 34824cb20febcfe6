#include "store/folder_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "store/safe_write.h"

namespace lernova {

namespace {

using Clock = std::chrono::steady_clock;

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

std::string Reason(int error) {
    return std::generic_category().message(error);
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string FolderOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// A write lock on the whole file, on this open file description only: another descriptor,
// even of this process, is refused it while this one holds it.
bool LockWhole(int fd, short type) {
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

bool HeldByAnother(int error) {
    return error == EAGAIN || error == EACCES;
}

LockOwner ReadOwner(int fd) {
    LockOwner owner;
    char buffer[1024];
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return owner;
    std::istringstream lines(std::string(buffer, static_cast<size_t>(got)));
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        try {
            if (key == "computer") owner.computer = value;
            if (key == "process") owner.process = std::stoll(value);
            if (key == "since") owner.since = std::stoll(value);
        } catch (const std::exception&) {
            // A number that does not read: the message says less.
        }
    }
    return owner;
}

// Whether `fd` is still the file at `path`: a lock on a file that was replaced or removed
// meanwhile guards nothing.
bool StillThere(int fd, const std::string& path) {
    struct stat open {};
    struct stat there {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &there) == 0 && open.st_dev == there.st_dev &&
           open.st_ino == there.st_ino;
}

// What opening the lock file found.
struct Opened {
    int fd = -1;
    bool again = false;  // something was cleared out of the way: try again
    std::string error;   // what stands in the way, for the user
    std::optional<LockOwner> owner;
};

// A lock file this account may not write (made by an older copy, or its mode changed by
// hand) is replaced by one that everybody of the folder may write, but only while nobody
// holds it: a read lock on the old file keeps its holders out until the new one is in place,
// and every taker checks afterwards that it locked the file that is there.
Opened ReplaceUnwritable(const std::string& path) {
    Opened result;
    const int old = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (old < 0) {
        result.again = errno == ENOENT;
        if (!result.again) result.error = "The lock file " + Quoted(path) + " cannot be read (" + Reason(errno) + ").";
        return result;
    }
    if (!LockWhole(old, F_RDLCK)) {
        if (HeldByAnother(errno)) {
            result.owner = ReadOwner(old);
        } else {
            result.error = "The lock file " + Quoted(path) + " cannot be locked (" + Reason(errno) + ").";
        }
        ::close(old);
        return result;
    }
    const std::string fresh = TemporaryFor(path);
    const int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ShareLikeFolder(fd, FolderOf(path));
        ::close(fd);
        if (std::rename(fresh.c_str(), path.c_str()) == 0) {
            result.again = true;
        } else {
            const int error = errno;
            ::unlink(fresh.c_str());
            result.error = "The lock file " + Quoted(path) +
                           " belongs to another account and may not be written or replaced (" + Reason(error) +
                           "). Whoever looks after the folder can remove it; nothing else is lost.";
        }
    } else {
        result.error = "The lock file " + Quoted(path) + " could not be made (" + Reason(errno) + ").";
    }
    ::close(old);
    return result;
}

// Opens the lock file for writing, making it when it is missing.
Opened OpenLockFile(const std::string& path) {
    Opened result;
    // Without O_CREAT first: in a sticky folder the system may refuse O_CREAT on a file of
    // another account even when it exists (fs.protected_regular).
    result.fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (result.fd >= 0) {
        struct stat info {};
        if (::fstat(result.fd, &info) == 0 && S_ISREG(info.st_mode)) return result;
        ::close(result.fd);
        result.fd = -1;
        result.error = Quoted(path) + " is not a lock file but something else of that name; it was left as it "
                                      "is. Move it away so that the data can be saved.";
        return result;
    }
    switch (errno) {
        case ENOENT:
            result.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (result.fd >= 0) {
                ShareLikeFolder(result.fd, FolderOf(path));
                return result;
            }
            if (errno == EEXIST) {
                result.again = true;
                return result;
            }
            result.error = "The lock file " + Quoted(path) + " could not be made (" + Reason(errno) + ").";
            return result;
        case ELOOP:
            // A link where the lock file belongs is never followed; the link itself goes.
            if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
                result.again = true;
                return result;
            }
            result.error = Quoted(path) + " is a link that may not be removed (" + Reason(errno) +
                           "); nothing is written through it. Whoever looks after the folder can remove it.";
            return result;
        case EISDIR:
            // An empty folder is taken away; one with anything in it is somebody's and stays.
            if (::rmdir(path.c_str()) == 0 || errno == ENOENT) {
                result.again = true;
                return result;
            }
            result.error = Quoted(path) + " is a folder where the lock file belongs (" + Reason(errno) +
                           "); it was left as it is. Move it away so that the data can be saved.";
            return result;
        case EACCES:
        case EPERM:
            return ReplaceUnwritable(path);
        default:
            result.error = "The lock file " + Quoted(path) + " could not be opened (" + Reason(errno) + ").";
            return result;
    }
}

}  // namespace

// Taking and letting go of locks.
struct LockTaker {
    static void Take(int fd, LockFile& into) {
        const std::string text = "Lernova lock\ncomputer=" + ThisComputer() +
                                 "\nprocess=" + std::to_string(::getpid()) + "\nsince=" + std::to_string(Now()) +
                                 "\n";
        // Only what the waiting copies are told depends on these.
        if (::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(text.size()));
        }
        into.Release();
        into.fd_ = fd;
    }
};

const std::string& HostName() {
    static const std::string name = [] {
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) != 0) return std::string();
        return std::string(host);
    }();
    return name;
}

std::string ThisComputer() {
    return HostName().empty() ? std::string("this computer") : HostName();
}

std::string DescribeOwner(const LockOwner& owner) {
    std::string text = "the computer " + (owner.computer.empty() ? std::string("(unknown)") : owner.computer);
    if (owner.process > 0) text += " (process " + std::to_string(owner.process) + ")";
    if (owner.since > 0) {
        const auto since = static_cast<std::time_t>(owner.since);
        std::tm local{};
        localtime_r(&since, &local);
        char when[64];
        const bool today = [&] {
            const std::time_t now = std::time(nullptr);
            std::tm nowLocal{};
            localtime_r(&now, &nowLocal);
            return nowLocal.tm_yday == local.tm_yday && nowLocal.tm_year == local.tm_year;
        }();
        std::strftime(when, sizeof when, today ? "%H:%M" : "%Y-%m-%d %H:%M", &local);
        text += std::string(" since ") + when;
    }
    return text;
}

LockFile::LockFile(LockFile&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void LockFile::Release() {
    if (fd_ < 0) return;
    [[maybe_unused]] const int emptied = ::ftruncate(fd_, 0);
    ::close(fd_);  // lets the lock go
    fd_ = -1;
}

LockAttempt TryLock(const std::string& path) {
    LockAttempt attempt;
    for (int tries = 0; tries < 5; ++tries) {
        Opened opened = OpenLockFile(path);
        if (opened.again) continue;
        if (opened.owner) {
            attempt.owner = std::move(opened.owner);
            attempt.error = "The data folder is in use by " + DescribeOwner(*attempt.owner) + ".";
            return attempt;
        }
        if (opened.fd < 0) {
            attempt.error = std::move(opened.error);
            return attempt;
        }
        if (!LockWhole(opened.fd, F_WRLCK)) {
            const int error = errno;
            if (HeldByAnother(error)) {
                attempt.owner = ReadOwner(opened.fd);
                attempt.error = "The data folder is in use by " + DescribeOwner(*attempt.owner) + ".";
            } else {
                attempt.error = "The lock file " + Quoted(path) + " cannot be locked (" + Reason(error) +
                                "); the folder's disk may not support locks.";
            }
            ::close(opened.fd);
            return attempt;
        }
        if (!StillThere(opened.fd, path)) {
            ::close(opened.fd);
            continue;
        }
        LockTaker::Take(opened.fd, attempt.lock);
        return attempt;
    }
    attempt.error = "The lock file " + Quoted(path) + " keeps changing.";
    return attempt;
}

LockAttempt WaitForLock(const std::string& path, const LockWait& times, const LockWaitWatcher& watcher) {
    const Clock::time_point start = Clock::now();
    Clock::time_point told{};
    bool watched = false;
    std::minstd_rand jitter(static_cast<unsigned>(::getpid()));
    auto pause = std::chrono::microseconds(100);
    for (;;) {
        LockAttempt attempt = TryLock(path);
        const Clock::time_point now = Clock::now();
        const bool done = attempt.lock.Held() || !attempt.owner || now - start >= times.wait;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
        if (watcher && (done ? watched : now - told >= std::chrono::milliseconds(40))) {
            watcher(LockWaitProgress{attempt.owner.value_or(LockOwner{}), waited, times.wait, done});
            watched = true;
            told = now;
        }
        if (done) return attempt;  // taken, given up, or an error of the file system
        // Random pauses, growing, so that many waiting copies do not retry in step.
        const auto most = std::max<long long>(pause.count(), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(most / 2 + static_cast<long long>(jitter() % most)));
        pause = std::min(pause * 2, std::chrono::microseconds(4000));
    }
}

namespace {

LockWait gDataLockTimes;
LockWaitWatcher gDataLockWatcher;
int gDataLockDepth = 0;
std::string gDataLockFolder;

std::string LockPathIn(const std::string& folder, const char* name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + name;
}

}  // namespace

LockAttempt TryEditorLock(const std::string& dataFolder) {
    return TryLock(LockPathIn(dataFolder, kEditorLockName));
}

DataLock::DataLock(const std::string& dataFolder) {
    if (gDataLockDepth > 0 && gDataLockFolder == dataFolder) {
        held_ = true;
        ++gDataLockDepth;
        return;
    }
    LockAttempt attempt = WaitForLock(LockPathIn(dataFolder, kDataLockName), gDataLockTimes, gDataLockWatcher);
    if (!attempt.lock.Held()) {
        error_ = attempt.owner ? "The data folder has been in use by " + DescribeOwner(*attempt.owner) +
                                     " for too long."
                               : attempt.error;
        return;
    }
    lock_ = std::move(attempt.lock);
    held_ = true;
    gDataLockDepth = 1;
    gDataLockFolder = dataFolder;
}

DataLock::~DataLock() {
    if (!held_) return;
    // The depth first; the outermost taking's lock_ then lets the lock go as it is destroyed.
    if (--gDataLockDepth == 0) gDataLockFolder.clear();
}

void DataLock::SetTimes(const LockWait& times) {
    gDataLockTimes = times;
}

LockWait DataLock::Times() {
    return gDataLockTimes;
}

void DataLock::SetWaitWatcher(LockWaitWatcher watcher) {
    gDataLockWatcher = std::move(watcher);
}

}  // namespace lernova
