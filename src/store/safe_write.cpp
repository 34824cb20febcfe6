#include "store/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <system_error>

namespace lernova {

namespace {

std::string OsReason(int error) {
    return std::generic_category().message(error);
}

// Closes the descriptor when it goes out of scope, unless Close() already did.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // The result of close(2), which is where some file systems report a failed write.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw FileError(OsReason(errno));
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

size_t ReadSome(int fd, char* into, size_t most) {
    for (;;) {
        const ssize_t got = ::read(fd, into, most);
        if (got >= 0) return static_cast<size_t>(got);
        if (errno != EINTR) throw FileError("The file could not be read (" + OsReason(errno) + ").");
    }
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail.
void SyncFolderOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    const char* folder = parent.empty() ? "." : parent.c_str();
    const Descriptor dir(::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

SaveResult WriteFailed(const std::string& path, const std::string& why) {
    return SaveResult{false,
                      "Could not write \"" + path + "\": " + why + ". The file on disk was left as it was."};
}

std::string ParentOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// This computer's name as it may appear in a file name.
const std::string& HostTag() {
    static const std::string tag = [] {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
        std::string safe;
        for (const char* c = name; *c != '\0' && safe.size() < 40; ++c) {
            const bool plain =
                (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
            safe.push_back(plain ? *c : '_');
        }
        return safe.empty() ? std::string("host") : safe;
    }();
    return tag;
}

constexpr const char* kTemporaryMark = ".tmp-";
constexpr time_t kStaleTemporarySeconds = 24 * 60 * 60;

// Removes the temporaries of `target` that no save will finish: those of a process of this
// computer that has ended, and any that is a day old.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = ParentOf(target);
    const std::string prefix = std::filesystem::path(target).filename().string() + kTemporaryMark;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) continue;
        // "<host>-<pid>-<n>"; the host part may itself hold '-'.
        const std::string tag = name.substr(prefix.size());
        const size_t last = tag.rfind('-');
        const size_t middle =
            last == std::string::npos || last == 0 ? std::string::npos : tag.rfind('-', last - 1);
        bool ended = false;
        if (middle != std::string::npos && tag.substr(0, middle) == HostTag()) {
            const long pid = std::strtol(tag.c_str() + middle + 1, nullptr, 10);
            ended = pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        }
        if (ended || now - info.st_mtime > kStaleTemporarySeconds) ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// Where a save of `path` lands: the file itself, or the end of its chain of trusted links.
// A planted link ends the chain, so that the save replaces it instead of following it.
std::string SaveTarget(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode) || !IsTrustedLink(at)) return at;
        std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<size_t>(length) >= target.size()) return at;
        target.resize(static_cast<size_t>(length));
        const std::filesystem::path next(target);
        at = (next.is_absolute() ? next : std::filesystem::path(ParentOf(at)) / next)
                 .lexically_normal()
                 .string();
    }
    return at;
}

std::mutex gHeldMutex;
std::map<std::string, std::string> gHeld;  // path -> why it could not be read

std::string HeldBecause(const std::string& path) {
    const std::lock_guard lock(gHeldMutex);
    const auto held = gHeld.find(path);
    return held == gHeld.end() ? std::string() : held->second;
}

std::string OpenFailure(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "You are not allowed to read it (permission denied).";
        case ENOMEM:
            return "There is not enough memory to read it.";
        default:
            return "It could not be opened (" + OsReason(error) + ").";
    }
}

std::string NotAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "It is a folder, not a file.";
    if (S_ISFIFO(mode)) return "It is not a file but a pipe.";
    if (S_ISSOCK(mode)) return "It is not a file but a socket.";
    return "It is not a file but a device.";
}

