// What the Progress tab draws, worked out from the test history: a student's scores over
// time, the class's daily median with the middle half of its scores, the time axis, and how
// often each Arithmetic fact was answered wrong.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "teacher/core/compact_history.h"
#include "teacher/core/history.h"

namespace lernova {

enum class PeriodKind { LastFourWeeks, Term, All };

// The first day (a day number, see DaysFromCivil) of the period that ends on `today`.
int64_t PeriodFirstDay(PeriodKind kind, int64_t today, int64_t termFirstDay);
constexpr int64_t kEveryDay = std::numeric_limits<int64_t>::min();

// The first day of the school term that `today` lies in, when nobody has said: terms are taken
// to begin on 1 September, 1 January and 1 April.
int64_t UsualTermFirstDay(int64_t today);

// Which tests: one student's or the whole class's, of one subject and level, from `firstDay`
// on. Students and subjects by id, and by name in the lines older than the ids.
struct HistoryFilter {
    std::optional<std::string> student;  // nothing: the whole class
    Identity studentId = 0;
    std::string subject;
    Identity subjectId = 0;
    int level = 0;  // -1: every level
    int64_t firstDay = kEveryDay;
};

struct ScorePoint {
    int64_t time = 0;
    int32_t score = 0;
};
// The matching tests' scores in time order.
std::vector<ScorePoint> ScoresOverTime(const CompactHistory& history, const HistoryFilter& filter);

// The best of the scores (nothing when there are none).
std::optional<int32_t> BestScore(const std::vector<ScorePoint>& points);

// The class's scores on each day that had a test, the tests of every student: the median and
// the middle half (from the lower to the upper quartile). One point a day, so a chart of a
// decade stays a few thousand points however many tests were taken.
struct DayBand {
    int64_t day = 0;  // the tests' own local date
    double lower = 0;
    double median = 0;
    double upper = 0;
    int tests = 0;
};
std::vector<DayBand> DailyBands(const CompactHistory& history, HistoryFilter filter);
double Median(std::vector<int32_t> values);
// The `share` quantile (0 to 1) of sorted values, between neighbours as spreadsheets do.
double Quantile(const std::vector<int32_t>& sorted, double share);

// The time axis for tests from `first` to `last` (seconds since 1970 UTC) seen at `utcOffset`:
// whole local days, with labels that differ from each other: over a week or less the ticks fall
// on midnights, or every 6 or 12 hours with the time when all tests fall on a day or two.
struct TimeAxis {
    int64_t first = 0;  // seconds since 1970 UTC
    int64_t last = 0;
    int ticks = 6;
    std::string format;  // a Qt date format: "d MMM", "d MMM HH:mm", "MMM yyyy"
};
TimeAxis TimeAxisFor(int64_t first, int64_t last, int32_t utcOffset);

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
FactGrid CountFacts(const CompactHistory& history, const HistoryFilter& filter, char op);

}  // namespace lernova
