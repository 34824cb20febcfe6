// The Progress tab: the chart's lines from the history (a student's tests and their best, the
// class as a daily band), the period choice, readable dates, the facts grid's colours and
// tooltips, an empty history, and a damaged one shown with its skipped lines counted.
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSet>
#include <QTableWidget>
#include <QStyle>
#include <QTest>

#include "store/store.h"
#include "support/temp_data_folder.h"
#include "teacher/core/history.h"
#include "teacher/tabProgress.h"

using namespace lernova;

namespace {

// Seconds in a day: history times are in seconds, while the tests reckon in day numbers.
constexpr int64_t kDay = 86400;

struct SampleHistory {
    // The sample holds 21 tests on 11 days: ten each for Ann and Ben, one of each a day up to
    // today, and a single older one for Cy. The counts, medians and percentages expected below all
    // follow from these records.
    SampleHistory() {
        ResetAll();
        SetDataPaths(data.PathStd());
        BuildDefaultTests();
        for (const char* name : {"Ann", "Ben", "Cy"}) {
            // AddStudent gives the place of the new student. The tab's student list has the whole
            // class at 0, so Ann, Ben and Cy are 1, 2 and 3 there.
            const int s = AddStudent();
            gStudents[static_cast<size_t>(s)].Name = name;
        }
        gStudents[0].Results[0].HighScore[7] = 9;
        today = DaysFromCivil(2026, 12, 18);
        // Ann's scores at Arithmetic 7 over ten days: 1, 2, ..., 10 would pass her high score, so 0..9.
        for (int d = 0; d < 10; ++d) {
            // An exclamation mark after a fact marks a wrong answer. Over the ten days 7x8 is
            // missed 20 times out of 20, 6x9 is missed by Ben alone, 10 out of 20, and 2x2 is
            // answered right all 10 times.
            Add("Ann", today - 9 + d, d, "7x8=56! 6x9=54 2x2=4");
            Add("Ben", today - 9 + d, 2 * d, "7x8=56! 6x9=54!");
        }
        Add("Cy", today - 60, 50, "7x8=56");  // outside the last four weeks
    }
    void Add(const std::string& student, int64_t day, int score, const std::string& questions) {
        HistoryRecord r;
        // Ten o'clock UTC on the given day: the day number times 86400, plus 36000 seconds.
        r.time = day * kDay + 10 * 3600;
        r.student = student;
        r.subject = "Arithmetic";
        r.level = 7;
        r.score = score;
        r.questions = questions;
        QVERIFY(AppendHistory(HistoryFilePath(), r));
    }
    TempDataFolder data;
    // A day number, handed to each tab through SetToday so that "the last 4 weeks" do not depend
    // on the date on which the tests run.
    int64_t today = 0;
};

// Names are matched by their beginning, as some go on with a figure or more words. The first match
// wins, and a chart without one gives a null pointer.
QAbstractSeries* SeriesNamed(QChart* chart, const QString& prefix) {
    for (QAbstractSeries* series : chart->series())
        if (series->name().startsWith(prefix)) return series;
    return nullptr;
}

// A missing series, or one that is not made of points such as an area, gives -1. This keeps it
// apart from a series that is there but empty, which gives 0.
int Points(QAbstractSeries* series) {
    const auto* xy = qobject_cast<QXYSeries*>(series);
    return xy ? static_cast<int>(xy->count()) : -1;
}

}  // namespace

