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
    if (r.subject != subject) return false;
    if (student && r.student != *student) return false;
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

double Median(std::vector<int32_t> values) {
    if (values.empty()) return 0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) return upper;
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

std::vector<MedianPoint> DailyMedians(const HistoryFile& history, HistoryFilter filter) {
    filter.student.reset();
    std::map<int64_t, std::vector<int32_t>> byDay;
    for (const HistoryRecord& r : history.records)
        if (filter.Matches(r)) byDay[LocalDay(r)].push_back(r.score);
    std::vector<MedianPoint> medians;
    medians.reserve(byDay.size());
    for (auto& [day, scores] : byDay) medians.push_back({day, Median(std::move(scores))});
    return medians;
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
