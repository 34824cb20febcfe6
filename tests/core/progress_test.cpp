// What the Progress tab draws: periods, the scores of one student, the class's daily median,
// and the facts grid with its counts and extent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/store.h"
#include "teacher/core/history.h"
#include "teacher/core/progress.h"

namespace lernova {
namespace {

constexpr int64_t kDay = 86400;

HistoryRecord Taken(const std::string& student, int64_t day, int score, std::string questions = {},
                    std::string subject = "Arithmetic", int level = 7) {
    HistoryRecord r;
    r.time = day * kDay + 9 * 3600;
    r.student = student;
    r.subject = std::move(subject);
    r.level = level;
    r.score = score;
    r.questions = std::move(questions);
    return r;
}

HistoryFile Of(std::vector<HistoryRecord> records) {
    HistoryFile file;
    file.records = std::move(records);
    return file;
}

TEST(Progress, Periods) {
    const int64_t today = DaysFromCivil(2026, 12, 18);
    EXPECT_EQ(PeriodFirstDay(PeriodKind::LastFourWeeks, today, 0), DaysFromCivil(2026, 11, 21));
    EXPECT_EQ(PeriodFirstDay(PeriodKind::Term, today, 1234), 1234);
    EXPECT_EQ(PeriodFirstDay(PeriodKind::All, today, 1234), kEveryDay);
    EXPECT_EQ(UsualTermFirstDay(today), DaysFromCivil(2026, 9, 1));
    EXPECT_EQ(UsualTermFirstDay(DaysFromCivil(2027, 3, 31)), DaysFromCivil(2027, 1, 1));
    EXPECT_EQ(UsualTermFirstDay(DaysFromCivil(2027, 4, 1)), DaysFromCivil(2027, 4, 1));
}

TEST(Progress, MedianOfOddEvenAndEmpty) {
    EXPECT_EQ(Median({5, -1, 3}), 3);
    EXPECT_EQ(Median({4, 1, 3, 10}), 3.5);
    EXPECT_EQ(Median({-2}), -2);
    EXPECT_EQ(Median({}), 0);
}

TEST(Progress, OneStudentsScoresAndTheClassMedianPerDay) {
    const HistoryFile history = Of({
        Taken("Ann", 100, 5), Taken("Ben", 100, 9), Taken("Cy", 100, 1),  // day 100: median 5
        Taken("Ann", 102, 7), Taken("Ben", 102, 2),                       // day 102: median 4.5
        Taken("Ann", 90, 30),                                             // before the period
        Taken("Ann", 101, 40, {}, "Music"),                               // another subject
        Taken("Ann", 101, 50, {}, "Arithmetic", 6),                       // another level
        Taken("Ann ", 101, 60),                                           // another name
    });
    HistoryFilter filter;
    filter.student = "Ann";
    filter.subject = "Arithmetic";
    filter.level = 7;
    filter.firstDay = 95;
    const auto scores = ScoresOverTime(history, filter);
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].score, 5);
    EXPECT_EQ(scores[1].score, 7);
    EXPECT_LT(scores[0].time, scores[1].time);

    const auto medians = DailyMedians(history, filter);
    ASSERT_EQ(medians.size(), 3u);  // day 101 has "Ann " alone
    EXPECT_EQ(medians[0].day, 100);
    EXPECT_EQ(medians[0].median, 5);
    EXPECT_EQ(medians[1].median, 60);
    EXPECT_EQ(medians[2].day, 102);
    EXPECT_EQ(medians[2].median, 4.5);

    filter.student.reset();  // the whole class
    EXPECT_EQ(ScoresOverTime(history, filter).size(), 6u);
}

TEST(Progress, FactsAreCountedWhereTheirRangesPutThem) {
    ResetStore();
    const HistoryFile history = Of({
        Taken("Ann", 100, 0, "7x8=56! 7x8=56 6x9=54! 2+3=5"),
        Taken("Ben", 100, 0, "7x8=56! 13x2=26 9-4=5! 56/8=7"),
        Taken("Ann", 100, 0, "7x8=56!", "Music"),  // not Arithmetic
    });
    HistoryFilter filter;
    filter.subject = "Arithmetic";
    filter.level = -1;

    const FactGrid times = CountFacts(history, filter, 'x');
    EXPECT_EQ(times.firstRow, 0);
    EXPECT_EQ(times.lastRow, 13);  // widened to the 13 x 2 asked
    EXPECT_EQ(times.lastCol, 12);
    EXPECT_EQ(times.At(7, 8).asked, 3);
    EXPECT_EQ(times.At(7, 8).wrong, 2);
    EXPECT_EQ(times.At(6, 9).wrong, 1);
    EXPECT_EQ(times.At(8, 7).asked, 0);
    EXPECT_EQ(times.At(13, 2).asked, 1);

    // Subtraction and division: the number taken away (divided by) and the result.
    const FactGrid minus = CountFacts(history, filter, '-');
    EXPECT_EQ(minus.At(4, 5).wrong, 1);
    EXPECT_EQ(CountFacts(history, filter, '/').At(8, 7).asked, 1);

    filter.student = "Ann";
    EXPECT_EQ(CountFacts(history, filter, 'x').At(7, 8).asked, 2);

    // One level: the grid spans that level's ranges for the operation.
    gsOperations[7] = "x";
    gnLow1[7][2] = 7;
    gnHigh1[7][2] = 7;
    gnLow2[7][2] = 0;
    gnHigh2[7][2] = 10;
    filter.student.reset();
    filter.level = 7;
    const FactGrid level = CountFacts(history, filter, 'x');
    EXPECT_EQ(level.firstRow, 0);
    EXPECT_EQ(level.lastRow, 13);
    EXPECT_EQ(level.firstCol, 0);
    EXPECT_EQ(level.lastCol, 10);
    const FactGrid none = CountFacts(Of({}), filter, 'x');
    EXPECT_EQ(none.lastRow, 10);
    EXPECT_EQ(none.Rows() * none.Cols(), static_cast<int>(none.cells.size()));
    ResetStore();
}

}  // namespace
}  // namespace lernova
