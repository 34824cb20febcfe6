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
#include <QTableWidget>
#include <QTest>
#include <map>

#include "store/store.h"
#include "support/dialog_answers.h"
#include "support/modal_watcher.h"
#include "support/python_csv.h"
#include "support/temp_data_folder.h"
#include "teacher/core/history.h"
#include "teacher/core/settings.h"
#include "teacher/frmQuestionPreview.h"
#include "teacher/tabProgress.h"
#include "teacher/tabScores.h"
#include "toolkit/controls.h"
#include "toolkit/flexgrid.h"

using namespace lernova;

namespace {

// The built-in subjects and a class whose scores name their place: student i scores
// 10 * i + level at Arithmetic (last) and one more (high); a few other scores, some negative.
struct SampleClass {
    // Takes the number of students; the tests that edit gStudents[1] or look for Ben need at least
    // two. The folders declared below are members, so they already exist when this body runs and
    // data.PathStd() can be passed on.
    explicit SampleClass(int students = 4) {
        ResetAll();
        SetDataPaths(data.PathStd());
        BuildDefaultTests();
        // A letter outside ASCII, double quotes and a comma: the characters that show whether a
        // CSV field is quoted and encoded properly on the way out and back.
        const char* names[] = {"Zoë Ångström", "Ben \"Bear\" Li", "Cy, Jr.", "Dara"};
        for (int i = 0; i < students; ++i) {
            const int s = AddStudent();
            gStudents[static_cast<size_t>(s)].Name = i < 4 ? names[i] : "Student " + std::to_string(i + 1);
        }
        // Levels 0, 3 and 12 take in both ends of the range, 0 being shown as K. Student 1 at
        // level 3 gets last 10 * 1 + 3 = 13 and high 14; student 29 at level 12 gets 302 and 303.
        for (size_t i = 0; i < gStudents.size(); ++i) {
            for (int level : {0, 3, 12}) {
                gStudents[i].Results[0].LastScore[static_cast<size_t>(level)] =
                    static_cast<int16_t>(10 * i + level);
                gStudents[i].Results[0].HighScore[static_cast<size_t>(level)] =
                    static_cast<int16_t>(10 * i + level + 1);
            }
        }
        // A negative last score beside a positive high one, in a second subject, so that a
        // mixed-up subject, column or sign shows in the grid and the exports.
        gStudents[1].Results[2].LastScore[4] = -3;  // Geography 4
        gStudents[1].Results[2].HighScore[4] = 7;
        gnCurrentStudent = 0;
        gnCurrentSubject = 0;
    }
    // Exports go to a folder apart from the data folder, so a test can list it and expect it to be
    // empty after an export that failed.
    QString File(const QString& name) const { return out.FilePath(name); }

    TempDataFolder data;
    TempDataFolder out;
};

// The final "-" makes pdftotext write to standard output, and -layout keeps the columns side by
// side. If the tool cannot run, the text is empty and the caller's comparison fails. The page
// count is fetched only when a pointer is given.
QString PdfText(const QString& path, int* pages = nullptr) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished(30000);
    if (pages) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        info.waitForFinished(30000);
        const QString shown = QString::fromUtf8(info.readAllStandardOutput());
        // pdfinfo prints a line such as "Pages:   4"; without one the count is 0, which fails the
        // callers' checks on the number of pages.
        const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(shown);
        *pages = match.hasMatch() ? match.captured(1).toInt() : 0;
    }
    return QString::fromUtf8(text.readAllStandardOutput());
}

// One finished test with every answer right, so right and score are equal; a caller that wants
// wrong answers changes the record afterwards. The default level 3 is one that SampleClass has
// scores for.
HistoryRecord Test(const std::string& student, int64_t time, int score, int level = 3) {
    HistoryRecord r;
    r.time = time;
    r.computer = "lab";
    r.student = student;
    r.subject = "Arithmetic";
    r.level = level;
    r.seconds = 30;
    r.right = score;
    r.score = score;
    return r;
}

constexpr int64_t kDay = 86400;
// A Thursday: "this week" is 2026-12-14 to 2026-12-20, the week before 2026-12-07 to 2026-12-13.
const int64_t kToday = DaysFromCivil(2026, 12, 17);

