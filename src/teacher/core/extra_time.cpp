/*
 * Checks an allowance of extra time, applies it to a test's duration and words it for display. The
 * other functions test ValidExtraTime themselves, so an invalid allowance counts as none: the base
 * duration and no caption.
 */
#include "teacher/core/extra_time.h"

#include <algorithm>

namespace lernova {

bool ValidExtraTime(const ExtraTime& extra) {
    switch (extra.kind) {
        case ExtraTime::Kind::None:
            return extra.amount == 0;
        case ExtraTime::Kind::Percent:
            return std::find(std::begin(kExtraPercents), std::end(kExtraPercents), extra.amount) !=
                   std::end(kExtraPercents);
        case ExtraTime::Kind::Seconds:
            return extra.amount >= 1 && extra.amount <= kMaxExtraSeconds;
    }
    return false;
}

int32_t ExtendedDuration(int32_t base, const ExtraTime& extra) {
    if (!ValidExtraTime(extra)) return base;
    switch (extra.kind) {
        case ExtraTime::Kind::None:
            return base;
        case ExtraTime::Kind::Percent: {
            // Rounds up to a whole second: 50% of 25 is 12.5, and (1250 + 99) / 100 gives 13, so
            // 38 in all. The product is taken in 64 bits so that it cannot overflow.
            const int64_t scaled = int64_t{base} * extra.amount;
            return base + static_cast<int32_t>((scaled + 99) / 100);
        }
        case ExtraTime::Kind::Seconds:
            return base + extra.amount;
    }
    return base;
}

std::string ExtraTimeCaption(const ExtraTime& extra) {
    if (!ValidExtraTime(extra)) return {};
    switch (extra.kind) {
        case ExtraTime::Kind::None:
            return {};
        case ExtraTime::Kind::Percent:
            return "+" + std::to_string(extra.amount) + "%";
        case ExtraTime::Kind::Seconds:
            return "+" + std::to_string(extra.amount) + (extra.amount == 1 ? " sec" : " secs");
    }
    return {};
}

std::string DurationCaption(int32_t base, const ExtraTime& extra) {
    const std::string total = std::to_string(ExtendedDuration(base, extra)) + " secs";
    // Must come before the substr below, which would throw on the empty caption of an invalid
    // allowance. Otherwise 30 with 10 seconds more reads "40 secs (30 + 10 secs)".
    if (extra.IsNone() || !ValidExtraTime(extra)) return total;
    std::string part = ExtraTimeCaption(extra).substr(1);  // without its "+"
    return total + " (" + std::to_string(base) + " + " + part + ")";
}

}  // namespace lernova
