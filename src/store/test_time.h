// A test's time in seconds: the range the editor keeps it in, and what a time outside it
// becomes, wherever it comes from (typed in the editor or read from the tests file).
#pragma once

#include <cstdint>

namespace lernova {

constexpr int32_t kMinTestTime = 5;
constexpr int32_t kMaxTestTime = 999;
constexpr int32_t kFallbackTestTime = 30;

constexpr int32_t CheckedTestTime(int32_t seconds) {
    return seconds < kMinTestTime || seconds > kMaxTestTime ? kFallbackTestTime : seconds;
}

}  // namespace lernova
