// Copies of the program on one data folder, on one computer or on many sharing a network
// folder, take turns at the data files through lock files in that folder. A lock file is
// created exclusively and removed or renamed, nothing else: those are the operations that
// local disks and network shares (NFS, SMB) all carry out atomically. It holds the
// computer, the process and the time, so that a waiting copy can say who has the lock and
// can take over a lock that its owner left behind.
#pragma once

#include <chrono>
#include <cstdint>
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
    std::string token;  // tells one taking of the lock from the next
};

// This computer's name as the system gives it; empty when it gives none.
const std::string& HostName();
// This computer's name as other copies read it in a lock file.
std::string ThisComputer();

// "the computer NAME (process N) since HH:MM", for messages.
std::string DescribeOwner(const LockOwner& owner);

// A lock file that this process created. Removed when released or destroyed.
class LockFile {
public:
    LockFile() = default;
    ~LockFile() { Release(); }
    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&& other) noexcept;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    bool Held() const { return !path_.empty(); }
    // Removes the file, unless another copy has taken it over in the meantime.
    void Release();
    // Shows other copies that a lock held for long is still in use.
    void Refresh() const;

private:
    friend struct LockTaker;
    std::string path_;
    std::string token_;
};

struct LockAttempt {
    LockFile lock;                   // held when the lock was taken
    std::optional<LockOwner> owner;  // who has it, when it was not taken
    std::string error;               // why not, as a sentence for the user
};

// One try at `path`. A lock is taken over when its process has ended on this computer, or
// when its owner last showed life (its time, or the file's own time) `staleAge` ago.
LockAttempt TryLock(const std::string& path, std::chrono::seconds staleAge);

struct LockWait {
    std::chrono::milliseconds wait{40000};           // give up after this long
    std::chrono::milliseconds staleUnchanged{30000};  // a lock that stays the same this long is abandoned
    std::chrono::seconds staleAge{600};              // see TryLock; clocks of a lab agree this well
};

// Tries until the lock is taken or `times.wait` is over. A lock that this waiter sees
// unchanged for `staleUnchanged` is taken over, whatever the clocks of the computers say.
LockAttempt WaitForLock(const std::string& path, const LockWait& times);

// The editor's lock: taken when the test editor opens and released when it closes, so that
// one copy at a time edits the tests. Refreshed every kEditorLockRefresh while held; a lock
// not refreshed for kEditorLockStale is one that a copy that has gone left behind.
inline constexpr std::chrono::seconds kEditorLockRefresh{60};
inline constexpr std::chrono::seconds kEditorLockStale{300};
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

    // How long a save waits and when it takes a lock over; for tests.
    static void SetTimes(const LockWait& times);
    static LockWait Times();

private:
    bool held_ = false;
    LockFile lock_;  // held by the outermost taking in this process
    std::string error_;
};

}  // namespace lernova
