#include "store/folder_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <random>
#include <sstream>
#include <thread>

namespace lernova {

namespace {

using Clock = std::chrono::steady_clock;

std::string NewToken() {
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), static_cast<unsigned>(::getpid()),
                           static_cast<unsigned>(Clock::now().time_since_epoch().count())};
        return std::mt19937_64(seed);
    }();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

// What a lock file says, and when it was last changed. Empty when it is gone; a file still
// being written by its creator reads as an owner with nothing filled in.
struct LockLook {
    bool exists = false;
    LockOwner owner;
    int64_t changed = 0;  // the file's time, seconds since 1970
    std::string Identity() const { return owner.token + "/" + std::to_string(changed); }
};

LockLook Look(const std::string& path) {
    LockLook look;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        look.exists = errno != ENOENT;
        return look;
    }
    look.exists = true;
    struct stat info {};
    if (::fstat(fd, &info) == 0) look.changed = static_cast<int64_t>(info.st_mtime);
    char buffer[1024];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (got <= 0) return look;
    std::istringstream lines(std::string(buffer, static_cast<size_t>(got)));
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        try {
            if (key == "computer") look.owner.computer = value;
            if (key == "process") look.owner.process = std::stoll(value);
            if (key == "since") look.owner.since = std::stoll(value);
            if (key == "token") look.owner.token = value;
        } catch (const std::exception&) {
            // A number that does not read: the lock is judged by its age alone.
        }
    }
    return look;
}

bool ProcessEnded(const LockOwner& owner) {
    if (owner.computer.empty() || owner.computer != ThisComputer()) return false;
    if (owner.process <= 0 || owner.process == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(owner.process), 0) != 0 && errno == ESRCH;
}

bool Stale(const LockLook& look, std::chrono::seconds staleAge) {
    if (ProcessEnded(look.owner)) return true;
    const int64_t lastSign = std::max(look.owner.since, look.changed);
    return lastSign > 0 && Now() - lastSign > staleAge.count();
}

std::string Reason(int error) {
    return std::generic_category().message(error);
}

}  // namespace

// Creating, taking over and giving back lock files.
struct LockTaker {
    // Creates the lock file exclusively. False with errno EEXIST when another has it.
    static bool Create(const std::string& path, LockFile& into) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) return false;
        const std::string token = NewToken();
        const std::string text = "Lernova lock\ncomputer=" + ThisComputer() +
                                 "\nprocess=" + std::to_string(::getpid()) + "\nsince=" + std::to_string(Now()) +
                                 "\ntoken=" + token + "\n";
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        if (!written) {
            // A lock that says nothing would hold the others up until it is judged abandoned.
            ::unlink(path.c_str());
            errno = EIO;
            return false;
        }
        into.Release();
        into.path_ = path;
        into.token_ = token;
        return true;
    }

    // Removes the lock that `seen` describes. The file is first renamed to a name of this
    // taker's own, so that a lock created in the meantime by another copy is never removed:
    // if what was moved is not what was judged, it is put back.
    static void TakeOver(const std::string& path, const LockLook& seen) {
        const std::string aside = path + ".stale-" + NewToken();
        if (std::rename(path.c_str(), aside.c_str()) != 0) return;  // already gone
        const LockLook moved = Look(aside);
        if (moved.Identity() != seen.Identity()) {
            // Put back the lock another copy took; link() never replaces one taken since.
            if (::link(aside.c_str(), path.c_str()) != 0 && errno != EEXIST)
                std::rename(aside.c_str(), path.c_str());
        }
        ::unlink(aside.c_str());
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

LockFile::LockFile(LockFile&& other) noexcept : path_(std::move(other.path_)), token_(std::move(other.token_)) {
    other.path_.clear();
}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
    if (this != &other) {
        Release();
        path_ = std::move(other.path_);
        token_ = std::move(other.token_);
        other.path_.clear();
    }
    return *this;
}

