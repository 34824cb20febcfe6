// The pictures of the Scores and Progress tabs and a class report in the README: a sample
// class with three weeks of history. Runs only with LERNOVA_SCREENSHOT_DIR set.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "store/store.h"
#include "support/temp_data_folder.h"
#include "teacher/core/history.h"
#include "teacher/frmTeacher.h"
#include "teacher/core/progress.h"
#include "teacher/report.h"
#include "teacher/tabProgress.h"
#include "teacher/tabScores.h"

using namespace lernova;

namespace {

constexpr int64_t kDay = 86400;

// Eight students taking Arithmetic level 7 (times seven) and Spelling level 3 on school days of
// three weeks; 7 x 8 and 6 x 9 go wrong far more often than the rest.
void SampleClass(int64_t today) {
    // The loops below read gSubjects[0] and gSubjects[1] by index, so the built-in tests have to
    // be in place before any record is made.
    BuildDefaultTests();
    const char* names[] = {"Ava Müller",   "Ben Okafor",  "Chloé Martin", "Dev Patel",
                           "Emma O'Brien", "Finn Larsen", "Grace Kim",    "Hugo Sánchez"};
    for (const char* name : names) gStudents[static_cast<size_t>(AddStudent())].Name = name;
    // A fixed seed repeats the same sequence of answers on each run. The sequence is consumed in
    // call order, so an added or moved call to next() changes all later records.
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        // The upper 16 bits are used because the low bits of such a generator repeat after short
        // cycles.
        return (seed >> 16) % below;
    };
    // Covers 21 days, today included, in ascending order. LastScore relies on that order: the
    // newest day is written last.
    for (int64_t day = today - 20; day <= today; ++day) {
        // Day 0 is 1 January 1970, a Thursday: (0 + 4) % 7 = 4.
        const int weekday = static_cast<int>((day + 4) % 7);  // 0 Sunday
        if (weekday == 0 || weekday == 6) continue;
        for (size_t s = 0; s < gStudents.size(); ++s) {
            for (int subject : {0, 1}) {
                HistoryRecord r;
                // Gives each record of a day its own time: student 0 at 9:00 and 9:30, student 7
                // at 16:00 and 16:30.
                r.time = day * kDay + (9 + static_cast<int64_t>(s)) * 3600 + subject * 1800;
                r.computer = "classroom-" + std::to_string(s % 3 + 1);
                r.student = gStudents[s].Name;
                r.subject = gSubjects[static_cast<size_t>(subject)].Name;
                r.level = subject == 0 ? 7 : 3;
                r.seconds = 30;
                std::vector<std::string> items;
                // Skill grows by one every five days, so later tests have more questions. Student
                // 3 starts at 3 + 0 / 5 = 3 and ends at 3 + 20 / 5 = 7, which is 13 questions on
                // the first day and 17 on the last.
                const int skill = static_cast<int>(s % 4) + static_cast<int>(day - today + 20) / 5;
                for (int q = 0; q < 10 + skill; ++q) {
                    const int n = static_cast<int>(next(13));
                    const int m = subject == 0 ? 7 : 0;
                    const bool hard = (n == 8 || (n == 9 && s % 2 == 0));
                    // A hard item is right for draws 6 to 9, four times in ten; the others for
                    // draws 1 to 9, nine times in ten.
                    const bool right = next(10) >= static_cast<uint32_t>(hard ? 6 : 1);
                    if (subject == 0) {
                        // Students with an even index get 6 x 9 = 54 wherever the draw would have
                        // given 7 x 9, which is how a second weak fact enters a level of sevens.
                        const bool six = n == 9 && s % 2 == 0;
                        items.push_back(ArithmeticItem("x", six ? 6 : m, n, (six ? 6 : m) * n, right));
                    } else {
                        items.push_back(ChoiceItem(3, "Spell the word " + std::to_string(n), right));
                    }
                    (right ? r.right : r.wrong) += 1;
                }
                r.score = r.right - r.wrong;
                r.questions = subject == 0 ? JoinArithmeticItems(items) : JoinChoiceItems(items);
                // A failed write ends the whole sample, not just this record, so results in memory
                // never include a test that the history file lacks.
                if (!AppendHistory(HistoryFilePath(), r)) return;
                StudentResult& result = gStudents[s].Results[static_cast<size_t>(subject)];
                result.LastScore[static_cast<size_t>(r.level)] = static_cast<int16_t>(r.score);
                result.HighScore[static_cast<size_t>(r.level)] =
                    std::max(result.HighScore[static_cast<size_t>(r.level)], static_cast<int16_t>(r.score));
            }
        }
    }
}

}  // namespace

