// What the reports and the gradebook count: the days of a period and of the one before, and
// each student's tests in them by subject and level.
#include <gtest/gtest.h>

#include "store/store.h"
#include "teacher/core/history.h"
#include "teacher/core/report_content.h"

namespace {

using namespace lernova;

// Stands in for today in the tests below, which reach other days by offset: minus 3 is Monday the
// 14th, plus 3 is Sunday the 20th.
const int64_t kThursday = DaysFromCivil(2026, 12, 17);

struct PeriodCase {
    const char* name;
    ReportPeriod period;
    const char* first;
    const char* last;
    const char* beforeFirst;  // nullptr: no period before
    const char* beforeLast;
};

// Compares periods as ISO dates, both ends included. The period before has as many days and ends
// the day before the first: the term's 102 days up to 17 December follow the 102 days from 28 May
// to 6 September.
TEST(ReportPeriod, DaysOfEachKindAndOfThePeriodBefore) {
    const int64_t term = DaysFromCivil(2026, 9, 7);
    // Weeks run from Monday to Sunday, so the Monday and Sunday cases must give the same dates as
    // the Thursday. Four weeks are 28 days ending today, not four calendar weeks, and a range with
    // its ends swapped is put in order.
    const std::vector<PeriodCase> cases = {
        {"a Thursday's week", MakeReportPeriod(ReportPeriodKind::ThisWeek, kThursday, term), "2026-12-14",
         "2026-12-20", "2026-12-07", "2026-12-13"},
        {"a Monday's week", MakeReportPeriod(ReportPeriodKind::ThisWeek, DaysFromCivil(2026, 12, 14), term),
         "2026-12-14", "2026-12-20", "2026-12-07", "2026-12-13"},
        {"a Sunday's week", MakeReportPeriod(ReportPeriodKind::ThisWeek, DaysFromCivil(2026, 12, 20), term),
         "2026-12-14", "2026-12-20", "2026-12-07", "2026-12-13"},
        {"the last 4 weeks", MakeReportPeriod(ReportPeriodKind::LastFourWeeks, kThursday, term), "2026-11-20",
         "2026-12-17", "2026-10-23", "2026-11-19"},
        {"this term", MakeReportPeriod(ReportPeriodKind::ThisTerm, kThursday, term), "2026-09-07", "2026-12-17",
         "2026-05-28", "2026-09-06"},
        {"a range given backwards",
         MakeReportPeriod(ReportPeriodKind::Range, kThursday, term, DaysFromCivil(2026, 12, 3),
                          DaysFromCivil(2026, 12, 1)),
         "2026-12-01", "2026-12-03", "2026-11-28", "2026-11-30"},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsoDay(c.period.firstDay), c.first);
        EXPECT_EQ(IsoDay(c.period.lastDay), c.last);
        const auto before = c.period.Before();
        // Stops the test here when there is no period before, since the lines below dereference
        // it.
        ASSERT_TRUE(before.has_value());
        EXPECT_EQ(IsoDay(before->firstDay), c.beforeFirst);
        EXPECT_EQ(IsoDay(before->lastDay), c.beforeLast);
    }
    // The period without limits takes in days long after today as well, and nothing can come
    // before it.
    const ReportPeriod all = MakeReportPeriod(ReportPeriodKind::All, kThursday, term);
    EXPECT_TRUE(all.Contains(kFirstDay + 1) && all.Contains(kThursday + 1000));
    EXPECT_FALSE(all.Before().has_value());
}

// Builds a history record from a local day and hour. The offset is subtracted to get UTC, so time
// + utcOffset is local time again: 23:00 with an offset of 7200 is stored as 21:00 UTC. No student
// id is set here, so a test that needs one adds it.
HistoryRecord Taken(const char* student, const char* subject, int level, int64_t day, int hour, int score,
                   int32_t utcOffset = 0) {
    HistoryRecord r;
    r.time = day * 86400 + hour * 3600 - utcOffset;
    r.utcOffset = utcOffset;
    r.student = student;
    r.subject = subject;
    r.level = level;
    r.score = score;
    return r;
}