void LockFile::Release() {
    if (path_.empty()) return;
    if (Look(path_).owner.token == token_) ::unlink(path_.c_str());
    path_.clear();
    token_.clear();
}

void LockFile::Refresh() const {
    if (!path_.empty()) ::utimensat(AT_FDCWD, path_.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
}

namespace {

// TryLock, also giving the lock file as it was judged when another copy has it.
LockAttempt TryLockSeeing(const std::string& path, std::chrono::seconds staleAge, LockLook& seen) {
    LockAttempt attempt;
    for (int tries = 0; tries < 3; ++tries) {
        if (LockTaker::Create(path, attempt.lock)) return attempt;
        if (errno != EEXIST) {
            attempt.error = "The lock file \"" + path + "\" could not be created (" + Reason(errno) + ").";
            return attempt;
        }
        seen = Look(path);
        if (!seen.exists) continue;  // released in the meantime
        if (!Stale(seen, staleAge)) {
            attempt.owner = seen.owner;
            attempt.error = "The data folder is in use by " + DescribeOwner(seen.owner) + ".";
            return attempt;
        }
        LockTaker::TakeOver(path, seen);
    }
    attempt.error = "The lock file \"" + path + "\" keeps changing.";
    return attempt;
}

}  // namespace

LockAttempt TryLock(const std::string& path, std::chrono::seconds staleAge) {
    LockLook seen;
    return TryLockSeeing(path, staleAge, seen);
}

LockAttempt WaitForLock(const std::string& path, const LockWait& times) {
    const Clock::time_point start = Clock::now();
    std::string seen;  // the lock as first seen, and when
    Clock::time_point seenAt = start;
    std::minstd_rand jitter(static_cast<unsigned>(::getpid()));
    auto pause = std::chrono::microseconds(100);
    for (;;) {
        LockLook look;
        LockAttempt attempt =
            TryLockSeeing(path, std::chrono::duration_cast<std::chrono::seconds>(times.staleAge), look);
        if (attempt.lock.Held() || !attempt.owner) return attempt;  // taken, or an error of the file system

        // Another copy has it: `look` is its lock file as TryLockSeeing judged it.
        const Clock::time_point now = Clock::now();
        if (look.Identity() != seen) {
            seen = look.Identity();
            seenAt = now;
        } else if (now - seenAt >= times.staleUnchanged) {
            LockTaker::TakeOver(path, look);
            seen.clear();
            continue;
        }
        if (now - start >= times.wait) return attempt;
        // Random pauses, growing, so that many waiting copies do not retry in step.
        const auto most = std::max<long long>(pause.count(), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(most / 2 + static_cast<long long>(jitter() % most)));
        pause = std::min(pause * 2, std::chrono::microseconds(4000));
    }
}

namespace {

LockWait gDataLockTimes;
int gDataLockDepth = 0;
std::string gDataLockFolder;

std::string LockPathIn(const std::string& folder, const char* name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + name;
}

}  // namespace

LockAttempt TryEditorLock(const std::string& dataFolder) {
    return TryLock(LockPathIn(dataFolder, kEditorLockName), kEditorLockStale);
}

DataLock::DataLock(const std::string& dataFolder) {
    if (gDataLockDepth > 0 && gDataLockFolder == dataFolder) {
        held_ = true;
        ++gDataLockDepth;
        return;
    }
    LockAttempt attempt = WaitForLock(LockPathIn(dataFolder, kDataLockName), gDataLockTimes);
    if (!attempt.lock.Held()) {
        error_ = attempt.owner ? "The data folder has been in use by " + DescribeOwner(*attempt.owner) +
                                     " for too long; nothing was saved."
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
    // The depth first; the outermost taking's lock_ then removes the file as it is destroyed.
    if (--gDataLockDepth == 0) gDataLockFolder.clear();
}

void DataLock::SetTimes(const LockWait& times) {
    gDataLockTimes = times;
}

LockWait DataLock::Times() {
    return gDataLockTimes;
}

}  // namespace lernova
