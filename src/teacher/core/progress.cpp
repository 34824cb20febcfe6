#include "teacher/core/progress.h"

#include <algorithm>
#include <functional>
#include <map>

#include "store/store.h"

namespace lernova {

namespace {

constexpr int kLargestFactNumber = 30;  // the ranges hold 0 to 30

int OperationOf(char op) {
    switch (op) {
        case '+':
            return 0;
        case '-':
            return 1;
        case 'x':
            return 2;
        default:
            return 3;
    }
}

// Where a fact lies in the grid.
std::pair<int, int> Cell(const ArithmeticFact& f) {
    if (f.op == '+' || f.op == 'x') return {f.num1, f.num2};
    return {f.num2, f.answer};
}

}  // namespace

int64_t PeriodFirstDay(PeriodKind kind, int64_t today, int64_t termFirstDay) {
    switch (kind) {
        case PeriodKind::LastFourWeeks:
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
    if (date.month >= 9) return DaysFromCivil(date.year, 9, 1);
    if (date.month >= 4) return DaysFromCivil(date.year, 4, 1);
    return DaysFromCivil(date.year, 1, 1);
}

bool HistoryFilter::Matches(const HistoryRecord& r) const {
    if (level >= 0 && r.level != level) return false;
    if (!OfSubject(r, subjectId, subject)) return false;
    if (student && !OfStudent(r, studentId, *student)) return false;
    return firstDay == kEveryDay || LocalDay(r) >= firstDay;
}

std::vector<ScorePoint> ScoresOverTime(const HistoryFile& history, const HistoryFilter& filter) {
    std::vector<ScorePoint> points;
    for (const HistoryRecord& r : history.records)
        if (filter.Matches(r)) points.push_back({r.time, r.score});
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
    const double at = share * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<size_t>(at);
    if (below + 1 >= sorted.size()) return sorted.back();
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

double Median(std::vector<int32_t> values) {
    std::sort(values.begin(), values.end());
    return Quantile(values, 0.5);
}

std::vector<DayBand> DailyBands(const HistoryFile& history, HistoryFilter filter) {
    filter.student.reset();
    std::map<int64_t, std::vector<int32_t>> byDay;
    for (const HistoryRecord& r : history.records)
        if (filter.Matches(r)) byDay[LocalDay(r)].push_back(r.score);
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
    const auto dayOf = [](int64_t local) { return (local >= 0 ? local : local - (kDay - 1)) / kDay; };
    const int64_t firstDay = dayOf(first + utcOffset);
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
        // Past a year the day and month alone would repeat.
        axis.ticks = 6;
        axis.format = days > 300 ? "MMM yyyy" : "d MMM";
    }
    return axis;
}

FactGrid CountFacts(const HistoryFile& history, const HistoryFilter& filter, char op) {
    FactGrid grid;
    grid.op = op;
    if (filter.level >= 0 && filter.level < kLevelCount) {
        const auto l = static_cast<size_t>(filter.level);
        const auto o = static_cast<size_t>(OperationOf(op));
        if (gsOperations[l].find(op) != std::string::npos) {
            // A switched question shows the two ranges the other way round.
            const int low = std::min(gnLow1[l][o], gnLow2[l][o]);
            const int high = std::max(gnHigh1[l][o], gnHigh2[l][o]);
            grid.firstRow = grid.firstCol = std::clamp(low, 0, kLargestFactNumber);
            grid.lastRow = grid.lastCol = std::clamp(high, grid.firstRow, kLargestFactNumber);
        }
    }
    constexpr int kSide = kLargestFactNumber + 1;
    std::vector<FactCount> counts(kSide * kSide);
    // Made once, not for every record.
    const std::function<void(const ArithmeticFact&)> tally = [&](const ArithmeticFact& f) {
        if (f.op != op) return;
        const auto [row, col] = Cell(f);
        if (row > kLargestFactNumber || col > kLargestFactNumber) return;
        FactCount& count = counts[static_cast<size_t>(row * kSide + col)];
        if (count.asked++ == 0) {
            grid.firstRow = std::min(grid.firstRow, row);
            grid.lastRow = std::max(grid.lastRow, row);
            grid.firstCol = std::min(grid.firstCol, col);
            grid.lastCol = std::max(grid.lastCol, col);
        }
        if (!f.right) ++count.wrong;
    };
    std::string scratch;
    for (const HistoryRecord& r : history.records)
        if (filter.Matches(r)) ForEachArithmeticFact(history.Questions(r, scratch), tally);
    grid.cells.clear();
    for (int row = grid.firstRow; row <= grid.lastRow; ++row)
        for (int col = grid.firstCol; col <= grid.lastCol; ++col)
            grid.cells.push_back(counts[static_cast<size_t>(row * kSide + col)]);
    return grid;
}

}  // namespace lernova
