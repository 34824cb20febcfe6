// What the reports and the gradebook say, apart from how it is drawn: a period of days, each
// student's tests in it per subject and level (how many, the best, the average, the last, the
// change against the period before), and the class and student reports as tables whose row
// groups (a student's rows) stay together on a page.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "teacher/core/history.h"

namespace lernova {

enum class ReportPeriodKind { ThisWeek, LastFourWeeks, ThisTerm, Range, All };

// Days since 1970-01-01, both inclusive.
struct ReportPeriod {
    int64_t firstDay = kFirstDay;
    int64_t lastDay = kLastDay;
    std::string caption;  // "This week: 2026-12-14 to 2026-12-20"

    bool Contains(int64_t day) const { return day >= firstDay && day <= lastDay; }
    bool IsAll() const { return firstDay == kFirstDay; }
    // The same number of days just before; none for the whole history.
    std::optional<ReportPeriod> Before() const;
};

// "2026-12-19".
std::string IsoDay(int64_t day);

// This week runs Monday to Sunday; the last 4 weeks and the term end today; a range is
// taken in either order.
ReportPeriod MakeReportPeriod(ReportPeriodKind kind, int64_t today, int64_t termFirstDay, int64_t from = 0,
                              int64_t to = 0);

// One student's tests of one subject at one level in a period.
struct LevelResults {
    int tests = 0;
    int best = 0;
    int64_t total = 0;
    int last = 0;              // of the latest test
    int64_t lastTime = 0;      // of the latest test, seconds since 1970 UTC
    int32_t lastOffset = 0;    // its UTC offset
    int testsBefore = 0;       // in the period before
    int64_t totalBefore = 0;

    double Average() const { return tests == 0 ? 0.0 : static_cast<double>(total) / tests; }
    double AverageBefore() const { return testsBefore == 0 ? 0.0 : static_cast<double>(totalBefore) / testsBefore; }
    bool HasChange() const { return tests > 0 && testsBefore > 0; }
};

// Keyed by student name, subject name and level: the names of today for a line with ids, the
// names the line gives for one older than the ids.
using ResultKey = std::tuple<std::string, std::string, int>;
using PeriodResults = std::map<ResultKey, LevelResults, std::less<>>;

PeriodResults CollectPeriodResults(const HistoryFile& history, const ReportPeriod& period);

// "4.5", "-2", "": a score's average with at most one decimal, and a change with its sign.
std::string FormatAverage(double average);
std::string FormatChange(const LevelResults& results);

// --- the reports -----------------------------------------------------------------------------

enum class CellLook { Text, Name, Number, High };

struct ReportCell {
    std::string text;
    CellLook look = CellLook::Text;
};
using ReportRow = std::vector<ReportCell>;

struct ReportTable {
    std::string heading;               // repeated, marked continued, on every page it runs onto
    std::vector<std::string> columns;  // repeated on every page
    std::vector<int> widths;           // relative, one per column
    std::vector<std::vector<ReportRow>> groups;  // a group's rows are never split across pages
    std::string empty;                 // said instead of the table when it has no rows
    bool pageAfter = false;            // what follows starts on a new page
};

struct ReportContent {
    std::string heading;  // at the top of every page: the class or the student
    std::string title;
    std::vector<std::string> lines;  // under the title
    std::vector<ReportTable> tables;
};

struct ReportOptions {
    std::string className;
    ReportPeriod period;
    bool onlyScored = true;  // leave out the levels without a score
};

// A one-page summary of the class (a row per student), then a table per subject: for each
// student a group of rows, one per level.
ReportContent ClassReportContent(const HistoryFile& history, const ReportOptions& options);
// One student: a table of every subject's levels, then the last ten tests in the period.
ReportContent StudentReportContent(int student, const HistoryFile& history, const ReportOptions& options);

}  // namespace lernova
