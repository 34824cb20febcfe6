// The ranges of the arithmetic levels as the editor changes them. Every operation of every
// level has two ranges, each a low and a high bound chosen from a list; a choice is judged
// against the stored pair (never against what the lists happen to show) and stored only
// when that pair stays ordered, so the store is always one the tests file takes.
#pragma once

#include <cstdint>
#include <optional>

#include "store/store.h"

namespace lernova {

// The four lists of an operation: the low and high of its first range, then of its second.
enum class RangeBound { Low1, High1, Low2, High2 };

constexpr bool IsLowBound(RangeBound bound) {
    return bound == RangeBound::Low1 || bound == RangeBound::Low2;
}

// The store's table that holds a bound.
RangeTable& RangeTableOf(RangeBound bound);
int32_t StoredRangeBound(int level, int op, RangeBound bound);

enum class RangeChoice {
    Stored,
    LowAboveHigh,  // a low above the stored high of its pair
    HighBelowLow,  // a high below the stored low of its pair
    NotOffered,    // a number the operation's lists do not hold
};

// Stores `value` as that bound of operation `op` at `level` when it is a number the lists
// offer and its pair stays ordered; otherwise nothing changes. Levels and operations outside
// the tables throw std::out_of_range.
RangeChoice ChooseRangeBound(int level, int op, RangeBound bound, int32_t value);

// The first level and operation whose ranges the tests file would refuse, if any.
struct RangeSpot {
    int level;
    int op;
    bool operator==(const RangeSpot&) const = default;
};
std::optional<RangeSpot> FirstRefusedRange();

}  // namespace lernova