class tst_teacher_screenshots : public QObject {
    Q_OBJECT
private slots:
    // Fills a temporary data folder, photographs two tabs, then writes the reports and exports
    // from the same data.
    void scoresProgressAndAReport() {
        const QString dir = qEnvironmentVariable("LERNOVA_SCREENSHOT_DIR");
        if (dir.isEmpty()) QSKIP("LERNOVA_SCREENSHOT_DIR is not set");
        TempDataFolder data;
        ResetAll();
        SetDataPaths(data.PathStd());
        const QDate date = QDate::currentDate();
        // Taken once and passed on to the sample, the report period and the export, so that they
        // all count from the same day.
        const int64_t today = DaysFromCivil(date.year(), date.month(), date.day());
        SampleClass(today);
        // Chosen before the window is built. Level 7 is the one level of subject 0 for which the
        // sample holds results.
        gnCurrentSubject = 0;
        gnCurrentLevel = 7;
        gnCurrentStudent = 1;

        frmTeacher teacher;
        auto* scores = teacher.findChild<tabScores*>();
        QVERIFY(scores);
        QVERIFY(!teacher.findChild<tabProgress*>());  // made when its tab is first shown
        scores->txtClass->setText(QStringLiteral("Class 3B"));
        teacher.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&teacher));
        teacher.tabTeacher->setCurrentWidget(scores);
        // Runs the event loop for a moment so that the tab is laid out and painted before it is
        // grabbed.
        QTest::qWait(200);
        QVERIFY(teacher.grab().save(QDir(dir).filePath(QStringLiteral("teacher-scores.png"))));

        teacher.tabTeacher->setCurrentIndex(1);
        // Can only be looked up after the tab switch above, which creates it.
        auto* progress = teacher.findChild<tabProgress*>();
        QVERIFY(progress);
        // Ben is index 1 in gStudents, and StudentReport below takes that index; this list has one
        // more entry ahead of the students.
        progress->cmbStudent->setCurrentIndex(2);  // Ben Okafor
        progress->cmbSubject->setCurrentIndex(0);
        progress->cmbLevel->setCurrentIndex(7);
        progress->cmbPeriod->setCurrentIndex(0);
        QTest::qWait(300);
        QVERIFY(teacher.grab().save(QDir(dir).filePath(QStringLiteral("teacher-progress.png"))));

        // Reads the records back from disk, so the reports rest on what AppendHistory really
        // wrote.
        const HistoryFile history = ReadHistory(HistoryFilePath());
        ReportOptions week;
        week.className = "Class 3B";
        week.period = MakeReportPeriod(ReportPeriodKind::ThisWeek, today, UsualTermFirstDay(today));
        const Report report = ClassReport(history, week);
        // An empty return value means that the PDF was written.
        QVERIFY(SaveReportAsPdf(report, QDir(dir).filePath(QStringLiteral("class-report.pdf"))).isEmpty());
        const Report student = StudentReport(1, history, week);
        scores->SetToday(today);
        QVERIFY(scores->ExportScoresTo(QDir(dir).filePath(QStringLiteral("gradebook.csv"))));
        QVERIFY(SaveReportAsPdf(student, QDir(dir).filePath(QStringLiteral("student-report.pdf"))).isEmpty());
        QFile::copy(QString::fromStdString(HistoryFilePath()),
                    QDir(dir).filePath(QStringLiteral("history.csv")));
    }
};

QTEST_MAIN(tst_teacher_screenshots)
#include "tst_teacher_screenshots.moc"
