// The program's pseudo-random generator. The time of day is folded into its state before
// draws; folding never resets the state, so draws taken within one clock tick still differ.
#pragma once

#include <cstdint>
#include <functional>

namespace lernova {

// Folds the current time of day into the generator's state.
void MixInTime();
// One uniform draw r, 0 <= r < 1, in single precision. Mixes nothing in.
float Rnd();
// floor(r x count) for a new draw r: 0 to count - 1; 0 when count < 1. Mixes nothing in.
int64_t DrawBelow(int64_t count);
// Mixes in the time, then returns a whole number from low to high inclusive (low when high < low).
void GetRandom(int32_t low, int32_t high, int32_t& result);

// For tests: a fixed starting state, and a clock to read instead of the time of day
// (an empty function puts the real clock back).
void SeedRandom(uint64_t seed);
void SetRandomClock(std::function<uint64_t()> clock);

}  // namespace lernova
