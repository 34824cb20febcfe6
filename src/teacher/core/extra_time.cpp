#include "teacher/core/extra_time.h"

#include <algorithm>
#include <set>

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
    if (extra.IsNone() || !ValidExtraTime(extra)) return total;
    std::string part = ExtraTimeCaption(extra).substr(1);  // without its "+"
    return total + " (" + std::to_string(base) + " + " + part + ")";
}

std::vector<std::pair<std::string, ExtraTime>> ExtraTimeChanges(const ExtraTimeTable& table,
                                                                const std::vector<RosterNames>& students,
                                                                const std::vector<std::string>& deleted) {
    const auto entry = [&](const std::string& name) {
        const auto found = table.find(name);
        return found == table.end() ? ExtraTime::None() : found->second;
    };
    std::set<std::string> current;
    std::set<std::string> kept;  // names a student had before and still has
    for (const RosterNames& student : students) {
        current.insert(student.now);
        if (!student.added && student.was == student.now) kept.insert(student.now);
    }

    std::map<std::string, ExtraTime> changes;
    std::vector<std::string> gone = deleted;
    for (const RosterNames& student : students) {
        if (student.added || student.was == student.now) continue;
        gone.push_back(student.was);
        // The student's own time goes with it, unless a student who kept the new name
        // already has one (same name, same time); the first renamed student wins.
        if (!kept.contains(student.now) && !changes.contains(student.now))
            changes[student.now] = entry(student.was);
    }
    for (const std::string& name : gone) {
        if (!current.contains(name) && !changes.contains(name)) changes[name] = ExtraTime::None();
    }

    std::vector<std::pair<std::string, ExtraTime>> result;
    for (const auto& [name, extra] : changes) {
        if (!(entry(name) == extra)) result.emplace_back(name, extra);
    }
    return result;
}

void RosterNameChanges::Opened(const std::vector<std::string>& names) {
    students_.clear();
    deleted_.clear();
    for (const std::string& name : names) students_.push_back({name, false, name});
}

void RosterNameChanges::Added() {
    students_.push_back({"", true, ""});
}

void RosterNameChanges::Deleted(size_t index) {
    if (index >= students_.size()) return;
    if (!students_[index].added) deleted_.push_back(students_[index].was);
    students_.erase(students_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool RosterNameChanges::AnyChange(const std::vector<std::string>& namesNow) const {
    if (!deleted_.empty()) return true;
    for (size_t i = 0; i < students_.size() && i < namesNow.size(); ++i) {
        if (!students_[i].added && students_[i].was != namesNow[i]) return true;
    }
    return false;
}

std::vector<std::pair<std::string, ExtraTime>> RosterNameChanges::Changes(
    const ExtraTimeTable& table, const std::vector<std::string>& namesNow) const {
    std::vector<RosterNames> students = students_;
    for (size_t i = 0; i < students.size() && i < namesNow.size(); ++i) students[i].now = namesNow[i];
    return ExtraTimeChanges(table, students, deleted_);
}

}  // namespace lernova