class tst_tabProgress : public QObject {
    Q_OBJECT
private slots:
    void oneStudentWithTheHighScoreAndTheClassMedian() {
        SampleHistory sample;
        tabProgress tab;
        tab.SetToday(sample.today);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.cmbSubject->setCurrentIndex(0);
        tab.cmbLevel->setCurrentIndex(7);
        tab.cmbPeriod->setCurrentIndex(0);   // last 4 weeks
        tab.cmbStudent->setCurrentIndex(1);  // Ann
        QChart* chart = tab.chartView->chart();
        QCOMPARE(Points(SeriesNamed(chart, QStringLiteral("Ann"))), 10);
        // Ten points and not eleven, since the median has one point a day and Cy's test of 60 days
        // ago lies outside the period.
        QCOMPARE(Points(SeriesNamed(chart, QStringLiteral("Class median"))), 10);
        auto* median = qobject_cast<QLineSeries*>(SeriesNamed(chart, QStringLiteral("Class median")));
        QCOMPARE(median->at(9).y(), (9 + 18) / 2.0);  // Ann 9 and Ben 18 on the last day
        QVERIFY(SeriesNamed(chart, QStringLiteral("Best of these tests: 9")));
        // Ann's scores run from 0 to 9 without repeats, so just one test reaches her best.
        QCOMPARE(Points(SeriesNamed(chart, QStringLiteral("At the best"))), 1);
        // This label counts the whole history, 10 + 10 + 1, whatever student and period are
        // chosen.
        QVERIFY(tab.lblHistory->text().startsWith(QStringLiteral("21 tests")));

        tab.cmbStudent->setCurrentIndex(3);  // Cy: nothing in four weeks, one test in all
        // Expecting 0 rather than -1 asks for Cy's series to be in the chart even with nothing to
        // draw. The wider period then brings in the one old test.
        QCOMPARE(Points(SeriesNamed(chart, QStringLiteral("Cy"))), 0);
        QVERIFY(tab.lblChartNote->text().startsWith(QStringLiteral("No test")));
        tab.cmbPeriod->setCurrentIndex(2);
        QCOMPARE(Points(SeriesNamed(chart, QStringLiteral("Cy"))), 1);

        tab.cmbStudent->setCurrentIndex(0);  // the whole class: one point a day, 11 days
        // The period is still "all" from the step above, so Cy's day joins the ten days of Ann and
        // Ben.
        QCOMPARE(Points(SeriesNamed(chart, QStringLiteral("Class median"))), 11);
        auto* band = qobject_cast<QAreaSeries*>(SeriesNamed(chart, QStringLiteral("Middle half")));
        QVERIFY(band);
        QCOMPARE(band->upperSeries()->count(), 11);
        // The edges of the band lie a quarter and three quarters of the way between the two
        // scores: 9 + 9 * 0.25 = 11.25 and 9 + 9 * 0.75 = 15.75. Point 10 is the last of the
        // eleven days.
        QCOMPARE(band->lowerSeries()->at(10).y(), 9 + (18 - 9) * 0.25);  // Ann 9, Ben 18
        QCOMPARE(band->upperSeries()->at(10).y(), 9 + (18 - 9) * 0.75);
        QVERIFY(!SeriesNamed(chart, QStringLiteral("Best")));
        QVERIFY(tab.lblChartNote->text().startsWith(QStringLiteral("21 tests on 11 days.")));
        tab.cmbLevel->setCurrentIndex(6);  // nobody took level 6
        QCOMPARE(Points(SeriesNamed(chart, QStringLiteral("Class median"))), 0);
    }

    // The line is the best of the tests drawn, not the students file's high score, which a
    // reset put back to 0.
    void theBestLineIsTheBestOfTheTestsShown() {
        SampleHistory sample;
        // Set before the tab is built, so the students file's figure and the history disagree from
        // the start: 0 against a best of 2 * 9 = 18.
        gStudents[1].Results[0].HighScore[7] = 0;  // Ben, reset; his tests scored up to 18
        tabProgress tab;
        tab.SetToday(sample.today);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.cmbSubject->setCurrentIndex(0);
        tab.cmbLevel->setCurrentIndex(7);
        tab.cmbPeriod->setCurrentIndex(2);
        tab.cmbStudent->setCurrentIndex(2);
        QChart* chart = tab.chartView->chart();
        auto* best = qobject_cast<QLineSeries*>(SeriesNamed(chart, QStringLiteral("Best of these tests: 18")));
        QVERIFY(best);
        QCOMPARE(best->at(0).y(), 18.0);
        auto* reached = qobject_cast<QScatterSeries*>(SeriesNamed(chart, QStringLiteral("At the best")));
        QCOMPARE(reached->count(), 1);
        QCOMPARE(reached->at(0).y(), 18.0);
        QVERIFY(!SeriesNamed(chart, QStringLiteral("High score")));
    }

