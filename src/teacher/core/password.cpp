/*
 * Makes and checks password hashes through libsodium, which EnsureSodium starts before either job.
 * gLimits sets the cost of new hashes only; a check takes its cost from the hash text itself.
 * VerifyPassword therefore passes that text through PlausibleHash first, so costly settings are
 * turned down before any work is spent on them.
 */
#include "teacher/core/password.h"

#include <sodium.h>

#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace lernova {

namespace {

HashLimits gLimits = DefaultHashLimits();

void EnsureSodium() {
    // The static runs sodium_init once, even when threads arrive together. Its result is kept, so
    // after a failure each later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not start");
}

// The number after `key` ("m=", "t=") in the parameter part of a hash, or -1.
int64_t Parameter(std::string_view hash, std::string_view key) {
    const size_t at = hash.find(key);
    if (at == std::string_view::npos) return -1;
    const char* begin = hash.data() + at + key.size();
    int64_t value = -1;
    // Reading stops at the first non-digit: "t=" in "m=65536,t=2,p=1" gives 2. A number too large
    // for 64 bits is an error and gives -1.
    const auto [end, error] = std::from_chars(begin, hash.data() + hash.size(), value);
    if (error != std::errc{} || end == begin) return -1;
    return value;
}

}  // namespace

HashLimits DefaultHashLimits() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

HashLimits FastestHashLimits() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

void SetHashLimits(HashLimits limits) {
    gLimits = limits;
}

std::optional<std::string> HashPassword(std::string_view password) {
    EnsureSodium();
    char out[crypto_pwhash_STRBYTES] = {};
    // libsodium draws a new salt on each call, so one password gives different texts; compare
    // through VerifyPassword, not by text.
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), gLimits.ops, gLimits.memory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(out);
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
    EnsureSodium();
    if (!PlausibleHash(hash)) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool PlausibleHash(std::string_view hash) {
    constexpr std::string_view kPrefix = "$argon2id$v=19$";
    if (hash.size() >= crypto_pwhash_STRBYTES || !hash.starts_with(kPrefix)) return false;
    // Then "m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>", both in unpadded base64.
    std::string_view rest = hash.substr(kPrefix.size());
    std::string_view parts[3];
    // Too few pieces make an empty part; text after a third '$' stays in `rest`. Both are refused.
    for (std::string_view& part : parts) {
        const size_t end = rest.find('$');
        part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (part.empty()) return false;
    }
    if (!rest.empty()) return false;
    const auto base64 = [](std::string_view text) {
        return text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/") ==
               std::string_view::npos;
    };
    if (!base64(parts[1]) || !base64(parts[2])) return false;
    // A missing parameter comes back as -1 and fails its bound below.
    const int64_t kib = Parameter(parts[0], "m=");
    const int64_t passes = Parameter(parts[0], "t=");
    const int64_t lanes = Parameter(parts[0], "p=");
    // Up to four times the memory and twice the passes of what is made here: a hash edited
    // in by hand must not make every check take seconds and a gigabyte.
    return kib >= 8 && kib <= kMostHashKiB && passes >= 1 && passes <= kMostHashPasses && lanes == 1;
}

void WipeBytes(void* bytes, size_t size) {
    // Unlike a plain memset, sodium_memzero is not optimised away when the buffer is about to be
    // freed.
    if (size > 0) sodium_memzero(bytes, size);
}

}  // namespace lernova
