// Extra time for the students who need it: a share of the subject's test time or a number of
// seconds, kept by student (settings.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace lernova {

struct ExtraTime {
    enum class Kind { None, Percent, Seconds };
    Kind kind = Kind::None;
    int32_t amount = 0;  // 25, 50 or 100 for Percent; 1..kMaxExtraSeconds for Seconds

    static ExtraTime None() { return {}; }
    static ExtraTime Percent(int32_t percent) { return {Kind::Percent, percent}; }
    static ExtraTime Seconds(int32_t seconds) { return {Kind::Seconds, seconds}; }
    bool IsNone() const { return kind == Kind::None; }
    friend bool operator==(const ExtraTime&, const ExtraTime&) = default;
};

constexpr int32_t kExtraPercents[] = {25, 50, 100};
constexpr int32_t kMaxExtraSeconds = 999;

// Whether the choice is one the program offers.
bool ValidExtraTime(const ExtraTime& extra);

// The seconds a test of `base` seconds lasts with `extra`; a part second counts as a whole one.
int32_t ExtendedDuration(int32_t base, const ExtraTime& extra);
// "+50%", "+20 secs", "" for none.
std::string ExtraTimeCaption(const ExtraTime& extra);
// The main window's "Seconds:": "30 secs", or "45 secs (30 + 50%)" with extra time.
std::string DurationCaption(int32_t base, const ExtraTime& extra);

// Extra time by student name: the lines written before students had ids.
using ExtraTimeTable = std::map<std::string, ExtraTime>;

}  // namespace lernova
