#include "testing/core/random.h"

#include <chrono>
#include <utility>

namespace lernova {
namespace {

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

// SplitMix64's finaliser: a bijection that spreads every input bit over the output.
uint64_t Mix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t state = 0x2545F4914F6CDD1DULL;

std::function<uint64_t()>& TestClock() {
    static std::function<uint64_t()> clock;
    return clock;
}

uint64_t TimeOfDay() {
    if (TestClock()) return TestClock()();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

}  // namespace

void MixInTime() {
    // The old state goes into the new one, so the same time mixed in twice does not bring
    // the generator back to where it was.
    state = Mix64(state ^ Mix64(TimeOfDay() + kGolden));
}

float Rnd() {
    state += kGolden;
    const uint64_t bits = Mix64(state) >> 40;  // 24 bits: every value is exact in a float
    return static_cast<float>(bits) / 16777216.0f;
}

int64_t DrawBelow(int64_t count) {
    if (count < 1) return 0;
    // In double the product of a 24-bit fraction and any 32-bit count stays below count.
    const auto drawn = static_cast<int64_t>(static_cast<double>(Rnd()) * static_cast<double>(count));
    return drawn < count ? drawn : count - 1;
}

void GetRandom(int32_t low, int32_t high, int32_t& result) {
    MixInTime();
    const int64_t span = static_cast<int64_t>(high) - low + 1;
    result = static_cast<int32_t>(low + DrawBelow(span));
}

void SeedRandom(uint64_t seed) {
    state = Mix64(seed);
}

void SetRandomClock(std::function<uint64_t()> clock) {
    TestClock() = std::move(clock);
}

}  // namespace lernova
