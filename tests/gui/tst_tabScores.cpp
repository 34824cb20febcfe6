// The Scores tab: the grid, the scores and the history for a spreadsheet (read back by
// Python's csv module), and the reports as PDF (read back by pdftotext).
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "store/store.h"
#include "support/dialog_answers.h"
#include "support/python_csv.h"
#include "support/temp_data_folder.h"
#include "teacher/core/history.h"
#include "teacher/tabScores.h"
#include "toolkit/controls.h"
#include "toolkit/flexgrid.h"

using namespace lernova;

namespace {

// The built-in subjects and a class whose scores name their place: student i scores
// 10 * i + level at Arithmetic (last) and one more (high); a few other scores, some negative.
struct SampleClass {
    explicit SampleClass(int students = 4) {
        ResetAll();
        SetDataPaths(data.PathStd());
        BuildDefaultTests();
        const char* names[] = {"Zoë Ångström", "Ben \"Bear\" Li", "Cy, Jr.", "Dara"};
        for (int i = 0; i < students; ++i) {
            const int s = AddStudent();
            gStudents[static_cast<size_t>(s)].Name = i < 4 ? names[i] : "Student " + std::to_string(i + 1);
        }
        for (size_t i = 0; i < gStudents.size(); ++i) {
            for (int level : {0, 3, 12}) {
                gStudents[i].Results[0].LastScore[static_cast<size_t>(level)] =
                    static_cast<int16_t>(10 * i + level);
                gStudents[i].Results[0].HighScore[static_cast<size_t>(level)] =
                    static_cast<int16_t>(10 * i + level + 1);
            }
        }
        gStudents[1].Results[2].LastScore[4] = -3;  // Geography 4
        gStudents[1].Results[2].HighScore[4] = 7;
        gnCurrentStudent = 0;
        gnCurrentSubject = 0;
    }
    QString File(const QString& name) const { return out.FilePath(name); }

    TempDataFolder data;
    TempDataFolder out;
};

QString PdfText(const QString& path, int* pages = nullptr) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished(30000);
    if (pages) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        info.waitForFinished(30000);
        const QString shown = QString::fromUtf8(info.readAllStandardOutput());
        const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(shown);
        *pages = match.hasMatch() ? match.captured(1).toInt() : 0;
    }
    return QString::fromUtf8(text.readAllStandardOutput());
}

HistoryRecord Test(const std::string& student, int64_t time, int score) {
    HistoryRecord r;
    r.time = time;
    r.computer = "lab";
    r.student = student;
    r.subject = "Arithmetic";
    r.level = 3;
    r.seconds = 30;
    r.right = score;
    r.score = score;
    return r;
}

}  // namespace

class tst_tabScores : public QObject {
    Q_OBJECT
private slots:
    void theGridShowsTheScoresBySubjectAndByStudent() {
        SampleClass sample;
        tabScores tab;
        QCOMPARE(tab.Grid1->Rows(), 2 * 4 + 1);
        QCOMPARE(tab.Grid1->TextMatrix(0, 0), QStringLiteral("Student"));
        QCOMPARE(tab.Grid1->TextMatrix(3, 0), QStringLiteral("Ben \"Bear\" Li"));
        QCOMPARE(tab.Grid1->TextMatrix(3, 1), QStringLiteral("Last"));
        QCOMPARE(tab.Grid1->TextMatrix(3, 2 + 3), QStringLiteral("13"));
        QCOMPARE(tab.Grid1->TextMatrix(4, 2 + 3), QStringLiteral("14"));
        tab.cmbShow->setCurrentIndex(2);  // Geography
        QCOMPARE(tab.Grid1->TextMatrix(3, 2 + 4), QStringLiteral("-3"));

        tab.optByStudent->setChecked(true);
        QCOMPARE(tab.Grid1->TextMatrix(0, 0), QStringLiteral("Subject"));
        QCOMPARE(tab.Grid1->Rows(), 2 * 6 + 1);
        tab.cmbShow->setCurrentIndex(1);
        QCOMPARE(tab.Grid1->TextMatrix(5, 0), QStringLiteral("Geography"));
        QCOMPARE(tab.Grid1->TextMatrix(6, 2 + 4), QStringLiteral("7"));
        QCOMPARE(tab.cmbReport->count(), 5);
    }

