// The teacher password: made into a salted Argon2id hash (libsodium's crypto_pwhash_str) and
// checked against one. The password itself is never kept; callers wipe what they typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lernova {

// Work and memory for each new hash. Checking reads them from the stored hash instead.
struct HashLimits {
    unsigned long long ops;
    size_t memory;  // bytes
};

// libsodium's interactive limits: 2 passes over 64 MiB, about 0.15 s on a classroom PC.
HashLimits DefaultHashLimits();
// The least libsodium allows; for tests, which make many hashes.
HashLimits FastestHashLimits();
// The limits that HashPassword uses from now on.
void SetHashLimits(HashLimits limits);

constexpr size_t kMinPasswordChars = 4;
constexpr size_t kMaxPasswordChars = 128;

// The hash as one line of text ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"), or nothing
// when libsodium could not make it (out of memory).
std::optional<std::string> HashPassword(std::string_view password);
// Whether `password` is the one `hash` was made from.
bool VerifyPassword(const std::string& hash, std::string_view password);
// The most a stored hash may cost to check: 256 MiB and 4 passes.
constexpr int64_t kMostHashKiB = 256 * 1024;
constexpr int64_t kMostHashPasses = 4;
// Whether `hash` looks like a hash this program made and checking it costs no more than
// kMostHashKiB and kMostHashPasses, so that a file from elsewhere cannot make every check slow.
bool PlausibleHash(std::string_view hash);

// Overwrites the bytes of a typed password before they are freed.
void WipeBytes(void* bytes, size_t size);

}  // namespace lernova
