// The test history as real tests in the main window write it, read back by Python's csv
// module; and a history that cannot be written, which never costs a score.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "store/folder_lock.h"
#include "store/identity.h"
#include "store/store.h"
#include "support/answer_clock.h"
#include "support/dialog_answers.h"
#include "support/python_csv.h"
#include "support/temp_data_folder.h"
#include "teacher/core/history.h"
#include "testing/core/random.h"
#include "testing/core/test_run.h"
#include "testing/frmMain.h"

using namespace lernova;

namespace {

// A main window past its start-up with the built-in tests and one student.
struct Ready {
    explicit Ready(const std::string& student) : form(program.Path()) {
        ResetAll();
        ResetTestRun();
        SeedRandom(11);
        form.Load();
        form.InitQuestions();
        gStudents = {Student{student, 0, FreshResults(), true}};
        gnCurrentStudent = 0;
        gsCurrentStudent = student;
        form.Frame1->show();
        form.fraStartTest->show();
    }
    void Choose(int subject, int level) {
        form.cmbSubject->SetListIndex(subject);
        form.optLevel.SetValue(level);
    }
    void AnswerArithmetic(const QString& text) {
        QTest::keyClicks(form.txtAnswer, text);
        QTest::keyClick(form.txtAnswer, Qt::Key_Return);
    }
    void AnswerChoice(int option) {
        form.optAnswer(option)->setChecked(true);
        QTest::keyClick(form.optAnswer(option), Qt::Key_Return);
    }
    QString HistoryPath() const { return QString::fromStdString(HistoryFilePath()); }

    TempDataFolder program;
    AnswerClock clock;
    frmMain form;
};

}  // namespace

