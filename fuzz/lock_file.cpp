// Feeds arbitrary bytes to the lock-file reader, as a lock file another copy (or anybody with
// write access to the folder) left in the data folder. The lock is then either taken, and the
// file is this copy's own, or refused with a holder to name; never a crash, a hang or a file
// outside the scratch folder.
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

// Seeds written by the program's own lock: a lock held now, and the same lock long ago.
void MakeSeeds(const std::string& folder) {
    char scratch[] = "/tmp/lernova-fuzz-lock-XXXXXX";
    if (::mkdtemp(scratch) == nullptr) std::abort();
    const std::string path = std::string(scratch) + "/" + kDataLockName;
    {
        const LockAttempt held = TryLock(path, std::chrono::seconds(600));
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
    std::ofstream(LockPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    LockAttempt attempt = TryLock(LockPath(), std::chrono::seconds(600));
    if (attempt.lock.Held()) {
        // Taken over: the file is now this copy's, and the next try is refused with this copy named.
        const LockAttempt again = TryLock(LockPath(), std::chrono::seconds(600));
        Check(!again.lock.Held() && again.owner.has_value());
        Check(again.owner->process == ::getpid() && !DescribeOwner(*again.owner).empty());
        attempt.lock.Release();
        Check(!std::filesystem::exists(LockPath()));
    } else {
        Check(attempt.owner.has_value() || !attempt.error.empty());
        if (attempt.owner) Check(!DescribeOwner(*attempt.owner).empty());
    }
    for (const auto& entry : std::filesystem::directory_iterator(gFolder))
        Check(entry.path().filename() == kDataLockName);  // nothing else left behind
    return 0;
}
