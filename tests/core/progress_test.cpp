// What the Progress tab draws: periods, the scores of one student and their best, the class's
// daily median and middle half, the time axis, and the facts grid with its counts and extent.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

CompactHistory Of(std::vector<HistoryRecord> records) {
    HistoryFile file;
    file.records = std::move(records);
    return CompactOf(file);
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

TEST(Progress, MedianAndQuartiles) {
    EXPECT_EQ(Median({5, -1, 3}), 3);
    EXPECT_EQ(Median({4, 1, 3, 10}), 3.5);
    EXPECT_EQ(Median({-2}), -2);
    EXPECT_EQ(Median({}), 0);
    struct Case {
        std::vector<int32_t> sorted;
        double share, expected;
    };
    for (const Case& c : std::vector<Case>{{{1, 2, 3, 4, 5}, 0.25, 2},
                                           {{1, 2, 3, 4, 5}, 0.75, 4},
                                           {{1, 2, 3, 4}, 0.25, 1.75},  // between neighbours
                                           {{1, 2, 3, 4}, 0.75, 3.25},
                                           {{7}, 0.25, 7},
                                           {{-3, 9}, 0, -3},
                                           {{-3, 9}, 1, 9},
                                           {{}, 0.5, 0}})
        EXPECT_EQ(Quantile(c.sorted, c.share), c.expected) << c.sorted.size() << " values at " << c.share;
}

TEST(Progress, TheBestOfTheScoresShown) {
    EXPECT_EQ(BestScore({}), std::nullopt);
    EXPECT_EQ(BestScore({{10, -4}, {20, -2}, {30, -9}}), -2);
    EXPECT_EQ(BestScore({{10, 13}, {20, 0}, {30, 13}}), 13);
}

TEST(Progress, TheClassBandHasOneEntryADay) {
    std::vector<HistoryRecord> records;
    for (int score = 0; score <= 8; ++score) records.push_back(Taken("S" + std::to_string(score), 200, score));
    records.push_back(Taken("Ann", 201, 4));
    records.push_back(Taken("Ann", 201, 10, {}, "Music"));  // not the subject asked for
    const CompactHistory history = Of(std::move(records));
    HistoryFilter filter;
    filter.subject = "Arithmetic";
    filter.level = 7;
    filter.student = "Ann";  // the band is the whole class's all the same
    const auto bands = DailyBands(history, filter);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].day, 200);
    EXPECT_EQ(bands[0].tests, 9);
    EXPECT_EQ(bands[0].lower, 2);
    EXPECT_EQ(bands[0].median, 4);
    EXPECT_EQ(bands[0].upper, 6);
    EXPECT_EQ(bands[1].tests, 1);
    EXPECT_EQ(bands[1].lower, 4);
    EXPECT_EQ(bands[1].upper, 4);
}

// Every label of a time axis, as Qt would write it with the axis's format.
std::vector<std::string> AxisLabels(const TimeAxis& axis, int32_t utcOffset) {
    std::vector<std::string> labels;
    for (int i = 0; i < axis.ticks; ++i) {
        const int64_t t = axis.first + (axis.last - axis.first) * i / (axis.ticks - 1) + utcOffset;
        const int64_t day = (t >= 0 ? t : t - (kDay - 1)) / kDay;
        const CivilDate d = CivilFromDays(day);
        const int64_t seconds = t - day * kDay;
        std::string label;
        if (axis.format == "MMM yyyy") {
            label = std::to_string(d.month) + " " + std::to_string(d.year);
        } else {
            label = std::to_string(d.day) + " " + std::to_string(d.month);
            if (axis.format == "d MMM HH:mm") label += " " + std::to_string(seconds / 60);
        }
        labels.push_back(label);
    }
    return labels;
}

TEST(Progress, TheTimeAxisHasWholeDaysAndLabelsThatDiffer) {
    const int32_t offset = 3600;
    const int64_t day = DaysFromCivil(2026, 12, 19);
    struct Case {
        int64_t first, last;  // seconds
        int64_t days;         // the axis's length
    };
    for (const Case& c : std::vector<Case>{
             {day * kDay + 14 * 3600, (day + 1) * kDay - offset, 1},        // tests on one day, today
             {day * kDay + 14 * 3600, (day + 2) * kDay - offset, 2},        // two days
             {day * kDay + 9 * 3600, (day + 5) * kDay - offset, 5},         // under a week
             {(day - 27) * kDay - offset, (day + 1) * kDay - offset, 28},   // the last four weeks
             {(day - 3650) * kDay, (day + 1) * kDay - offset, 3651},        // a decade
         }) {
        const TimeAxis axis = TimeAxisFor(c.first, c.last, offset);
        SCOPED_TRACE(c.days);
        EXPECT_LE(axis.first, c.first);
        EXPECT_GE(axis.last, c.last);
        EXPECT_EQ((axis.first + offset) % kDay, 0);  // at local midnight
        EXPECT_EQ((axis.last - axis.first) / kDay, c.days);
        ASSERT_GE(axis.ticks, 3);
        std::vector<std::string> labels = AxisLabels(axis, offset);
        std::sort(labels.begin(), labels.end());
        EXPECT_EQ(std::adjacent_find(labels.begin(), labels.end()), labels.end()) << axis.format;
    }
}

TEST(Progress, OneStudentsScoresAndTheClassMedianPerDay) {
    const CompactHistory history = Of({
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

    const auto medians = DailyBands(history, filter);
    ASSERT_EQ(medians.size(), 3u);  // day 101 has "Ann " alone
    EXPECT_EQ(medians[0].day, 100);
    EXPECT_EQ(medians[0].median, 5);
    EXPECT_EQ(medians[1].median, 60);
    EXPECT_EQ(medians[2].day, 102);
    EXPECT_EQ(medians[2].median, 4.5);

    filter.student.reset();  // the whole class
    EXPECT_EQ(ScoresOverTime(history, filter).size(), 6u);
}

// A student's tests follow the student's id through renames, and two students of one name keep
// their own; lines older than the ids are the name's, and subjects go by id the same way.
TEST(Progress, TestsFollowTheIdAndOlderLinesTheName) {
    const auto with = [](HistoryRecord r, Identity student, Identity subject) {
        r.studentId = student;
        r.subjectId = subject;
        return r;
    };
    const CompactHistory history = Of({
        Taken("Cedric", 100, 1, {}, "Owls and Kites"),       // older than the ids: by name
        with(Taken("Cee", 101, 2, {}, "Owls"), 7, 70),       // before both renames
        with(Taken("Cedric", 102, 3, {}, "Owls and Kites"), 7, 70),
        with(Taken("Cedric", 103, 40, {}, "Owls and Kites"), 8, 70),  // another Cedric
        with(Taken("Cee", 104, 50, {}, "Owls and Kites"), 9, 71),     // a subject of the old name
    });
    HistoryFilter filter;
    filter.student = "Cedric";
    filter.studentId = 7;
    filter.subject = "Owls and Kites";
    filter.subjectId = 70;
    filter.level = 7;
    std::vector<int32_t> scores;
    for (const ScorePoint& point : ScoresOverTime(history, filter)) scores.push_back(point.score);
    EXPECT_EQ(scores, (std::vector<int32_t>{1, 2, 3}));
}

TEST(Progress, FactsAreCountedWhereTheirRangesPutThem) {
    ResetStore();
    const CompactHistory history = Of({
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
