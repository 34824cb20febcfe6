// Extra time for the students who need it: a share of the subject's test time or a number of
// seconds, kept by student name.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// Extra time by student name. Students with the same name share one entry.
using ExtraTimeTable = std::map<std::string, ExtraTime>;

// One student of the students window, for the extra time: the name it had when the window
// opened (none for a student added there) and the name it has when the window closes.
struct RosterNames {
    std::string was;
    bool added = false;
    std::string now;
};

// The entries to change after the students window, from its students and the names the
// deleted ones had when it opened: a renamed student takes its extra time (or its having none)
// to its new name, unless a student who kept that name shares it already; a name no student
// has any longer loses its entry. Each change is a name and its new extra time (None: remove).
std::vector<std::pair<std::string, ExtraTime>> ExtraTimeChanges(const ExtraTimeTable& table,
                                                                const std::vector<RosterNames>& students,
                                                                const std::vector<std::string>& deleted);

// Follows the students window's roster from its opening to its closing, for ExtraTimeChanges.
class RosterNameChanges {
public:
    void Opened(const std::vector<std::string>& names);
    void Added();
    void Deleted(size_t index);
    // Whether any student of the opening was renamed or deleted, judged by the names now.
    bool AnyChange(const std::vector<std::string>& namesNow) const;
    std::vector<std::pair<std::string, ExtraTime>> Changes(const ExtraTimeTable& table,
                                                           const std::vector<std::string>& namesNow) const;

private:
    std::vector<RosterNames> students_;  // `now` is filled in by Changes
    std::vector<std::string> deleted_;
};

}  // namespace lernova
