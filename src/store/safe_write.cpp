#include "store/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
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

}  // namespace

std::string TemporaryFor(const std::string& path) {
    return path + ".tmp";
}

FileReadResult ReadFileWith(const std::string& path, const std::function<void(ByteReader&)>& read) {
    // O_NONBLOCK so that a pipe put in the file's place cannot hang the program.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT) return {FileRead::Missing, {}};
        return {FileRead::Refused, "The file could not be opened (" + OsReason(errno) + ")."};
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return {FileRead::Refused, "The file could not be read (" + OsReason(errno) + ")."};
    if (!S_ISREG(info.st_mode)) return {FileRead::Refused, "It is not an ordinary file."};

    const int fd = file.get();
    // A small file needs no large buffer; a few spare bytes show data added since fstat.
    const auto size = static_cast<uint64_t>(info.st_size);
    const size_t buffer = static_cast<size_t>(std::min<uint64_t>(size + 16, ByteReader::kBuffer));
    ByteReader reader(
        size, [fd](char* into, size_t most) { return ReadSome(fd, into, most); }, buffer);
    try {
        read(reader);
    } catch (const FormatError& e) {
        return {FileRead::Refused, e.what()};
    } catch (const FileError& e) {
        return {FileRead::Refused, e.what()};
    } catch (const std::bad_alloc&) {
        return {FileRead::Refused, "There is not enough memory to read the file."};
    }
    return {FileRead::Read, {}};
}

SaveResult WriteFileSafely(const std::string& path, const std::function<void(ByteWriter&)>& write) {
    const std::string temp = TemporaryFor(path);
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    int fd = ::open(temp.c_str(), kFlags, 0666);
    if (fd < 0 && errno == EEXIST) {
        // Left behind by a write that never finished; the real file is still whole.
        ::unlink(temp.c_str());
        fd = ::open(temp.c_str(), kFlags, 0666);
    }
    if (fd < 0) return WriteFailed(path, OsReason(errno));
    Descriptor file(fd);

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
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail(OsReason(errno));
    SyncFolderOf(path);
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
            break;
        case FileRead::Missing:
            result.outcome = LoadOutcome::CreatedFresh;
            break;
        case FileRead::Refused: {
            result.outcome = LoadOutcome::Refused;
            result.reason = file.reason;
            std::string asideError;
            result.keptAs = SetAside(path, asideError);
            if (result.keptAs.empty()) result.reason += " " + asideError;
            break;
        }
    }
    return result;
}

}  // namespace lernova
