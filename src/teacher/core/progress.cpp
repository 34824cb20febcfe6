/*
 * Turns the compact test history into the numbers behind charts, without changing the history.
 * ScoresOverTime, DailyBands and CountFacts each build a Matcher from the filter and walk the
 * records once, so they share one rule for which tests count. PeriodFirstDay yields a first day in
 * the form HistoryFilter takes, with kEveryDay for no bound. Quantile relies on sorted input,
 * which Median and DailyBands prepare before calling it.
 */
#include "teacher/core/progress.h"

#include <algorithm>
#include <map>

#include "store/store.h"
#include "testing/core/arithmetic.h"

namespace lernova {

namespace {

constexpr int kLargestFactNumber = PackedFact::kLargestNumber;  // the ranges hold 0 to 30

}  // namespace

int64_t PeriodFirstDay(PeriodKind kind, int64_t today, int64_t termFirstDay) {
    switch (kind) {
        case PeriodKind::LastFourWeeks:
            // Today is one of the 28 days: with today 100 the period is 73 to 100.
            return today - 27;
        case PeriodKind::Term:
            return termFirstDay;
        case PeriodKind::All:
            break;
    }
    return kEveryDay;
}

int64_t UsualTermFirstDay(int64_t today) {
    const CivilDate date = CivilFromDays(today);
    // Tested from the latest start back: November gives 1 September, May 1 April, and February 1
    // January of the same year.
    if (date.month >= 9) return DaysFromCivil(date.year, 9, 1);
    if (date.month >= 4) return DaysFromCivil(date.year, 4, 1);
    return DaysFromCivil(date.year, 1, 1);
}

namespace {

// A filter with its names looked up once in the history's table. A line with ids is matched by
// id when the filter has one; a line older than the ids by its name.
class Matcher {
public:
    Matcher(const CompactHistory& history, const HistoryFilter& filter)
        : subject_(history.Find(filter.subject)),
          subjectId_(filter.subjectId),
          whole_(!filter.student),
          studentId_(filter.studentId),
          level_(filter.level),
          firstDay_(filter.firstDay) {
        if (filter.student) student_ = history.Find(*filter.student);
    }
    bool operator()(const CompactRecord& r) const {
        if (level_ >= 0 && r.level != level_) return false;
        // Two ids that are both set decide alone, even if the names agree. With either one 0 the
        // names are compared, and a name the history lacks matches nothing.
        if (!(r.subjectId != 0 && subjectId_ != 0 ? r.subjectId == subjectId_ : subject_ && r.subject == *subject_))
            return false;
        if (!whole_ &&
            !(r.studentId != 0 && studentId_ != 0 ? r.studentId == studentId_ : student_ && r.student == *student_))
            return false;
        return firstDay_ == kEveryDay || LocalDay(r) >= firstDay_;
    }

private:
    std::optional<uint32_t> subject_;
    Identity subjectId_;
    // Kept apart from student_, which is also empty when the name is not in the history; that case
    // must match no line by name, not the whole class.
    bool whole_;
    std::optional<uint32_t> student_;
    Identity studentId_;
    int level_;
    int64_t firstDay_;
};

}  // namespace

std::vector<ScorePoint> ScoresOverTime(const CompactHistory& history, const HistoryFilter& filter) {
    const Matcher matches(history, filter);
    std::vector<ScorePoint> points;
    for (const CompactRecord& r : history.records)
        if (matches(r)) points.push_back({r.time, r.score});
    // Stable, so tests with the same time keep their order in the history.
    std::stable_sort(points.begin(), points.end(),
                     [](const ScorePoint& a, const ScorePoint& b) { return a.time < b.time; });
    return points;
}

std::optional<int32_t> BestScore(const std::vector<ScorePoint>& points) {
    if (points.empty()) return std::nullopt;
    return std::max_element(points.begin(), points.end(),
                            [](const ScorePoint& a, const ScorePoint& b) { return a.score < b.score; })
        ->score;
}

double Quantile(const std::vector<int32_t>& sorted, double share) {
    if (sorted.empty()) return 0;
    // The position between neighbours: for 10, 20, 30, 50 and share 0.25 it is 0.75, which gives
    // 10 + 0.75 * 10 = 17.5.
    const double at = share * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<size_t>(at);
    // Share 1 or a single value has no right-hand neighbour to read.
    if (below + 1 >= sorted.size()) return sorted.back();
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

double Median(std::vector<int32_t> values) {
    std::sort(values.begin(), values.end());
    return Quantile(values, 0.5);
}

std::vector<DayBand> DailyBands(const CompactHistory& history, HistoryFilter filter) {
    // Clearing the name in this copy is enough for the whole class: the Matcher then ignores
    // studentId too.
    filter.student.reset();
    const Matcher matches(history, filter);
    // The map keeps days in ascending order, so the bands come out sorted; days without tests get
    // none.
    std::map<int64_t, std::vector<int32_t>> byDay;
    for (const CompactRecord& r : history.records)
        if (matches(r)) byDay[LocalDay(r)].push_back(r.score);
    std::vector<DayBand> bands;
    bands.reserve(byDay.size());
    for (auto& [day, scores] : byDay) {
        std::sort(scores.begin(), scores.end());
        bands.push_back({day, Quantile(scores, 0.25), Quantile(scores, 0.5), Quantile(scores, 0.75),
                         static_cast<int>(scores.size())});
    }
    return bands;
}

TimeAxis TimeAxisFor(int64_t first, int64_t last, int32_t utcOffset) {
    constexpr int64_t kDay = 86400;
    // Rounds down for times before 1970 too: -1 falls on day -1, where plain division would give
    // 0.
    const auto dayOf = [](int64_t local) { return (local >= 0 ? local : local - (kDay - 1)) / kDay; };
    const int64_t firstDay = dayOf(first + utcOffset);
    // `last` counts as an exclusive end, so a last time exactly at midnight adds no further day.
    // The max keeps one day when `first` and `last` are that same midnight.
    const int64_t lastDay = std::max(firstDay, dayOf(last - 1 + utcOffset));
    const int64_t days = lastDay - firstDay + 1;
    TimeAxis axis;
    axis.first = firstDay * kDay - utcOffset;
    axis.last = (lastDay + 1) * kDay - utcOffset;
    if (days <= 2) {
        axis.ticks = 5;  // every 6 hours, or every 12 over two days
        axis.format = "d MMM HH:mm";
    } else if (days <= 7) {
        axis.ticks = static_cast<int>(days + 1);  // every midnight
        axis.format = "d MMM";
    } else {
        // Past a year the day and month alone would repeat; the month with its year takes more
        // room, so fewer of them.
        axis.ticks = days > 300 ? 4 : 6;
        axis.format = days > 300 ? "MMM yyyy" : "d MMM";
    }
    return axis;
}

FactGrid CountFacts(const CompactHistory& history, const HistoryFilter& filter, char op) {
    FactGrid grid;
    grid.op = op;
    if (filter.level >= 0 && filter.level < kLevelCount) {
        const auto l = static_cast<size_t>(filter.level);
        if (gsOperations[l].find(op) != std::string::npos) {
            const auto o = static_cast<size_t>(OperationIndex(op));
            // A switched question shows the two ranges the other way round.
            const int low = std::min(gnLow1[l][o], gnLow2[l][o]);
            const int high = std::max(gnHigh1[l][o], gnHigh2[l][o]);
            // Both axes span both ranges, cut to 0 to 30. The second clamp starts at firstRow, so
            // the end cannot fall before the start.
            grid.firstRow = grid.firstCol = std::clamp(low, 0, kLargestFactNumber);
            grid.lastRow = grid.lastCol = std::clamp(high, grid.firstRow, kLargestFactNumber);
        }
    }
    constexpr int kSide = kLargestFactNumber + 1;
    // Counts go into the full 31 by 31 table first, because the grid's final edges are known only
    // after the last record.
    std::vector<FactCount> counts(kSide * kSide);
    const Matcher matches(history, filter);
    for (const CompactRecord& r : history.records) {
        if (r.factCount == 0 || !matches(r)) continue;
        for (const PackedFact* f = history.FactsBegin(r); f != history.FactsEnd(r); ++f) {
            if (f->Op() != op) continue;
            const int row = f->Row(), col = f->Col();
            FactCount& count = counts[static_cast<size_t>(row * kSide + col)];
            // Only a fact's first appearance can widen the grid; repeats lie inside it already.
            if (count.asked++ == 0) {
                grid.firstRow = std::min(grid.firstRow, row);
                grid.lastRow = std::max(grid.lastRow, row);
                grid.firstCol = std::min(grid.firstCol, col);
                grid.lastCol = std::max(grid.lastCol, col);
            }
            if (!f->Right()) ++count.wrong;
        }
    }
    // Copied row by row within the final edges, the order FactGrid::At computes its index from.
    grid.cells.clear();
    for (int row = grid.firstRow; row <= grid.lastRow; ++row)
        for (int col = grid.firstCol; col <= grid.lastCol; ++col)
            grid.cells.push_back(counts[static_cast<size_t>(row * kSide + col)]);
    return grid;
}

}  // namespace lernova