// In a folder with the sticky bit only a file's owner (or the folder's) may replace it; any
// account the file's mode lets write it may still change it where it is.
bool MayOnlyRewrite(const std::string& target, const struct stat& old, int renameError) {
    struct stat folder {};
    return (renameError == EPERM || renameError == EACCES) && old.st_uid != ::geteuid() &&
           ::stat(ParentOf(target).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0;
}

// Copies the finished temporary over the file's own bytes: under the data lock no copy reads
// it meanwhile. Returns why it failed, or "".
std::string RewriteInPlace(const std::string& temp, const std::string& target) {
    const Descriptor from(::open(temp.c_str(), O_RDONLY | O_CLOEXEC));
    Descriptor to(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (from.get() < 0 || to.get() < 0)
        return "it belongs to another account, and it may neither be replaced nor written (" + OsReason(errno) +
               ")";
    struct stat info {};
    if (::fstat(to.get(), &info) != 0 || !S_ISREG(info.st_mode)) return "it is not an ordinary file";
    char buffer[1 << 16];
    off_t size = 0;
    try {
        for (;;) {
            const size_t got = ReadSome(from.get(), buffer, sizeof buffer);
            if (got == 0) break;
            WriteAll(to.get(), std::string_view(buffer, got));
            size += static_cast<off_t>(got);
        }
    } catch (const FileError& e) {
        return e.what();
    }
    if (::ftruncate(to.get(), size) != 0 || ::fsync(to.get()) != 0) return OsReason(errno);
    if (to.Close() != 0) return OsReason(errno);
    return {};
}

}  // namespace

mode_t SharedMode(const std::string& folder, bool isFolder) {
    struct stat info {};
    const mode_t given = ::stat(folder.c_str(), &info) == 0 ? info.st_mode : 0;
    mode_t mode = S_IRUSR | S_IWUSR;
    if (given & (S_IRGRP | S_IWGRP)) mode |= given & (S_IRGRP | S_IWGRP);
    if (given & (S_IROTH | S_IWOTH)) mode |= given & (S_IROTH | S_IWOTH);
    if (isFolder) {
        mode |= S_IXUSR;
        if (mode & S_IRGRP) mode |= S_IXGRP;
        if (mode & S_IROTH) mode |= S_IXOTH;
        mode |= given & S_ISGID;  // new files in it take the group too
    }
    return mode;
}

void ShareLikeFolder(int fd, const std::string& folder, bool isFolder) {
    struct stat info {};
    struct stat mine {};
    // The folder's group when it is not already the file's (a folder without the set-group
    // bit); an account outside that group keeps its own.
    if (::stat(folder.c_str(), &info) == 0 && ::fstat(fd, &mine) == 0 && mine.st_gid != info.st_gid) {
        [[maybe_unused]] const int group = ::fchown(fd, static_cast<uid_t>(-1), info.st_gid);
    }
    [[maybe_unused]] const int mode = ::fchmod(fd, SharedMode(folder, isFolder));
}

std::string TemporaryFor(const std::string& path) {
    static std::atomic<unsigned> saves{0};
    return path + kTemporaryMark + HostTag() + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(++saves);
}

bool IsTrustedLink(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
    if (link.st_uid == ::geteuid()) return true;
    struct stat folder {};
    return ::stat(ParentOf(path).c_str(), &folder) == 0 && folder.st_uid == link.st_uid;
}

void HoldFile(const std::string& path, const std::string& reason) {
    const std::lock_guard lock(gHeldMutex);
    gHeld[path] = reason;
}

void ReleaseFile(const std::string& path) {
    const std::lock_guard lock(gHeldMutex);
    gHeld.erase(path);
}

void ReleaseAllFiles() {
    const std::lock_guard lock(gHeldMutex);
    gHeld.clear();
}

FileReadResult ReadFileWith(const std::string& path, const std::function<void(ByteReader&)>& read) {
    // O_NONBLOCK so that a pipe put in the file's place cannot hang the program.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return {FileRead::Unreadable,
                    "It is a link to a file that is not there (a folder elsewhere that is not connected?)."};
        // ENOTDIR: the data folder itself is a file, so no file is in it.
        if (error == ENOENT || error == ENOTDIR) return {FileRead::Missing, {}};
        return {FileRead::Unreadable, OpenFailure(error)};
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return {FileRead::Unreadable, OpenFailure(errno)};
    if (!S_ISREG(info.st_mode)) return {FileRead::Unreadable, NotAFile(info.st_mode)};

    const int fd = file.get();
    // A small file needs no large buffer; a few spare bytes show data added since fstat.
    const auto size = static_cast<uint64_t>(info.st_size);
    const size_t buffer = static_cast<size_t>(std::min<uint64_t>(size + 16, ByteReader::kBuffer));
    try {
        ByteReader reader(
            size, [fd](char* into, size_t most) { return ReadSome(fd, into, most); }, buffer);
        read(reader);
    } catch (const FormatError& e) {
        return {FileRead::Refused, e.what()};
    } catch (const FileError& e) {
        return {FileRead::Unreadable, e.what()};
    } catch (const std::bad_alloc&) {
        return {FileRead::Unreadable, "There is not enough memory to read it."};
    }
    return {FileRead::Read, {}};
}