    void exportedScoresReadBackAsTheStudentsFileHoldsThem() {
        SampleClass sample;
        QVERIFY(SaveStudents());
        tabScores tab;
        for (bool only : {true, false}) {
            tab.chkOnlyScored->setChecked(only);
            const QString path = sample.File(only ? QStringLiteral("scored.csv") : QStringLiteral("all.csv"));
            {
                DialogAnswers answers;
                answers.File(DialogKind::SaveFile, path, QStringLiteral("Export scores"));
                tab.cmdExportScores->click();
            }
            QString error;
            const QList<QStringList> rows = ReadCsvWithPython(path, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(rows.value(0), (QStringList{"Student", "Subject", "Level", "Last", "High"}));
            // Against the students file as it lies on disk, read afresh.
            const std::vector<Student> inMemory = gStudents;
            QCOMPARE(LoadStudents().outcome, LoadOutcome::Loaded);
            int expected = 0;
            for (const Student& student : gStudents)
                for (size_t s = 0; s < student.Results.size(); ++s)
                    for (int level = 0; level < kLevelCount; ++level) {
                        const auto& result = student.Results[s];
                        const auto l = static_cast<size_t>(level);
                        if (only && result.LastScore[l] == 0 && result.HighScore[l] == 0) continue;
                        ++expected;
                        const QStringList want{Qs(student.Name), Qs(gSubjects[s].Name),
                                               Qs(LevelCaption(level)), QString::number(result.LastScore[l]),
                                               QString::number(result.HighScore[l])};
                        QVERIFY2(rows.contains(want), qPrintable(want.join(QLatin1Char('|'))));
                    }
            QCOMPARE(rows.size() - 1, expected);
            QCOMPARE(expected, only ? 4 * 3 + 1 : 4 * 6 * 13);
            gStudents = inMemory;
        }
        QVERIFY(tab.lblMessage->text().contains(QStringLiteral("all.csv")));
    }

    void anExportToAFolderThatCannotBeWrittenSaysSoAndLeavesNothing() {
        SampleClass sample;
        tabScores tab;
        const QString nowhere = sample.File(QStringLiteral("no such folder/scores.csv"));
        DialogAnswers answers;
        answers.StopOk(QStringLiteral("Lernova: Teacher")).StopOk(QStringLiteral("Lernova: Teacher"));
        QVERIFY(!tab.ExportScoresTo(nowhere));
        QVERIFY(!tab.SavePdfTo(sample.File(QStringLiteral("no such folder/report.pdf"))));
        QVERIFY(answers.Verify());
        QVERIFY(answers.Shown()[0].prompt.contains(QStringLiteral("scores.csv")));
        QVERIFY(QDir(sample.out.Path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void theHistoryIsCopiedWholeOrForADateRange() {
        SampleClass sample;
        const int64_t day = 86400;
        const int64_t first = DaysFromCivil(2026, 11, 2) * day + 10 * 3600;
        for (int d = 0; d < 10; ++d)
            QVERIFY(AppendHistory(HistoryFilePath(), Test("Dara", first + d * day, d)));
        QFile history(QString::fromStdString(HistoryFilePath()));
        QVERIFY(history.open(QIODevice::Append));
        history.write("cut,line\r\n");
        history.close();

        tabScores tab;
        QVERIFY(tab.ExportHistoryTo(sample.File(QStringLiteral("all.csv"))));
        QCOMPARE(ReadCsvWithPython(sample.File(QStringLiteral("all.csv"))).size(), 1 + 10);
        QVERIFY(tab.lblMessage->text().contains(QStringLiteral("1 damaged lines")));

        tab.optHistoryRange->setChecked(true);
        tab.dtFrom->setDate(QDate(2026, 11, 4));
        tab.dtTo->setDate(QDate(2026, 11, 6));
        QVERIFY(tab.ExportHistoryTo(sample.File(QStringLiteral("range.csv"))));
        const QList<QStringList> rows = ReadCsvWithPython(sample.File(QStringLiteral("range.csv")));
        QCOMPARE(rows.size(), 1 + 3);
        QCOMPARE(rows[1][0], QStringLiteral("2026-11-04T10:00:00+00:00"));
        QCOMPARE(rows[3][8], QStringLiteral("4"));
    }

    void reportsAsPdfHoldNamesSubjectsScoresAndPageNumbers() {
        SampleClass sample(30);
        for (int t = 0; t < 12; ++t)
            QVERIFY(AppendHistory(HistoryFilePath(), Test("Zoë Ångström", 1'790'000'000 + t * 3600, t - 2)));
        tabScores tab;
        tab.txtClass->setText(QStringLiteral("Class 4B"));
        const QString classPdf = sample.File(QStringLiteral("class.pdf"));
        QVERIFY(tab.SavePdfTo(classPdf));
        int pages = 0;
        const QString text = PdfText(classPdf, &pages);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QVERIFY(text.contains(QStringLiteral("Class 4B")));
        for (const QString& expected :
             {QStringLiteral("Zoë Ångström"), QStringLiteral("Ben \"Bear\" Li"), QStringLiteral("Student 30"),
              QStringLiteral("Arithmetic"), QStringLiteral("Geography"), QStringLiteral("Science"),
              QStringLiteral("Page 1 of %1").arg(pages), QStringLiteral("Page %1 of %1").arg(pages)})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // Student 30 at Arithmetic level 12: last 302, high 303.
        QVERIFY(text.contains(QStringLiteral("302")));
        QVERIFY(text.contains(QStringLiteral("303")));

        tab.cmbReport->setCurrentIndex(1);
        const QString studentPdf = sample.File(QStringLiteral("student.pdf"));
        QVERIFY(tab.SavePdfTo(studentPdf));
        const QString report = PdfText(studentPdf, &pages);
        QCOMPARE(pages, 1);
        QVERIFY(report.contains(QStringLiteral("Report for Zoë Ångström")));
        QVERIFY(report.contains(QStringLiteral("The last ten tests")));
        QVERIFY(!report.contains(QStringLiteral("Ben \"Bear\" Li")));
        // The newest ten of twelve tests: scores 9 down to 0; the two oldest (-2, -1) are left out.
        const QString listed = report.mid(report.indexOf(QStringLiteral("The last ten tests")));
        QCOMPARE(listed.count(QStringLiteral("completed")), 10);
        QVERIFY(!listed.contains(QStringLiteral(" -2 ")));
        QVERIFY(listed.contains(QStringLiteral("2026-09-21")));
    }
};

QTEST_MAIN(tst_tabScores)
#include "tst_tabScores.moc"
