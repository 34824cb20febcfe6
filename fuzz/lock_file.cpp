// Feeds arbitrary bytes to the lock-file reader, as the lock file of another copy that holds
// the lock (or of anybody with write access to the folder). This copy is refused with a holder
// to name, takes the lock once it is free, and leaves nothing but the lock file behind.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "store/folder_lock.h"

namespace {

using namespace lernova;
using fuzz::Check;

std::string gFolder;

std::string LockPath() {
    return gFolder + "/" + kDataLockName;
}

// Holds the lock on `path` as another copy does: a record lock on its own descriptor.
int HoldAsAnotherCopy(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Check(fd >= 0);
    Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    Check(::fcntl(fd, F_OFD_SETLK, &whole) == 0);
    return fd;
}

// Seeds written by the program's own lock: the file as a holder leaves it, now and long ago.
void MakeSeeds(const std::string& folder) {
    char scratch[] = "/tmp/lernova-fuzz-lock-XXXXXX";
    if (::mkdtemp(scratch) == nullptr) std::abort();
    const std::string path = std::string(scratch) + "/" + kDataLockName;
    {
        const LockAttempt held = TryLock(path);
        Check(held.lock.Held());
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(folder + "/held", std::ios::binary) << bytes;
        std::string old = bytes;
        const size_t since = old.find("since=");
        if (since != std::string::npos) old.replace(since, old.find('\n', since) - since, "since=1");
        std::ofstream(folder + "/old", std::ios::binary) << old;
    }
    std::filesystem::remove_all(scratch);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::HandleMakeSeeds(*argc, *argv, MakeSeeds);
    char scratch[] = "/tmp/lernova-fuzz-lock-XXXXXX";
    if (::mkdtemp(scratch) == nullptr) std::abort();
    gFolder = scratch;
    std::atexit([] { std::filesystem::remove_all(gFolder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::remove_all(gFolder);
    std::filesystem::create_directory(gFolder);
    // Another copy holds the lock and its file says whatever the input says: this copy is
    // refused and names the holder as far as the file tells.
    const int other =
        HoldAsAnotherCopy(LockPath(), std::string_view(reinterpret_cast<const char*>(data), size));
    const LockAttempt refused = TryLock(LockPath());
    Check(!refused.lock.Held());
    Check(refused.owner.has_value() || !refused.error.empty());
    if (refused.owner) Check(!DescribeOwner(*refused.owner).empty());
    ::close(other);
    // Let go: the lock is this copy's, and the next try is refused with this copy named.
    LockAttempt taken = TryLock(LockPath());
    Check(taken.lock.Held());
    const LockAttempt again = TryLock(LockPath());
    Check(!again.lock.Held() && again.owner.has_value() && again.owner->process == ::getpid());
    taken.lock.Release();
    for (const auto& entry : std::filesystem::directory_iterator(gFolder))
        Check(entry.path().filename() == kDataLockName);  // nothing else left behind
    return 0;
}