// At(kToday - 1) is 10:00 UTC on 2026-12-16. The middle of the day keeps a test well away from the
// midnight where one day or week becomes the next.
int64_t At(int64_t day, int hour = 10) {
    return day * kDay + hour * 3600;
}

// This week Zoë scores 4 and 5 at Arithmetic 3 (1 the week before), and Dara 0 at level 5
// (8 right, 8 wrong), a level the students file holds no score for.
void AddWeekOfTests() {
    // Nine days before the Thursday is 2026-12-08, inside the week before; the tests 2 and 1 days
    // before are on the 15th and 16th, inside this week. The function has to return void, because
    // QVERIFY leaves it with a plain return when it fails.
    QVERIFY(AppendHistory(HistoryFilePath(), Test("Zoë Ångström", At(kToday - 9), 1)));
    QVERIFY(AppendHistory(HistoryFilePath(), Test("Zoë Ångström", At(kToday - 2), 4)));
    QVERIFY(AppendHistory(HistoryFilePath(), Test("Zoë Ångström", At(kToday - 1), 5)));
    // Test() sets right to the score, here 0, so both counts are put in by hand: a test that was
    // really taken and came out at 0, unlike a level nobody tried.
    HistoryRecord zero = Test("Dara", At(kToday - 2), 0, 5);
    zero.right = 8;
    zero.wrong = 8;
    QVERIFY(AppendHistory(HistoryFilePath(), zero));
}

// The lines of one page of a PDF, as pdftotext lays them out.
QStringList PageLines(const QString& path, int page) {
    // Equal values for -f and -l pick out a single page. A page that does not exist gives an empty
    // list.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                             QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    text.waitForFinished(30000);
    QStringList lines;
    // pdftotext ends a page with a form feed, which would otherwise count as one more line after
    // the page number. Leading spaces are kept, since callers tell a row with a name from one
    // without by them.
    for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('\f'))) lines << line;
    return lines;
}

// Runs of spaces become one, while the line breaks stay, so a search for "\n12 0 302 303\n"
// matches a whole row and not a part of a longer one. The first line has no break before it and
// the last none after it.
QString Simplified(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines) out << line.simplified();
    return out.join(QLatin1Char('\n'));
}

}  // namespace

// Each test begins with its own SampleClass, before it makes a tab: the students, the current
// choice and the data paths are global, and the sample resets them. What a test leaves in the
// teacher's settings it clears itself at its end.
class tst_tabScores : public QObject {
    Q_OBJECT
private slots:
    void theGridShowsTheScoresBySubjectAndByStudent() {
        SampleClass sample;
        tabScores tab;
        // Two rows for each of the 4 students, Last above High, and a title row. Student i is at
        // rows 1 + 2 * i and 2 + 2 * i, so row 3 is Ben's Last; level n is in column 2 + n, after
        // the name and the kind of score.
        QCOMPARE(tab.Grid1->Rows(), 2 * 4 + 1);
        QCOMPARE(tab.Grid1->TextMatrix(0, 0), QStringLiteral("Student"));
        QCOMPARE(tab.Grid1->TextMatrix(3, 0), QStringLiteral("Ben \"Bear\" Li"));
        QCOMPARE(tab.Grid1->TextMatrix(3, 1), QStringLiteral("Last"));
        QCOMPARE(tab.Grid1->TextMatrix(3, 2 + 3), QStringLiteral("13"));
        QCOMPARE(tab.Grid1->TextMatrix(4, 2 + 3), QStringLiteral("14"));
        tab.cmbShow->setCurrentIndex(2);  // Geography
        QCOMPARE(tab.Grid1->TextMatrix(3, 2 + 4), QStringLiteral("-3"));

        // The two choices change places: the rows are now the 6 subjects and cmbShow lists the
        // students. Index 1 is Ben, and Geography, subject 2, is at rows 5 and 6.
        tab.optByStudent->setChecked(true);
        QCOMPARE(tab.Grid1->TextMatrix(0, 0), QStringLiteral("Subject"));
        QCOMPARE(tab.Grid1->Rows(), 2 * 6 + 1);
        tab.cmbShow->setCurrentIndex(1);
        QCOMPARE(tab.Grid1->TextMatrix(5, 0), QStringLiteral("Geography"));
        QCOMPARE(tab.Grid1->TextMatrix(6, 2 + 4), QStringLiteral("7"));
        // One report for the class and one for each of the 4 students.
        QCOMPARE(tab.cmbReport->count(), 5);
    }