class tst_history_written : public QObject {
    Q_OBJECT
private slots:
    void realTestsReadBackWithPython() {
        const std::string name = "Zoë \"Z\" O'Neil, Jr.";
        Ready ready(name);
        frmMain& form = ready.form;

        // Arithmetic level 1: always 2 + 3; right, wrong, right, then the time runs out.
        gsOperations[1] = "+";
        gnLow1[1][0] = gnHigh1[1][0] = 2;
        gnLow2[1][0] = gnHigh2[1][0] = 3;
        gbSwitch[1] = {false, false};
        gSubjectLevels[0].Duration = 40;
        ready.Choose(0, 1);
        form.cmdStartTest->click();
        ready.AnswerArithmetic(QStringLiteral("5"));
        ready.AnswerArithmetic(QStringLiteral("6"));
        ready.AnswerArithmetic(QStringLiteral("5"));
        gnSecondsLeft = 1;
        form.Timer1_Timer();
        form.Timer1_Timer();  // the pause before the next test

        // A multiple-choice subject with one question of commas, quotes and other letters.
        const int music = AddSubject("Música, \"Lieder\"");
        gSubjectLevels[static_cast<size_t>(music)].LastQuestion.fill(-1);
        gSubjectLevels[static_cast<size_t>(music)].LastQuestion[3] = 0;
        gSubjectQuestions[static_cast<size_t>(music)].Questions(3, 0) =
            Question{"Wer schrieb \"Erlkönig\", bitte?", "Schubert", "Bach", "Händel", "Grieg"};
        QVERIFY(SaveTests());  // as the test editor would, so that the students file may hold it
        QVERIFY(SaveStudents());
        form.PopulateSubjectCombo();
        ready.Choose(music, 3);
        form.cmdStartTest->click();
        QStringList chosen;  // as the options showed them
        chosen << form.optAnswer(gnAnswer)->text();
        ready.AnswerChoice(gnAnswer);
        chosen << form.optAnswer((gnAnswer + 1) % 4)->text();
        ready.AnswerChoice((gnAnswer + 1) % 4);
        QVERIFY(chosen[1] != QStringLiteral("Schubert"));
        gnSecondsLeft = 10;  // stopped after 20 of its 30 seconds
        form.cmdStop->click();

        QString error;
        const QList<QStringList> rows = ReadCsvWithPython(ready.HistoryPath(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rows.size(), 3);
        QStringList header;
        for (const std::string& column : HistoryColumns()) header << QString::fromStdString(column);
        QCOMPARE(rows[0], header);

        const QString computer = rows[1][1];
        QVERIFY(!computer.isEmpty());
        const QString student = QString::fromStdString(IdText(gStudents[0].Id));
        QCOMPARE(rows[1].mid(1), (QStringList{computer, QString::fromStdString(name), "Arithmetic", "1", "40",
                                              "2", "1", "1", "completed", "2+3=5 2+3=5! 2+3=5", student,
                                              QString::fromStdString(IdText(gSubjects[0].Id)), "40", ""}));
        QCOMPARE(
            rows[2].mid(1),
            (QStringList{computer, QString::fromStdString(name), QStringLiteral("Música, \"Lieder\""), "3",
                         "30", "1", "1", "0", "stopped",
                         QStringLiteral("3: Wer schrieb \"Erlkönig\", bitte? | 3!: Wer schrieb \"Erlkönig\", "
                                        "bitte?"),
                         student, QString::fromStdString(IdText(gSubjects[static_cast<size_t>(music)].Id)), "20",
                         QStringLiteral("Schubert | ") + chosen[1]}));
        // The date and time with the offset, close to now.
        for (int row : {1, 2}) {
            const auto when = ParseIsoTime(rows[row][0].toStdString());
            QVERIFY(when.has_value());
            QVERIFY(std::abs(when->time - QDateTime::currentSecsSinceEpoch()) < 600);
            QVERIFY(rows[row][0].contains(
                QRegularExpression(QStringLiteral("T\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"))));
        }
        QFile file(ready.HistoryPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(bytes.count("\r\n"), 3);
        QCOMPARE(bytes.count('\n'), 3);
    }

    void aHistoryThatCannotBeWrittenSaysWhyOnceAndKeepsTheScore() {
        Ready ready("Ann");
        QVERIFY(QDir().mkpath(ready.HistoryPath()));  // a folder in the file's place
        ready.Choose(0, 0);
        DialogAnswers answers;
        answers.StopOk(QStringLiteral("Lernova"));
        for (int test = 0; test < 2; ++test) {
            ready.form.cmdStartTest->click();
            ready.AnswerArithmetic(QStringLiteral("9999"));
            gnSecondsLeft = 5;
            ready.form.cmdStop->click();
            QCOMPARE(gStudents[0].Results[0].LastScore[0], -1);
        }
        QVERIFY(answers.Verify());
        QCOMPARE(answers.Shown().size(), size_t{1});
        QVERIFY(answers.Shown()[0].prompt.contains(QStringLiteral("Lernova_History.csv")));
        QVERIFY(answers.Shown()[0].prompt.contains(QStringLiteral("students file")));
    }

    // Neither file can be written (here the data lock cannot be had): the cause is named
    // once, and no message says the score was kept.
    void aScoreThatCouldNotBeSavedIsNeverSaidToBeKept() {
        Ready ready("Ann");
        ready.Choose(0, 0);
        ready.form.cmdStartTest->click();
        const QString lock = QString::fromStdString(gsDataPath) + QStringLiteral("Lernova_Data.lock");
        QFile::remove(lock);  // a free lock, made at the first save
        QVERIFY(QDir().mkpath(lock + QStringLiteral("/kept")));
        QFile::remove(QString::fromStdString(gsStudentsFile));
        const LockWait times = DataLock::Times();
        LockWait shortWait;
        shortWait.wait = std::chrono::milliseconds(200);
        DataLock::SetTimes(shortWait);
        DialogAnswers answers;
        answers.StopOk(QStringLiteral("Lernova"));
        gnSecondsLeft = 5;
        ready.form.cmdStop->click();
        DataLock::SetTimes(times);
        QVERIFY(answers.Verify());
        QCOMPARE(answers.Shown().size(), size_t{1});
        QVERIFY2(!answers.Shown()[0].prompt.contains(QStringLiteral("kept")),
                 qPrintable(answers.Shown()[0].prompt));
        QVERIFY(!QFile::exists(QString::fromStdString(gsStudentsFile)));
    }
};

QTEST_MAIN(tst_history_written)
#include "tst_history_written.moc"