    // "19 Dec 19 Dec 19 Dec 20 Dec" tells nothing: every label differs, for tests on one day
    // and on two.
    void theDatesOnTheAxisDifferWhenAllTestsFallOnADayOrTwo() {
        for (const int days : {1, 2}) {
            ResetAll();
            TempDataFolder data;
            SetDataPaths(data.PathStd());
            BuildDefaultTests();
            gStudents[static_cast<size_t>(AddStudent())].Name = "Ann";
            const int64_t today = DaysFromCivil(2026, 12, 20);
            HistoryRecord r;
            r.student = "Ann";
            r.subject = "Arithmetic";
            r.level = 0;
            for (int i = 0; i < 6; ++i) {
                // The remainder spreads the six tests over the days: with one day all fall on
                // today, with two the even ones fall on yesterday and the odd ones on today.
                // Taking off the local offset makes 9 to 14 o'clock local time, so no test slips
                // into a neighbouring day in another time zone.
                r.time = (today - days + 1 + i % days) * kDay + (9 + i) * 3600 - LocalUtcOffset(today * kDay);
                r.score = i;
                QVERIFY(AppendHistory(HistoryFilePath(), r));
            }
            tabProgress tab;
            tab.SetToday(today);
            tab.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tab));
            tab.cmbSubject->setCurrentIndex(0);
            tab.cmbLevel->setCurrentIndex(0);
            tab.cmbPeriod->setCurrentIndex(2);  // all: the axis spans just the tests' days
            // Both the class and the single student are tried, as each choice draws the chart
            // anew.
            for (const int student : {0, 1}) {
                tab.cmbStudent->setCurrentIndex(student);
                const QList<QAbstractAxis*> axes = tab.chartView->chart()->axes(Qt::Horizontal);
                QCOMPARE(axes.size(), 1);
                auto* axis = qobject_cast<QDateTimeAxis*>(axes[0]);
                QVERIFY(axis);
                QStringList labels;
                const qint64 from = axis->min().toMSecsSinceEpoch(), to = axis->max().toMSecsSinceEpoch();
                // Ticks stand at even distances with one at each end, hence the division by one
                // less than their count. Five ticks over one day would fall every six hours, and a
                // format with the date alone would repeat itself.
                for (int i = 0; i < axis->tickCount(); ++i)
                    labels << QDateTime::fromMSecsSinceEpoch(from + (to - from) * i / (axis->tickCount() - 1))
                                  .toString(axis->format());
                // A set drops repeats, so the sizes agree just when all labels differ.
                QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
                // Whole days between the ends, with any remainder dropped; an axis stopping even a
                // millisecond short of the last midnight would count one day less.
                QCOMPARE((to - from) / (kDay * 1000), days);
            }
        }
    }

    void theFactsGridColoursTheTroubleAndCountsInItsTooltip() {
        SampleHistory sample;
        tabProgress tab;
        tab.SetToday(sample.today);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.cmbPeriod->setCurrentIndex(0);
        tab.cmbStudent->setCurrentIndex(0);
        tab.cmbOperation->setCurrentIndex(2);  // x
        tab.cmbFactLevels->setCurrentIndex(0);
        // Numbers 0 to 12 on both sides make 13 rows and columns, so a cell's row and column are
        // the two numbers of its fact.
        QCOMPARE(tab.grdFacts->rowCount(), 13);
        QCOMPARE(tab.grdFacts->columnCount(), 13);
        QTableWidgetItem* trouble = tab.grdFacts->item(7, 8);
        QCOMPARE(trouble->toolTip(), QStringLiteral("7 x 8 = 56: asked 20 times, 20 wrong (100%)"));
        QCOMPARE(trouble->text(), QStringLiteral("100"));
        QTableWidgetItem* half = tab.grdFacts->item(6, 9);
        QCOMPARE(half->toolTip(), QStringLiteral("6 x 9 = 54: asked 20 times, 10 wrong (50%)"));
        QTableWidgetItem* fine = tab.grdFacts->item(2, 2);
        QCOMPARE(fine->text(), QStringLiteral("0"));
        // Red for all wrong, green for none, white for not asked.
        const QColor red = trouble->background().color();
        const QColor green = fine->background().color();
        // The channels are compared rather than exact colours, so the shades may be changed as
        // long as trouble stays redder and success greener.
        QVERIFY(red.red() > red.green());
        QVERIFY(green.green() > green.red());
        QCOMPARE(tab.grdFacts->item(3, 3)->background().style(), Qt::NoBrush);
        QVERIFY(tab.grdFacts->item(3, 3)->toolTip().endsWith(QStringLiteral("not asked")));

        tab.cmbStudent->setCurrentIndex(1);  // Ann answered 6 x 9 right every time
        // The cell is fetched again after the change of student, so the check does not rest on the
        // grid keeping its earlier items.
        QVERIFY(tab.grdFacts->item(6, 9)->toolTip().contains(QStringLiteral("10 times, 0 wrong")));
        tab.cmbOperation->setCurrentIndex(0);  // + : none asked
        QCOMPARE(tab.grdFacts->item(7, 8)->toolTip(), QStringLiteral("7 + 8 = 15: not asked"));
    }

    // A fact always answered wrong shows "100" whole, and one asked once says "1 time".
    void theFactsGridShowsEveryFigureWholeInAnyCount() {
        SampleHistory sample;
        // Added before the tab is built. With Cy's older test this makes 7x8 asked twice and right
        // both times, while 3x4 is asked once and missed.
        sample.Add("Cy", sample.today, 0, "3x4=12! 7x8=56");
        tabProgress tab;
        tab.SetToday(sample.today);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.cmbPeriod->setCurrentIndex(2);  // all: with Cy's test two months ago
        tab.cmbStudent->setCurrentIndex(3);  // Cy
        tab.cmbOperation->setCurrentIndex(2);
        tab.cmbFactLevels->setCurrentIndex(0);
        QTableWidgetItem* once = tab.grdFacts->item(3, 4);
        QCOMPARE(once->toolTip(), QStringLiteral("3 x 4 = 12: asked 1 time, 1 wrong (100%)"));
        QCOMPARE(tab.grdFacts->item(7, 8)->toolTip(), QStringLiteral("7 x 8 = 56: asked 2 times, 0 wrong (0%)"));
        QCOMPARE(once->text(), QStringLiteral("100"));
        // The text needs the style's margin and one more pixel on both sides; a column narrower
        // than this would cut the figure short.
        const int margin = tab.grdFacts->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tab.grdFacts) + 1;
        QVERIFY2(QFontMetrics(tab.grdFacts->font()).horizontalAdvance(once->text()) + 2 * margin <=
                     tab.grdFacts->columnWidth(4),
                 "\"100\" is cut");
    }

    void aClassWithoutHistorySaysSo() {
        ResetAll();
        TempDataFolder data;
        SetDataPaths(data.PathStd());
        BuildDefaultTests();
        tabProgress tab;
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        QVERIFY(tab.lblHistory->text().startsWith(QStringLiteral("No test is in the history yet")));
    }

    void aDamagedHistoryShowsWhatItCanAndCountsTheRest() {
        SampleHistory sample;
        QFile file(QString::fromStdString(HistoryFilePath()));
        QVERIFY(file.open(QIODevice::Append));
        file.write(
            "hand-edited,line\r\n2026-12-18T10:00:00+00:00,lab,Ann,Arithmetic,7,30,1,0,x,completed,\r\n");
        // Closing writes out the two added lines before the tab reads the file.
        file.close();
        tabProgress tab;
        tab.SetToday(sample.today);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        QCOMPARE(tab.History().records.size(), size_t{21});
        QCOMPARE(tab.History().skipped, size_t{2});
        QVERIFY(tab.lblHistory->text().contains(QStringLiteral("2 damaged lines")));
        // The label names the first damaged line by its number in the file, where 22 lines stand
        // before the ones added here.
        QVERIFY(tab.lblHistory->text().contains(QStringLiteral("line 23")));
        const QByteArray before = [&] {
            QFile f(QString::fromStdString(HistoryFilePath()));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // Another student makes the tab draw again. The bytes are compared before and after, so
        // tidying the damaged lines away on such a change would be noticed.
        tab.cmbStudent->setCurrentIndex(2);
        QFile after(QString::fromStdString(HistoryFilePath()));
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);  // never rewritten
    }
};

QTEST_MAIN(tst_tabProgress)
#include "tst_tabProgress.moc"