TEST(PeriodResults, CountBestAverageLastAndThePeriodBefore) {
    const ReportPeriod week = MakeReportPeriod(ReportPeriodKind::ThisWeek, kThursday, 0);
    HistoryFile history;
    // The week is 14 to 20 December and the one before 7 to 13 December. Ann's level 3 scores 7,
    // -2 and 4 fall in the first, 1 and 2 in the second. The 50 lies outside both and would show
    // up as the best if it were counted.
    history.records = {
        Taken("Ann", "Arithmetic", 3, kThursday - 1, 9, 7),
        Taken("Ann", "Arithmetic", 3, kThursday - 3, 9, -2),  // Monday
        Taken("Ann", "Arithmetic", 3, kThursday, 9, 4),        // the latest, not the best
        Taken("Ann", "Arithmetic", 3, kThursday - 8, 9, 1),    // the week before
        Taken("Ann", "Arithmetic", 3, kThursday - 10, 9, 2),
        Taken("Ann", "Arithmetic", 3, kThursday - 30, 9, 50),  // in neither
        // Sunday 23:30 at UTC+2 is still this week there, though Monday had begun... at UTC it is Sunday.
        Taken("Ann", "Arithmetic", 4, kThursday + 3, 23, 0, 7200),
        Taken("Ben", "Arithmetic", 3, kThursday, 9, 0),
    };
    const PeriodResults results = CollectPeriodResults(history, week);
    // Results are kept apart by student, subject and level, so Ann's level 4 test is not among
    // these three. The average is (7 - 2 + 4) / 3 = 3, the one before (1 + 2) / 2 = 1.5, and the
    // change +1.5. A missing key makes at() throw, which fails the test.
    const LevelResults& ann = results.at(ResultKey{"Ann", "Arithmetic", 3});
    EXPECT_EQ(ann.tests, 3);
    EXPECT_EQ(ann.best, 7);
    EXPECT_DOUBLE_EQ(ann.Average(), 3.0);
    EXPECT_EQ(ann.last, 4);
    EXPECT_EQ(ann.testsBefore, 2);
    EXPECT_DOUBLE_EQ(ann.AverageBefore(), 1.5);
    EXPECT_EQ(FormatChange(ann), "+1.5");
    EXPECT_EQ(results.at(ResultKey{"Ann", "Arithmetic", 4}).tests, 1);
    // A score of 0 is still a test taken, and with no tests in the week before the change is empty
    // text rather than "0".
    const LevelResults& ben = results.at(ResultKey{"Ben", "Arithmetic", 3});
    EXPECT_EQ(ben.tests, 1);
    EXPECT_EQ(ben.best, 0);
    EXPECT_EQ(FormatChange(ben), "");  // nothing to compare with
}

// A line with ids counts for the student of that id under today's name; an older line by its name.
TEST(PeriodResults, ALineWithIdsFollowsARenamedStudent) {
    // The store is global and the student is read back below as gStudents[0], so it has to be
    // empty before the student is added.
    ResetStore();
    BuildDefaultTests();
    gStudents[static_cast<size_t>(AddStudent())].Name = "Ann Berg";
    const Identity ann = gStudents[0].Id;
    ASSERT_NE(ann, 0u);
    HistoryRecord renamed = Taken("Ann", "Arithmetic", 3, kThursday, 9, 6);
    renamed.studentId = ann;
    HistoryFile history;
    // Both lines say "Ann", but only the first carries the id, so its 6 goes to "Ann Berg" and the
    // 2 stays under "Ann".
    history.records = {renamed, Taken("Ann", "Arithmetic", 3, kThursday, 10, 2)};
    const PeriodResults results =
        CollectPeriodResults(history, MakeReportPeriod(ReportPeriodKind::ThisWeek, kThursday, 0));
    EXPECT_EQ(results.at(ResultKey{"Ann Berg", "Arithmetic", 3}).best, 6);
    EXPECT_EQ(results.at(ResultKey{"Ann", "Arithmetic", 3}).best, 2);
    // Leaves no student behind in the shared store for tests that run later.
    ResetStore();
}

TEST(PeriodResults, AveragesAndChangesAsShown) {
    // Averages are rounded to one decimal and a final ".0" is dropped, so 2.96 becomes "3". The
    // sign must go too when the rounded value is zero: -0.04 is "0", not "-0".
    const std::vector<std::pair<double, const char*>> averages = {
        {0.0, "0"}, {4.5, "4.5"}, {-2.0, "-2"}, {10.0 / 3.0, "3.3"}, {-0.04, "0"}, {2.96, "3"}};
    for (const auto& [value, text] : averages) EXPECT_EQ(FormatAverage(value), text) << value;
    // The change is the difference of the averages, not of the totals: 3 / 2 - 4 / 1 = -2.5. With
    // 3 points in 2 tests on both sides it is "0", without a sign, and not the empty text kept for
    // no earlier tests.
    LevelResults down;
    down.tests = 2;
    down.total = 3;
    down.testsBefore = 1;
    down.totalBefore = 4;
    EXPECT_EQ(FormatChange(down), "-2.5");
    down.totalBefore = 3;
    down.testsBefore = 2;
    EXPECT_EQ(FormatChange(down), "0");
}

}  // namespace