SaveResult WriteFileSafely(const std::string& path, const std::function<void(ByteWriter&)>& write) {
    if (const std::string held = HeldBecause(path); !held.empty()) {
        struct stat there {};
        if (::lstat(path.c_str(), &there) == 0)
            return WriteFailed(path, "it could not be read when it was loaded (" + held +
                                         "), so nothing is saved over it until it can be read");
        ReleaseFile(path);  // gone: nothing left to lose
    }
    const std::string target = SaveTarget(path);
    RemoveStaleTemporaries(target);
    struct stat old {};
    const bool keep = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    // The name is this save's own, and exclusive creation never opens or follows what is there.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryFor(target);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return WriteFailed(path, OsReason(errno));
    Descriptor file(fd);
    if (keep) {
        // Owner and group where the file system lets us, and the mode always (without the
        // set-id bits, which a data file has no use for).
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
        [[maybe_unused]] const int mode = ::fchmod(fd, old.st_mode & 0777);
    } else {
        ShareLikeFolder(fd, ParentOf(target));
    }

    const auto fail = [&](const std::string& why) {
        if (file.get() >= 0) file.Close();
        ::unlink(temp.c_str());
        return WriteFailed(path, why);
    };
    try {
        ByteWriter out([fd](std::string_view chunk) { WriteAll(fd, chunk); });
        write(out);
        out.Finish();
    } catch (const FileError& e) {
        return fail(e.what());
    } catch (const std::bad_alloc&) {
        return fail("there is not enough memory");
    }
    if (::fsync(fd) != 0) return fail(OsReason(errno));
    if (file.Close() != 0) return fail(OsReason(errno));
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        if (!keep || !MayOnlyRewrite(target, old, error)) return fail(OsReason(error));
        const std::string rewritten = RewriteInPlace(temp, target);
        ::unlink(temp.c_str());
        if (!rewritten.empty()) return WriteFailed(path, rewritten);
        return SaveResult{};
    }
    SyncFolderOf(target);
    return SaveResult{};
}

std::string SetAside(const std::string& path, std::string& error) {
    for (int n = 1; n < 100000; ++n) {
        const std::string kept = path + ".damaged-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) return kept;
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // The file system cannot refuse to replace; look first (one user, one program).
            std::error_code ec;
            if (std::filesystem::symlink_status(kept, ec).type() != std::filesystem::file_type::not_found)
                continue;
            if (std::rename(path.c_str(), kept.c_str()) == 0) return kept;
        }
        error = "It could not be moved aside (" + OsReason(errno) + ").";
        return {};
    }
    error = "It could not be moved aside (too many earlier copies).";
    return {};
}

LoadResult ReadOrSetAside(const std::string& path, const std::function<void(ByteReader&)>& read) {
    LoadResult result;
    const FileReadResult file = ReadFileWith(path, read);
    switch (file.status) {
        case FileRead::Read:
            result.outcome = LoadOutcome::Loaded;
            ReleaseFile(path);
            break;
        case FileRead::Missing:
            result.outcome = LoadOutcome::CreatedFresh;
            ReleaseFile(path);
            break;
        case FileRead::Refused: {
            result.outcome = LoadOutcome::Refused;
            result.reason = file.reason;
            std::string asideError;
            result.keptAs = SetAside(path, asideError);
            if (result.keptAs.empty()) result.reason += " " + asideError;
            break;
        }
        case FileRead::Unreadable:
            result.outcome = LoadOutcome::Unreadable;
            result.reason = file.reason;
            HoldFile(path, file.reason);
            break;
    }
    return result;
}

}  // namespace lernova
