// Another process that holds a lock, for the tests of waiting copies.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "store/folder_lock.h"

namespace lernova {

// Forks a child that takes the lock at `path` and holds it until it is killed; its process
// number, or -1 when it could not take the lock.
inline pid_t HoldLockInChild(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        LockAttempt held = TryLock(path);
        const char taken = held.lock.Held() ? 'y' : 'n';
        [[maybe_unused]] const ssize_t told = ::write(ready[1], &taken, 1);
        for (;;) ::pause();
    }
    char taken = 'n';
    [[maybe_unused]] const ssize_t heard = ::read(ready[0], &taken, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    return taken == 'y' ? child : -1;
}

inline void KillLockHolder(pid_t holder) {
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
}

}  // namespace lernova
