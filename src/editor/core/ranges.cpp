/*
 * Reads and changes the number ranges of Arithmetic in the store's four global tables. A
 * RangeBound selects the table, BoundAt checks level and operation and hands out the cell, and
 * ChooseRangeBound compares a new value with the other end of its pair before writing it.
 * FirstRefusedRange goes over the stored ranges with CheckRange to find one that would stop a
 * save.
 */
#include "editor/core/ranges.h"

#include <stdexcept>

#include "store/data_files.h"

namespace lernova {

namespace {

// The indexing below is unchecked, so this test is what keeps a bad level or operation out of the
// tables.
int32_t& BoundAt(RangeTable& table, int level, int op) {
    if (level < 0 || level >= kLevelCount || op < 0 || op >= kOperationCount)
        throw std::out_of_range("no arithmetic range at that level and operation");
    return table[static_cast<size_t>(level)][static_cast<size_t>(op)];
}

// The other end of the pair a bound belongs to.
RangeBound PartnerOf(RangeBound bound) {
    switch (bound) {
        case RangeBound::Low1:
            return RangeBound::High1;
        case RangeBound::High1:
            return RangeBound::Low1;
        case RangeBound::Low2:
            return RangeBound::High2;
        case RangeBound::High2:
            // High2 leaves the switch for the return below it, so the function has a result on
            // every path.
            break;
    }
    return RangeBound::Low2;
}

}  // namespace

RangeTable& RangeTableOf(RangeBound bound) {
    switch (bound) {
        case RangeBound::Low1:
            return gnLow1;
        case RangeBound::High1:
            return gnHigh1;
        case RangeBound::Low2:
            return gnLow2;
        case RangeBound::High2:
            break;
    }
    return gnHigh2;
}

int32_t StoredRangeBound(int level, int op, RangeBound bound) {
    return BoundAt(RangeTableOf(bound), level, op);
}

RangeChoice ChooseRangeBound(int level, int op, RangeBound bound, int32_t value) {
    int32_t& stored = BoundAt(RangeTableOf(bound), level, op);
    const int32_t partner = StoredRangeBound(level, op, PartnerOf(bound));
    // Tested before the pair, so a number outside the lists gives NotOffered even if it would also
    // break the order.
    if (value < RangeLeast(op) || value > kRangeMost) return RangeChoice::NotOffered;
    // Equal ends are allowed: with a stored high of 12, a low of 12 is kept and 13 is refused.
    if (IsLowBound(bound) && value > partner) return RangeChoice::LowAboveHigh;
    if (!IsLowBound(bound) && value < partner) return RangeChoice::HighBelowLow;
    stored = value;
    return RangeChoice::Stored;
}

std::optional<RangeSpot> FirstRefusedRange() {
    for (int level = 0; level < kLevelCount; ++level)
        for (int op = 0; op < kOperationCount; ++op)
            if (!CheckRange(gnLow1, gnHigh1, level, op).empty() ||
                !CheckRange(gnLow2, gnHigh2, level, op).empty())
                return RangeSpot{level, op};
    return std::nullopt;
}

}  // namespace lernova
