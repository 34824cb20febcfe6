// Copies of the program on one data folder, on one computer or on many sharing a network
// folder, take turns at the data files through lock files in that folder. A lock file is
// made once and then stays; a copy holds the lock by holding a POSIX record lock on the
// whole file (fcntl, on its own open file description), which the system drops the moment
// the copy ends, however it ends, and which a file server drops for a computer that has
// gone. So no copy ever has to remove or rename another's file to take a lock over: in a
// folder with the sticky bit only a file's owner may do that. The holder writes its
// computer, process and time into the file, so that a waiting copy can say who has it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lernova {

// The lock files, in the data folder.
inline constexpr const char* kDataLockName = "Lernova_Data.lock";
inline constexpr const char* kEditorLockName = "Lernova_Editor.lock";

// Who holds a lock, as its file says.
struct LockOwner {
    std::string computer;
    int64_t process = 0;
    int64_t since = 0;  // seconds since 1970 by the owner's clock; 0 when the file says nothing yet
};

// This computer's name as the system gives it; empty when it gives none.
const std::string& HostName();
// This computer's name as other copies read it in a lock file.
std::string ThisComputer();

// "the computer NAME (process N) since HH:MM", for messages.
std::string DescribeOwner(const LockOwner& owner);

// A lock that this process holds. Let go when released or destroyed.
class LockFile {
public:
    LockFile() = default;
    ~LockFile() { Release(); }
    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&& other) noexcept;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Empties the file (nobody holds it) and lets the lock go. The file stays.
    void Release();

private:
    friend struct LockTaker;
    int fd_ = -1;
};

struct LockAttempt {
    LockFile lock;                   // held when the lock was taken
    std::optional<LockOwner> owner;  // who has it, when it was not taken
    std::string error;               // why not, as a sentence for the user
};

// One try at `path`. Makes the file when it is missing, readable and writable by whoever
// may write the folder (see ShareLikeFolder). A link or an empty folder where the file
// belongs is removed; anything else that is not a lock file is left alone and named.
LockAttempt TryLock(const std::string& path);

struct LockWait {
    std::chrono::milliseconds wait{40000};  // give up after this long
};

// What a waiting copy shows while it waits (see DataLock::SetWaitWatcher).
struct LockWaitProgress {
    LockOwner owner;                   // who has the lock, as far as its file says
    std::chrono::milliseconds waited;  // so far
    std::chrono::milliseconds limit;   // when the wait gives up
    bool over = false;                 // the wait has ended, with the lock or without
};
using LockWaitWatcher = std::function<void(const LockWaitProgress&)>;

// Tries until the lock is taken or `times.wait` is over. `watcher`, when given, hears of the
// wait every few hundredths of a second while another copy has the lock, and once more
// with `over` set when the wait ends.
LockAttempt WaitForLock(const std::string& path, const LockWait& times, const LockWaitWatcher& watcher = {});

// The editor's lock: taken when the test editor opens and released when it closes, so that
// one copy at a time edits the tests.
LockAttempt TryEditorLock(const std::string& dataFolder);

// The lock on the folder's data, held for one read-merge-write of the data files: every
// copy that writes a data file in the folder (and any file of its own kept there, such as
// a history of tests) re-reads it and writes it only while holding this. Takings nested in
// one process share the outermost one.
//
//     DataLock lock(gsDataPath);
//     if (!lock) return SaveResult{false, lock.Error()};
//     ... read the file, apply this copy's changes, write it ...
class DataLock {
public:
    explicit DataLock(const std::string& dataFolder);
    ~DataLock();
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

    explicit operator bool() const { return held_; }
    const std::string& Error() const { return error_; }

    // How long a save waits; for tests.
    static void SetTimes(const LockWait& times);
    static LockWait Times();
    // Who is told while a save waits for another copy (the windows show it); none by default.
    static void SetWaitWatcher(LockWaitWatcher watcher);

private:
    bool held_ = false;
    LockFile lock_;  // held by the outermost taking in this process
    std::string error_;
};

}  // namespace lernova
