// What the Progress tab draws, worked out from the test history: a student's scores over
// time, the class's median, and how often each Arithmetic fact was answered wrong.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "teacher/core/history.h"

namespace lernova {

enum class PeriodKind { LastFourWeeks, Term, All };

// The first day (a day number, see DaysFromCivil) of the period that ends on `today`.
int64_t PeriodFirstDay(PeriodKind kind, int64_t today, int64_t termFirstDay);
constexpr int64_t kEveryDay = std::numeric_limits<int64_t>::min();

// The first day of the school term that `today` lies in, when nobody has said: terms are taken
// to begin on 1 September, 1 January and 1 April.
int64_t UsualTermFirstDay(int64_t today);

// Which tests: one student's (by name) or the whole class's, of one subject (by name) and level,
// from `firstDay` on.
struct HistoryFilter {
    std::optional<std::string> student;  // nothing: the whole class
    std::string subject;
    int level = 0;  // -1: every level
    int64_t firstDay = kEveryDay;
    bool Matches(const HistoryRecord& r) const;
};

struct ScorePoint {
    int64_t time = 0;
    int32_t score = 0;
};
// The matching tests' scores in time order.
std::vector<ScorePoint> ScoresOverTime(const HistoryFile& history, const HistoryFilter& filter);

// The median score of the class on each day that had a test: the tests of every student.
struct MedianPoint {
    int64_t day = 0;  // the test's own local date
    double median = 0;
};
std::vector<MedianPoint> DailyMedians(const HistoryFile& history, HistoryFilter filter);
double Median(std::vector<int32_t> values);

// The Arithmetic facts of one operation: for "+" and "x" rows are the first number and
// columns the second; for "-" and "/" rows are the number subtracted or divided by and
// columns the result, as the level's two ranges give them.
struct FactCount {
    int asked = 0;
    int wrong = 0;
};
struct FactGrid {
    char op = 'x';
    int firstRow = 0, lastRow = 12, firstCol = 0, lastCol = 12;
    std::vector<FactCount> cells;  // row-major
    int Rows() const { return lastRow - firstRow + 1; }
    int Cols() const { return lastCol - firstCol + 1; }
    const FactCount& At(int row, int col) const {
        return cells[static_cast<size_t>((row - firstRow) * Cols() + (col - firstCol))];
    }
};
// `filter.subject` names the Arithmetic subject. The grid spans 0 to 12 both ways (with one
// level, that level's ranges for the operation), widened to every fact asked, up to 30.
FactGrid CountFacts(const HistoryFile& history, const HistoryFilter& filter, char op);

}  // namespace lernova
