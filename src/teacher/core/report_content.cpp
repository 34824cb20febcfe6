/*
 * Turns the test history and the global student and subject lists into the headings, text lines
 * and tables of two reports, one for the whole class and one for a single student. A period is
 * first made from a kind and day numbers; CollectPeriodResults then sums the records of that
 * period, and of the equally long stretch before it, per student, subject and level. Both report
 * builders look up those sums by the names in gStudents and gSubjects, so the lists must not
 * change while a report is being built. Days are whole numbers counted from 1970-01-01, and both
 * ends of a period belong to it.
 */
#include "teacher/core/report_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "store/store.h"

namespace lernova {

namespace {

// The heading of the table in StudentReportContent spells this number out as "ten", so the two
// have to change together.
constexpr size_t kLastTests = 10;

// 1970-01-01 was a Thursday: day 0 is 3 days after a Monday.
int64_t MondayOf(int64_t day) {
    // The second "+ 7) % 7" is for days before 1970, where % gives a negative remainder. Day -4, a
    // Sunday, gives -1, then 6, so its Monday is day -10; day 0 gives 3 and Monday -3.
    const int64_t sinceMonday = ((day + 3) % 7 + 7) % 7;
    return day - sinceMonday;
}

// LocalDay takes a whole record, so the time and offset are wrapped in one. That puts the date
// shown for a last test under the same day rule that CollectPeriodResults uses to sort records
// into periods.
int64_t DayAt(int64_t time, int32_t utcOffset) {
    HistoryRecord r;
    r.time = time;
    r.utcOffset = utcOffset;
    return LocalDay(r);
}

std::string Span(int64_t first, int64_t last) {
    return IsoDay(first) + " to " + IsoDay(last);
}

std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The levels a row is wanted for: with a test in the period or a score in the students file,
// or, asked for, every level the subject can test.
std::vector<int> LevelsFor(const Student& student, size_t subject, const PeriodResults& results,
                           bool onlyScored) {
    std::vector<int> levels;
    for (int level = 0; level < kLevelCount; ++level) {
        const auto l = static_cast<size_t>(level);
        // A kept score of 0 counts as no score here, while a test in the period counts whatever
        // its score was. The size check comes first because a student may have fewer result
        // entries than there are subjects.
        const bool stored = subject < student.Results.size() &&
                            (student.Results[subject].LastScore[l] != 0 || student.Results[subject].HighScore[l] != 0);
        const auto found = results.find(ResultKey{student.Name, gSubjects[subject].Name, level});
        // An entry can exist with no tests in the period, when the student was tested only in the
        // stretch before, so finding the key is not enough.
        const bool tested = found != results.end() && found->second.tests > 0;
        if (onlyScored ? (stored || tested) : (stored || tested || LevelAvailable(static_cast<int>(subject), level)))
            levels.push_back(level);
    }
    return levels;
}

// Level, Tests, Best, Average, Change, Last, High.
ReportRow LevelCells(const Student& student, size_t subject, int level, const PeriodResults& results) {
    const auto l = static_cast<size_t>(level);
    const StudentResult stored = subject < student.Results.size() ? student.Results[subject] : StudentResult{};
    const auto found = results.find(ResultKey{student.Name, gSubjects[subject].Name, level});
    // A missing entry becomes an empty LevelResults, so an untested level shows 0 tests and blank
    // Best and Average cells rather than a score of 0 that was never achieved.
    const LevelResults period = found == results.end() ? LevelResults{} : found->second;
    const bool tested = period.tests > 0;
    return {
        {LevelCaption(level), CellLook::Text},
        {std::to_string(period.tests), CellLook::Number},
        {tested ? std::to_string(period.best) : "", CellLook::Number},
        {tested ? FormatAverage(period.Average()) : "", CellLook::Number},
        {FormatChange(period), CellLook::Number},
        {std::to_string(stored.LastScore[l]), CellLook::Number},
        {std::to_string(stored.HighScore[l]), CellLook::High},
    };
}

// The order must match the cells LevelCells returns. Both reports put one name column in front, so
// their widths need eight entries.
const std::vector<std::string> kLevelColumns = {"Level", "Tests", "Best", "Average", "Change", "Last", "High"};

std::string PeriodLine(const ReportOptions& options) {
    std::string line = "Period: " + options.period.caption + ".";
    // Without a stretch to compare with, the line ends after the caption. For a period of 28 days
    // it names the 28 days before and their dates.
    if (const auto before = options.period.Before())
        line += " Change: the average against the " + std::to_string(before->lastDay - before->firstDay + 1) +
                " days before (" + Span(before->firstDay, before->lastDay) + ").";
    return line;
}

const char* kExplanation =
    "Tests, Best and Average: the tests of the period. Last and High: the most recent and the highest "
    "score kept for the student.";

}  // namespace

std::string IsoDay(int64_t day) {
    const CivilDate date = CivilFromDays(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::optional<ReportPeriod> ReportPeriod::Before() const {
    // An unbounded period has no length, so there is no equal stretch before it and the reports
    // show no change.
    if (IsAll() || lastDay == kLastDay) return std::nullopt;
    // Both ends count, hence the + 1: days 100 to 106 are 7 days, and the stretch before is 93 to
    // 99, touching the period without overlapping it.
    const int64_t days = lastDay - firstDay + 1;
    ReportPeriod before;
    before.firstDay = firstDay - days;
    before.lastDay = firstDay - 1;
    before.caption = Span(before.firstDay, before.lastDay);
    return before;
}

// Each kind uses only some of the arguments: termFirstDay matters for ThisTerm alone, from and to
// for Range alone.
ReportPeriod MakeReportPeriod(ReportPeriodKind kind, int64_t today, int64_t termFirstDay, int64_t from, int64_t to) {
    ReportPeriod period;
    switch (kind) {
        case ReportPeriodKind::ThisWeek:
            period.firstDay = MondayOf(today);
            // The week runs through its Sunday even when today is earlier, so the comparison is
            // with the whole week before.
            period.lastDay = period.firstDay + 6;
            period.caption = "this week, " + Span(period.firstDay, period.lastDay);
            break;
        case ReportPeriodKind::LastFourWeeks:
            // Today is included, so going back 27 days gives 28.
            period.firstDay = today - 27;
            period.lastDay = today;
            period.caption = "the last 4 weeks, " + Span(period.firstDay, period.lastDay);
            break;
        case ReportPeriodKind::ThisTerm:
            // A term start still in the future would put the first day after the last; min shrinks
            // the period to today alone.
            period.firstDay = std::min(termFirstDay, today);
            period.lastDay = today;
            period.caption = "this term, " + Span(period.firstDay, period.lastDay);
            break;
        case ReportPeriodKind::Range:
            // The two days may come in either order.
            period.firstDay = std::min(from, to);
            period.lastDay = std::max(from, to);
            period.caption = Span(period.firstDay, period.lastDay);
            break;
        case ReportPeriodKind::All:
            // The day bounds keep the defaults of ReportPeriod.
            period.caption = "every test in the history";
            break;
    }
    return period;
}

PeriodResults CollectPeriodResults(const HistoryFile& history, const ReportPeriod& period) {
    const std::optional<ReportPeriod> before = period.Before();
    // A line with ids counts under the student's and the subject's names of today, so that a
    // renamed student keeps the tests taken before; an older line under the names it gives.
    std::map<Identity, const std::string*> students, subjects;
    for (const Student& s : gStudents)
        if (s.Id != 0) students[s.Id] = &s.Name;
    for (const Subject& s : gSubjects)
        if (s.Id != 0) subjects[s.Id] = &s.Name;
    const auto nameOf = [](const std::map<Identity, const std::string*>& names, Identity id,
                           const std::string& given) -> const std::string& {
        // Id 0 means the line has no id. An id that is no longer in the list also falls back to
        // the name written in the record.
        const auto found = id == 0 ? names.end() : names.find(id);
        return found == names.end() ? given : *found->second;
    };
    PeriodResults results;
    ResultKey key;
    for (const HistoryRecord& r : history.records) {
        const int64_t day = LocalDay(r);
        const bool in = period.Contains(day);
        const bool earlier = before && before->Contains(day);
        // Must come before results[key], which would otherwise create an entry for a record
        // outside both stretches.
        if (!in && !earlier) continue;
        std::get<0>(key) = nameOf(students, r.studentId, r.student);
        std::get<1>(key) = nameOf(subjects, r.subjectId, r.subject);
        std::get<2>(key) = r.level;
        LevelResults& level = results[key];
        if (earlier) {
            ++level.testsBefore;
            level.totalBefore += r.score;
            // Earlier tests feed only the comparison; Best, the test count and the last test stay
            // those of the period itself.
            continue;
        }
        // The first score is taken as it is, so the starting value of best never competes with it.
        level.best = level.tests == 0 ? r.score : std::max(level.best, static_cast<int>(r.score));
        ++level.tests;
        level.total += r.score;
        // Records need not be in time order. With equal times the one later in the history wins.
        if (level.tests == 1 || r.time >= level.lastTime) {
            level.last = r.score;
            level.lastTime = r.time;
            level.lastOffset = r.utcOffset;
        }
    }
    return results;
}

// Rounds to one decimal and drops it when it is zero: 12.04 gives "12", 12.25 gives "12.3". A
// small negative such as -0.04 rounds to minus zero, which is replaced so that "-0" is not
// printed.
std::string FormatAverage(double average) {
    const double rounded = std::round(average * 10.0) / 10.0;
    char text[32];
    if (rounded == std::floor(rounded))
        std::snprintf(text, sizeof text, "%.0f", rounded == 0.0 ? 0.0 : rounded);
    else
        std::snprintf(text, sizeof text, "%.1f", rounded);
    return text;
}

std::string FormatChange(const LevelResults& results) {
    if (!results.HasChange()) return {};
    // Rounding happens before the sign is chosen, so 0.04 gives "0" without a plus. The difference
    // is taken from the unrounded averages: 10.04 against 9.96 gives "+0.1" although both print as
    // "10".
    const double change = std::round((results.Average() - results.AverageBefore()) * 10.0) / 10.0;
    const std::string text = FormatAverage(change);
    return change > 0 ? "+" + text : text;
}

ReportContent ClassReportContent(const HistoryFile& history, const ReportOptions& options) {
    const PeriodResults results = CollectPeriodResults(history, options.period);
    ReportContent report;
    report.heading = options.className.empty() ? "Class report" : options.className;
    report.title = "Class report";
    if (!options.className.empty()) report.lines.push_back("Class: " + options.className);
    report.lines.push_back(PeriodLine(options));
    report.lines.push_back(Count(gStudents.size(), "student", "students") + ". " + kExplanation);

    // The summary: every student, tested or not, on one page.
    ReportTable summary;
    summary.heading = "Summary";
    summary.columns = {"Student", "Tests", "Subjects", "Average", "Change", "Last test"};
    summary.widths = {34, 9, 10, 11, 11, 25};
    summary.pageAfter = true;
    for (const Student& student : gStudents) {
        LevelResults all;
        std::vector<std::string> subjects;
        // The keys are sorted by student first, so starting at the empty subject name and stopping
        // at the next student visits just this student's entries.
        for (auto it = results.lower_bound(std::make_tuple(student.Name, std::string(), 0));
             it != results.end() && std::get<0>(it->first) == student.Name; ++it) {
            const LevelResults& r = it->second;
            // Levels of one subject lie next to each other, so comparing with the last name added
            // is enough to count a subject once.
            if (r.tests > 0 && (subjects.empty() || subjects.back() != std::get<1>(it->first)))
                subjects.push_back(std::get<1>(it->first));
            // Counts and totals are added, not averages: two tests totalling 20 and one of 40
            // become 3 tests with total 60, so every test weighs the same.
            all.tests += r.tests;
            all.total += r.total;
            all.testsBefore += r.testsBefore;
            all.totalBefore += r.totalBefore;
            // Entries holding only earlier tests have no last test to offer and are passed over.
            if (r.tests > 0 && r.lastTime >= all.lastTime) {
                all.lastTime = r.lastTime;
                all.lastOffset = r.lastOffset;
            }
        }
        summary.groups.push_back({{
            {student.Name, CellLook::Name},
            {std::to_string(all.tests), CellLook::Number},
            {std::to_string(subjects.size()), CellLook::Number},
            {all.tests > 0 ? FormatAverage(all.Average()) : "", CellLook::Number},
            {FormatChange(all), CellLook::Number},
            {all.tests > 0 ? IsoDay(DayAt(all.lastTime, all.lastOffset)) : "", CellLook::Text},
        }});
    }
    report.tables.push_back(std::move(summary));

    std::vector<std::string> unscored;
    for (size_t s = 0; s < gSubjects.size(); ++s) {
        ReportTable table;
        table.heading = gSubjects[s].Name;
        table.columns = {"Student"};
        table.columns.insert(table.columns.end(), kLevelColumns.begin(), kLevelColumns.end());
        table.widths = {30, 8, 8, 9, 11, 10, 9, 9};
        table.empty = "No students.";
        for (const Student& student : gStudents) {
            std::vector<ReportRow> group;
            for (const int level : LevelsFor(student, s, results, options.onlyScored)) {
                ReportRow row = LevelCells(student, s, level, results);
                // Only the first row of a group carries the name; this must run before push_back,
                // while group.empty() still tells the first row apart.
                row.insert(row.begin(), ReportCell{group.empty() ? student.Name : std::string(), CellLook::Name});
                group.push_back(std::move(row));
            }
            if (!group.empty()) table.groups.push_back(std::move(group));
        }
        // With onlyScored, a subject without rows is named in a closing line instead of getting a
        // table; otherwise its table stays, even if empty.
        if (options.onlyScored && table.groups.empty())
            unscored.push_back(gSubjects[s].Name);
        else
            report.tables.push_back(std::move(table));
    }
    if (!unscored.empty()) {
        std::string list;
        for (size_t i = 0; i < unscored.size(); ++i)
            list += (i == 0 ? "" : i + 1 == unscored.size() ? " and " : ", ") + unscored[i];
        report.lines.push_back("No score yet in " + list + ".");
    }
    return report;
}

ReportContent StudentReportContent(int student, const HistoryFile& history, const ReportOptions& options) {
    // at() throws std::out_of_range for a bad index; a negative one turns into a huge size_t and
    // is caught too.
    const Student& who = gStudents.at(static_cast<size_t>(student));
    const PeriodResults results = CollectPeriodResults(history, options.period);
    ReportContent report;
    report.heading = who.Name;
    report.title = "Report for " + who.Name;
    if (!options.className.empty()) report.lines.push_back("Class: " + options.className);
    report.lines.push_back(PeriodLine(options));
    report.lines.push_back(kExplanation);

    ReportTable table;
    table.heading = "Results";
    table.columns = {"Subject"};
    table.columns.insert(table.columns.end(), kLevelColumns.begin(), kLevelColumns.end());
    table.widths = {30, 8, 8, 9, 11, 10, 9, 9};
    table.empty = "No score yet in any subject.";
    for (size_t s = 0; s < gSubjects.size(); ++s) {
        std::vector<ReportRow> group;
        // Same grouping as in the class report, but by subject, so the subject name stands on the
        // first of its level rows.
        for (const int level : LevelsFor(who, s, results, options.onlyScored)) {
            ReportRow row = LevelCells(who, s, level, results);
            row.insert(row.begin(), ReportCell{group.empty() ? gSubjects[s].Name : std::string(), CellLook::Name});
            group.push_back(std::move(row));
        }
        if (!group.empty()) table.groups.push_back(std::move(group));
    }
    report.tables.push_back(std::move(table));

    std::vector<const HistoryRecord*> tests;
    for (const HistoryRecord& r : history.records)
        if (OfStudent(r, who.Id, who.Name) && options.period.Contains(LocalDay(r))) tests.push_back(&r);
    // Newest first, and this has to precede the cut below so that the oldest tests are the ones
    // dropped. Tests with equal times keep their history order.
    std::stable_sort(tests.begin(), tests.end(),
                     [](const HistoryRecord* a, const HistoryRecord* b) { return a->time > b->time; });
    if (tests.size() > kLastTests) tests.resize(kLastTests);
    ReportTable last;
    last.heading = "The last ten tests";
    last.columns = {"Date", "Subject", "Level", "Seconds", "Right", "Wrong", "Score", "Ended"};
    last.widths = {20, 24, 8, 10, 9, 9, 9, 11};
    last.empty = "No test in the period.";
    for (const HistoryRecord* r : tests) {
        // Sixteen characters reach to the minute, as in 2024-03-05T14:07; index 10 is the T
        // between date and time, replaced by a space.
        std::string when = FormatIsoTime(r->time, r->utcOffset).substr(0, 16);
        when[10] = ' ';
        last.groups.push_back({{
            {when, CellLook::Text},
            {r->subject, CellLook::Text},
            {LevelCaption(r->level), CellLook::Text},
            {std::to_string(r->seconds), CellLook::Number},
            {std::to_string(r->right), CellLook::Number},
            {std::to_string(r->wrong), CellLook::Number},
            {std::to_string(r->score), CellLook::Number},
            {r->ending == TestEnding::Completed ? "completed" : "stopped", CellLook::Text},
        }});
    }
    report.tables.push_back(std::move(last));
    return report;
}

}  // namespace lernova