    // One row per student, subject and level with the week's tests; a 0 scored is a score, a
    // level never tested has empty cells, and every student stays in the file. Python's csv
    // module and LibreOffice Calc read it back, Calc with numbers and dates it can sort by.
    void theGradebookHasTheWeeksTestsForEveryStudent() {
        SampleClass sample;
        AddWeekOfTests();
        tabScores tab;
        // Pins the current day, so that "This week" means the week AddWeekOfTests filled, whenever
        // the test is run.
        tab.SetToday(kToday);
        QCOMPARE(tab.cmbPeriod->currentText(), QStringLiteral("This week"));
        QVERIFY(tab.chkOnlyScored->isChecked());
        const QString path = sample.File(QStringLiteral("gradebook.csv"));
        {
            DialogAnswers answers;
            // The answer has to be in place before the click, which opens the save dialog and does
            // not return until the export is over.
            answers.File(DialogKind::SaveFile, path, QStringLiteral("Export scores"));
            tab.cmdExportScores->click();
        }
        QString error;
        const QList<QStringList> rows = ReadCsvWithPython(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rows.value(0), (QStringList{"Student", "Subject", "Level", "From", "To", "Tests", "Last", "Best",
                                             "Average", "Last test", "High"}));
        const QStringList week{"2026-12-14", "2026-12-20"};
        // Zoë's tests of 4 and 5 give the average 4.5, and her last is the newer one. High is the
        // stored high score, 3 + 1 = 4, and is not raised by the 5 in the history. A subject
        // without any score keeps one row with an empty level.
        const QList<QStringList> expected = {
            QStringList{"Zoë Ångström", "Arithmetic", "3"} + week + QStringList{"2", "5", "5", "4.5", "2026-12-16", "4"},
            QStringList{"Zoë Ångström", "Arithmetic", "K"} + week + QStringList{"0", "", "", "", "", "1"},
            QStringList{"Dara", "Arithmetic", "5"} + week + QStringList{"1", "0", "0", "0", "2026-12-15", "0"},
            QStringList{"Cy, Jr.", "Spelling", ""} + week + QStringList{"0", "", "", "", "", ""},
            QStringList{"Ben \"Bear\" Li", "Geography", "4"} + week + QStringList{"0", "", "", "", "", "7"},
        };
        // Looks for the rows anywhere in the file, so their order is not fixed by this test.
        for (const QStringList& want : expected) QVERIFY2(rows.contains(want), qPrintable(want.join(QLatin1Char('|'))));
        // Three Arithmetic levels a student and a row for each other subject; Dara's level 5 besides.
        QCOMPARE(rows.size() - 1, 4 * (3 + 5) + 1);

        // Each cell comes back as its type and its value, which shows whether Calc took
        // "2026-12-14" for a date or for mere text.
        const QList<QStringList> calc = ReadCsvWithCalc(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(calc.size(), rows.size());
        // A row's place in Python's reading serves as its place in Calc's, which is why the sizes
        // are compared first. The loop above has made sure that indexOf finds the row.
        const int zoe = static_cast<int>(rows.indexOf(expected[0]));
        QCOMPARE(calc[zoe], (QStringList{"string:Zoë Ångström", "string:Arithmetic", "float:3", "date:2026-12-14",
                                         "date:2026-12-20", "float:2", "float:5", "float:5", "float:4.5",
                                         "date:2026-12-16", "float:4"}));
        const int dara = static_cast<int>(rows.indexOf(expected[2]));
        // Columns 5 to 7 are Tests, Last and Best: the 0 scored must arrive as a number.
        QCOMPARE(calc[dara].mid(5, 3), (QStringList{"float:1", "float:0", "float:0"}));
        // Zoë's level K, with no test this week: the count is a number 0, while Last, Best,
        // Average and Last test have neither type nor value, so a spreadsheet's average passes
        // over them.
        const int never = static_cast<int>(rows.indexOf(expected[1]));
        QCOMPARE(calc[never].mid(5, 5), (QStringList{"float:0", ":", ":", ":", ":"}));

        // Every level when asked, and no row without one.
        tab.chkOnlyScored->setChecked(false);
        QVERIFY(tab.ExportScoresTo(path));
        // 4 students, 6 subjects and 13 levels (K and 1 to 12) make 312 rows. The file of the
        // first export is replaced, not added to.
        QCOMPARE(ReadCsvWithPython(path).size() - 1, 4 * 6 * 13);
        QVERIFY(tab.lblMessage->text().contains(QStringLiteral("gradebook.csv")));
    }

    // Names from a file, after a preview with the refused rows; stored at once. The class goes
    // out with its levels and extra time, as Python's csv module reads it.
    void theClassListComesInAfterAPreviewAndGoesOut() {
        SampleClass sample;
        const QString path = sample.File(QStringLiteral("class.csv"));
        QFile in(path);
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write("Student;Level\r\nEve;3\r\nDara;1\r\nFinn\r\nGus;14\r\n");
        // Closing writes out what the file object still buffers; the import below opens the file
        // by its path.
        in.close();
        tabScores tab;
        QStringList reasons;
        QString summary, button;
        size_t studentsBefore = 0;
        // ImportStudentsFrom waits inside the preview until it is closed, so the watcher is set up
        // beforehand and works the dialog from within. What it shows is copied out here and
        // compared once the import has returned. A window of another kind is closed, to keep the
        // test from hanging.
        ModalWatcher watcher([&](QWidget* window) {
            auto* preview = qobject_cast<frmQuestionPreview*>(window);
            if (preview == nullptr) {
                window->close();
                return;
            }
            summary = preview->lblSummary->text();
            button = preview->cmdImport->text();
            for (int row = 0; row < preview->grdBad->rowCount(); ++row)
                reasons << preview->grdBad->item(row, 0)->text() + QStringLiteral(": ") +
                               preview->grdBad->item(row, 1)->text();
            studentsBefore = gStudents.size();  // nothing changed yet
            preview->cmdImport->click();
        });
        QVERIFY(tab.ImportStudentsFrom(path));
        QVERIFY(watcher.Verify());
        QCOMPARE(summary, QStringLiteral("2 students can be imported; 2 rows cannot. They are added at the end "
                                         "of the class of 4."));
        QCOMPARE(button, QStringLiteral("Add 2 Students"));
        QCOMPARE(studentsBefore, size_t{4});
        QCOMPARE(reasons, (QStringList{QStringLiteral("3: \"Dara\" is already in the class."),
                                       QStringLiteral("5: There is no level \"14\": the levels are K (or 0) and 1 to 12.")}));
        // The list of reports has followed the import: the class and now 6 students.
        QCOMPARE(tab.cmbReport->count(), 1 + 6);
        // On disk, read afresh.
        QCOMPARE(LoadStudents().outcome, LoadOutcome::Loaded);
        QCOMPARE(gStudents.size(), size_t{6});
        QCOMPARE(gStudents[4].Name, std::string("Eve"));
        QCOMPARE(gStudents[4].Level, 3);
        QCOMPARE(gStudents[5].Name, std::string("Finn"));

        // Extra time is kept in the teacher's settings under the student's Id, not in the
        // student's record, so the export has to bring the two together. Only Eve gets some; the
        // others' cells stay empty.
        UpdateTeacherSettings([](TeacherSettings& settings) { settings.SetExtraTime(gStudents[4].Id, "Eve", ExtraTime::Seconds(20), gStudents); });
        const QString out = sample.File(QStringLiteral("out.csv"));
        QVERIFY(tab.ExportClassTo(out));
        QString error;
        const QList<QStringList> rows = ReadCsvWithPython(out, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rows.size(), 1 + 6);
        QCOMPARE(rows[0], (QStringList{"Name", "Level", "Extra time", "Reads aloud"}));
        QCOMPARE(rows[2], (QStringList{"Ben \"Bear\" Li", "K", "", ""}));
        QCOMPARE(rows[5], (QStringList{"Eve", "3", "20 secs", ""}));
        // The settings outlive this test's objects, and Eve's extra time must not reach the next
        // test.
        ResetTeacherSettings();
    }

    // The class's name and the term's start, as typed, are in the settings file for next time.
    void theClassNameAndTheTermStartAreKept() {
        SampleClass sample;
        {
            // Both tabs are gone at the end of this block, before the settings file is read.
            tabScores tab;
            tab.txtClass->setText(QStringLiteral("Class 4B"));
            // setText does not emit editingFinished as leaving the field would, so the signal is
            // sent by hand.
            emit tab.txtClass->editingFinished();
            tabProgress progress;
            progress.dtTermStart->setDate(QDate(2026, 9, 7));
        }
        QFile file(QString::fromStdString(SettingsFilePath()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The line breaks on both sides make sure that the name and the value are the whole line.
        QVERIFY(text.contains("\nclass-name Class 4B\n"));
        QVERIFY(text.contains("\nterm-start 2026-09-07\n"));

        // Forgets the settings in memory and leaves the file alone, so what the new tabs show can
        // only have come from the disk.
        ResetTeacherSettings();
        QCOMPARE(LoadTeacherSettings().outcome, LoadOutcome::Loaded);
        tabScores tab;
        tab.SetToday(kToday);
        QCOMPARE(tab.txtClass->text(), QStringLiteral("Class 4B"));
        tabProgress progress;
        QCOMPARE(progress.dtTermStart->date(), QDate(2026, 9, 7));
        // The entries of cmbPeriod are in the order of ReportPeriodKind, so the enum's value
        // serves as the index.
        tab.cmbPeriod->setCurrentIndex(static_cast<int>(ReportPeriodKind::ThisTerm));
        const QString pdf = sample.File(QStringLiteral("term.pdf"));
        QVERIFY(tab.SavePdfTo(pdf));
        // The term runs from the stored start up to today, the day given to SetToday, and not to
        // some later end.
        QVERIFY(Simplified(PageLines(pdf, 1)).contains(QStringLiteral("Period: this term, 2026-09-07 to 2026-12-17.")));
        ResetTeacherSettings();
    }

    void anExportToAFolderThatCannotBeWrittenSaysSoAndLeavesNothing() {
        SampleClass sample;
        tabScores tab;
        const QString nowhere = sample.File(QStringLiteral("no such folder/scores.csv"));
        DialogAnswers answers;
        // One stop box is expected for each of the two exports that fail, in the order of the
        // calls below.
        answers.StopOk(QStringLiteral("Lernova: Teacher")).StopOk(QStringLiteral("Lernova: Teacher"));
        QVERIFY(!tab.ExportScoresTo(nowhere));
        QVERIFY(!tab.SavePdfTo(sample.File(QStringLiteral("no such folder/report.pdf"))));
        QVERIFY(answers.Verify());
        QVERIFY(answers.Shown()[0].prompt.contains(QStringLiteral("scores.csv")));
        // Files and folders are both listed: no half-written export may remain, and the folder
        // that was missing must not have been created either.
        QVERIFY(QDir(sample.out.Path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void theHistoryIsCopiedWholeOrForADateRange() {
        SampleClass sample;
        const int64_t day = 86400;
        // 10:00 UTC on 2 November 2026. The ten tests fall on the 2nd to the 11th, and day d
        // scores d, so a score tells which day a row belongs to.
        const int64_t first = DaysFromCivil(2026, 11, 2) * day + 10 * 3600;
        for (int d = 0; d < 10; ++d)
            QVERIFY(AppendHistory(HistoryFilePath(), Test("Dara", first + d * day, d)));
        QFile history(QString::fromStdString(HistoryFilePath()));
        QVERIFY(history.open(QIODevice::Append));
        // A line that is no record. The export must leave it out and still copy the 10 good ones,
        // and the message counts it.
        history.write("cut,line\r\n");
        history.close();

        tabScores tab;
        QVERIFY(tab.ExportHistoryTo(sample.File(QStringLiteral("all.csv"))));
        QCOMPARE(ReadCsvWithPython(sample.File(QStringLiteral("all.csv"))).size(), 1 + 10);
        QVERIFY(tab.lblMessage->text().contains(QStringLiteral("1 damaged lines")));

        // Both ends of the range belong to it: the 4th, 5th and 6th make three rows. The last is
        // the 6th, where d is 4.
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
        // With 30 students the class report cannot fit on one page, so the page numbers have
        // something to count.
        SampleClass sample(30);
        // Twelve tests an hour apart, scoring -2 to 9 from the oldest to the newest. The first is
        // on 2026-09-21.
        for (int t = 0; t < 12; ++t)
            QVERIFY(AppendHistory(HistoryFilePath(), Test("Zoë Ångström", 1'790'000'000 + t * 3600, t - 2)));
        tabScores tab;
        tab.txtClass->setText(QStringLiteral("Class 4B"));
        tab.cmbPeriod->setCurrentIndex(static_cast<int>(ReportPeriodKind::All));
        const QString classPdf = sample.File(QStringLiteral("class.pdf"));
        QVERIFY(tab.SavePdfTo(classPdf));
        int pages = 0;
        const QString text = PdfText(classPdf, &pages);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QVERIFY(text.contains(QStringLiteral("Class 4B")));
        // The single arg(pages) fills both places in "Page %1 of %1", which gives the footer of
        // the last page.
        for (const QString& expected :
             {QStringLiteral("Zoë Ångström"), QStringLiteral("Ben \"Bear\" Li"), QStringLiteral("Student 30"),
              QStringLiteral("Arithmetic"), QStringLiteral("Geography"), QStringLiteral("Page 1 of %1").arg(pages),
              QStringLiteral("Page %1 of %1").arg(pages)})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // Student 30 at Arithmetic level 12: last 302, high 303.
        QVERIFY(Simplified(text.split(QLatin1Char('\n'))).contains(QStringLiteral("\n12 0 302 303\n")));

        // Entry 0 is the class and entry i + 1 is student i, so this is Zoë's report. It may name
        // no other student.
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
        // The spaces matter: a bare "-2" is also part of a date such as 2026-09-21.
        QVERIFY(!listed.contains(QStringLiteral(" -2 ")));
        QVERIFY(listed.contains(QStringLiteral("2026-09-21")));
    }

    // 41 students with three or four levels each: every page after the summary begins with a
    // subject's heading and the column titles, and no student's rows are split.
    void aStudentsRowsStayTogetherUnderHeadingsOnEveryPage() {
        SampleClass sample(41);
        gStudents[4].Name = "Ada Whitfield";  // "fi", a ligature in most fonts
        // Every third student gets a fourth level that has a high score and no last one. Groups of
        // different heights make the page breaks fall at different points within them.
        for (size_t i = 0; i < gStudents.size(); i += 3) gStudents[i].Results[0].HighScore[5] = 9;
        tabScores tab;
        tab.cmbPeriod->setCurrentIndex(static_cast<int>(ReportPeriodKind::All));
        const QString pdf = sample.File(QStringLiteral("class.pdf"));
        QVERIFY(tab.SavePdfTo(pdf));
        int pages = 0;
        const QString all = PdfText(pdf, &pages);
        QVERIFY2(all.contains(QStringLiteral("Ada Whitfield")), "the name cannot be searched for");
        QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));

        // Page 1 holds only the summary; a student without a test is listed there too, with 0
        // tests in 0 subjects.
        const QStringList summary = PageLines(pdf, 1);
        QVERIFY(Simplified(summary).contains(QStringLiteral("\nSummary\nStudent Tests Subjects Average Change Last test\n")));
        QVERIFY(Simplified(summary).contains(QStringLiteral("\nStudent 41 0 0\n")));
        QVERIFY(!Simplified(summary).contains(QStringLiteral("\nArithmetic")));

        // Filled over all the pages, so that a student who turns up in a second group is noticed.
        std::map<QString, int> rowsOf;  // the rows each student's group showed
        for (int page = 2; page <= pages; ++page) {
            const QStringList lines = PageLines(pdf, page);
            const QString where = QStringLiteral("page %1").arg(page);
            // The checks below read lines[1] to lines[3], so a shorter page has to stop the test
            // here.
            QVERIFY2(lines.size() >= 4, qPrintable(where));
            // lines[0]: the page's heading; then the table's heading and its column titles.
            QVERIFY2(lines[1].simplified() == QStringLiteral("Arithmetic") ||
                         lines[1].simplified() == QStringLiteral("Arithmetic (continued)") ||
                         lines[1].simplified() == QStringLiteral("Geography"),
                     qPrintable(where + QStringLiteral(": ") + lines[1]));
            QCOMPARE(lines[2].simplified(), QStringLiteral("Student Level Tests Best Average Change Last High"));
            // Only the first row of a group has the name; the others begin with spaces. An
            // indented row at the top of a page would belong to a student on the page before.
            QVERIFY2(!lines[3].startsWith(QLatin1Char(' ')), qPrintable(where + QStringLiteral(" begins with a nameless row")));
            QString student;
            for (int l = 3; l < lines.size() - 1; ++l) {  // the last line: the page number
                const QString line = lines[l].simplified();
                // The Arithmetic table ends here. Ben has a row under Geography as well, which
                // would look like a second group of his.
                if (line == QStringLiteral("Geography")) break;
                if (!lines[l].startsWith(QLatin1Char(' '))) {
                    student.clear();
                    // The name has to be followed by a space, so that a name which is only the
                    // beginning of another does not match that one's row.
                    for (const Student& s : gStudents)
                        if (line.startsWith(Qs(s.Name) + QLatin1Char(' '))) student = Qs(s.Name);
                    QVERIFY2(!student.isEmpty(), qPrintable(line));
                    QVERIFY2(rowsOf.count(student) == 0, qPrintable(student + QStringLiteral(" again on ") + where));
                }
                // Counts the row with the name and the indented rows after it, which belong to the
                // student found last.
                ++rowsOf[student];
            }
        }
        QCOMPARE(static_cast<int>(rowsOf.size()), 41);
        // Students 0, 3, 6 and so on have levels K, 3, 5 and 12, which is 4 rows; the others have
        // 3. A row lost at a page break would show here.
        for (size_t i = 0; i < gStudents.size(); ++i)
            QCOMPARE(rowsOf[Qs(gStudents[i].Name)], i % 3 == 0 ? 4 : 3);
    }

    // A week's report: the summary first, then per student the week's tests, best, average and
    // the change against the week before; levels without a score are left out unless asked for.
    void aWeeksReportShowsItsTestsAndTheChange() {
        // Ten students are few enough for both tables to share the page after the summary.
        SampleClass sample(10);
        AddWeekOfTests();
        tabScores tab;
        tab.SetToday(kToday);
        const QString pdf = sample.File(QStringLiteral("week.pdf"));
        QVERIFY(tab.SavePdfTo(pdf));
        int pages = 0;
        const QString text = Simplified(PdfText(pdf, &pages).split(QLatin1Char('\n')));
        QCOMPARE(pages, 2);  // the summary; Arithmetic and Geography
        const QString first = Simplified(PageLines(pdf, 1));
        // The sentence is wrapped on the page where the width demands it, so the line breaks are
        // turned into spaces first. That is done on a copy, as replace changes the string it is
        // called on.
        QVERIFY(QString(first).replace(QLatin1Char('\n'), QLatin1Char(' ')).contains(QStringLiteral(
            "Period: this week, 2026-12-14 to 2026-12-20. Change: the average against the 7 days before "
            "(2026-12-07 to 2026-12-13).")));
        // 2 tests in 1 subject with the average (4 + 5) / 2 = 4.5; the week before had a single 1,
        // so the change is +3.5.
        QVERIFY(first.contains(QStringLiteral("\nZoë Ångström 2 1 4.5 +3.5 2026-12-16\n")));
        // Dara took no test the week before, so there is nothing to compare with and the change
        // stays empty instead of showing 0.
        QVERIFY(first.contains(QStringLiteral("\nDara 1 1 0 2026-12-15\n")));
        // Zoë at level 3: 2 tests, best 5, average 4.5, +3.5 against 1; last 3 and high 4 kept.
        QVERIFY(text.contains(QStringLiteral("\n3 2 5 4.5 +3.5 3 4\n")));
        // Level 5, 1 test, then best, average, last and high, all 0. The empty change leaves one
        // number fewer than in Zoë's row.
        QVERIFY(text.contains(QStringLiteral("\n5 1 0 0 0 0\n")));  // Dara's 0, a score
        QVERIFY(text.contains(QStringLiteral("No score yet in Spelling, History, Music and Science.")));

        tab.chkOnlyScored->setChecked(false);
        QVERIFY(tab.SavePdfTo(pdf));
        int everyLevel = 0;
        const QString full = PdfText(pdf, &everyLevel);
        // Now 10 students, 6 subjects and 13 levels make 780 rows, where the shorter report had
        // 32, so many more pages are needed.
        QVERIFY2(everyLevel > 3 * pages, qPrintable(QString::number(everyLevel)));
        QVERIFY(full.contains(QStringLiteral("Spelling")));
    }
};

// Supplies main() with the application object that widgets need. The include after it brings in
// what moc generates, which a Q_OBJECT class declared in a .cpp file requires.
QTEST_MAIN(tst_tabScores)
#include "tst_tabScores.moc"
