// The main window under a student's hands: the arrow keys choose an answer, every test starts
// on the option Enter would judge, Tab and clicks on the shown numbers keep the focus on the
// answer, keys held or pressed twice cost no answer, no level and no test, long names fit
// their line, and Start Test waits for something to ask.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

#include "store/data_files.h"
#include "store/store.h"
#include "support/answer_clock.h"
#include "support/dialog_answers.h"
#include "support/temp_data_folder.h"
#include "testing/core/random.h"
#include "testing/core/test_run.h"
#include "testing/frmMain.h"
#include "toolkit/twips.h"

using namespace lernova;

namespace {

constexpr int kGeography = 2;

// A main window past its start-up and shown: the built-in tests, one student "Ann".
struct Shown {
    explicit Shown(AnswerClock::Pace pace = AnswerClock::ChildsPace) : clock(pace), form(program.Path()) {
        ResetAll();
        ResetTestRun();
        SeedRandom(11);
        form.Load();
        form.InitQuestions();
        gStudents = {Student{"Ann", 0, FreshResults(), true}};
        gnCurrentStudent = 0;
        gsCurrentStudent = "Ann";
        form.lblStudent->setText(QStringLiteral("Ann"));
        form.cmbSubject->SetListIndex(0);
        form.optLevel.SetValue(0);
        form.mbActivated = true;  // showing it must not run the start-up again
        form.Frame1->show();
        form.fraStartTest->show();
        form.show();
        form.activateWindow();
    }
    void Choose(int subject, int level) {
        form.cmbSubject->SetListIndex(subject);
        form.optLevel.SetValue(level);
    }
    // Arithmetic level 1, which always asks "2 + 3 = [ ]".
    void OnlyTwoPlusThree() {
        gsOperations[1] = "+";
        gnLow1[1][0] = gnHigh1[1][0] = 2;
        gnLow2[1][0] = gnHigh2[1][0] = 3;
        gbSwitch[1] = {false, false};
        Choose(0, 1);
    }
    uint32_t TextColour(int option) const {
        return ToVbColour(form.optAnswer(option)->palette().color(QPalette::WindowText));
    }
    int Answered() const { return form.lblScoreRight->text().toInt() + form.lblScoreWrong->text().toInt(); }
    // What the keyboard sends while a key is held down: the same press again and again.
    static void Repeat(Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    // The same as X sends it: a release and a press at one moment, not marked as a repeat.
    static void RepeatAsReleaseAndPress(Qt::Key key, unsigned long at) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        release.setTimestamp(at);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        press.setTimestamp(at);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    // Ann as the students file holds her.
    static Student OnDisk() {
        QFile file(QString::fromStdString(gsStudentsFile));
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = file.readAll();
        const auto read = ReadStudentsFile(
            std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), gnSubjectCount);
        return read.content ? read.content->students.at(0) : Student{};
    }

    AnswerClock clock;
    TempDataFolder program;
    DialogAnswers answers;
    frmMain form;
};

}  // namespace

class tst_frmMain_use : public QObject {
    Q_OBJECT
private slots:
    // Enter judges the option the arrow keys moved to, question after question.
    void arrowKeysChooseTheAnswerEnterJudges() {
        Shown shown;
        frmMain& form = shown.form;
        QVERIFY(QTest::qWaitForWindowActive(&form));
        shown.Choose(kGeography, 1);
        form.cmdStartTest->click();
        int chosen = 0;
        for (int question = 0; question < 12; ++question) {
            const int presses = question % 4;
            for (int i = 0; i < presses; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            chosen = (chosen + presses) % 4;
            QCOMPARE(form.optAnswer.Selected(), chosen);
            QCOMPARE(QApplication::focusWidget(), form.optAnswer(chosen));
            QCOMPARE(shown.TextColour(chosen), kGreen);
            const bool right = gnAnswer == chosen;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(form.lblRightWrong->text(), right ? QStringLiteral("Right.") : QStringLiteral("Wrong."));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(form.optAnswer.Selected(), (chosen + 3) % 4);
    }

    // Whatever the last test left chosen, the next starts on option 0, focused and green.
    void eachTestStartsOnTheFirstOption() {
        Shown shown;
        frmMain& form = shown.form;
        QVERIFY(QTest::qWaitForWindowActive(&form));
        shown.Choose(kGeography, 1);
        form.cmdStartTest->click();
        QTest::mouseClick(form.optAnswer(2), Qt::LeftButton, {}, QPoint(8, form.optAnswer(2)->height() / 2));
        QCOMPARE(shown.TextColour(2), kGreen);
        form.cmdStop->click();
        shown.Choose(3, 1);  // another subject
        form.cmdStartTest->click();
        QCOMPARE(form.optAnswer.Selected(), 0);
        QCOMPARE(QApplication::focusWidget(), form.optAnswer(0));
        for (int j = 0; j < 4; ++j) QCOMPARE(shown.TextColour(j), j == 0 ? kGreen : kWhite);
        const bool right = gnAnswer == 0;
        QTest::keyClick(form.optAnswer(0), Qt::Key_Return);
        QCOMPARE(form.lblRightWrong->text(), right ? QStringLiteral("Right.") : QStringLiteral("Wrong."));
    }

    void tabStaysOnTheAnswer_data() {
        QTest::addColumn<int>("subject");
        QTest::addColumn<int>("level");  // Arithmetic K keeps the blank in the answer, 1 moves it
        QTest::addColumn<int>("key");
        QTest::newRow("Arithmetic K, Tab") << 0 << 0 << int(Qt::Key_Tab);
        QTest::newRow("Arithmetic K, Shift+Tab") << 0 << 0 << int(Qt::Key_Backtab);
        QTest::newRow("Arithmetic 1, moving blank, Tab") << 0 << 1 << int(Qt::Key_Tab);
        QTest::newRow("multiple choice, Tab") << kGeography << 1 << int(Qt::Key_Tab);
        QTest::newRow("multiple choice, Shift+Tab") << kGeography << 1 << int(Qt::Key_Backtab);
    }
    // Seen: Tab, "2", Enter ended the test through Stop Test and stored -1.
    void tabStaysOnTheAnswer() {
        QFETCH(int, subject);
        QFETCH(int, level);
        QFETCH(int, key);
        Shown shown;
        frmMain& form = shown.form;
        QVERIFY(QTest::qWaitForWindowActive(&form));
        shown.Choose(subject, level);
        form.cmdStartTest->click();
        QWidget* answer = QApplication::focusWidget();
        if (subject != 0) {
            QCOMPARE(answer, form.optAnswer(0));
        } else if (level == 0) {
            QCOMPARE(answer, form.txtAnswer);
        } else {
            QVERIFY(answer == form.txtNum1 || answer == form.txtNum2 || answer == form.txtAnswer);
        }
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QCOMPARE(QApplication::focusWidget(), answer);
        }
        if (subject == 0) QTest::keyClicks(answer, QStringLiteral("2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(form.Timer1->Enabled());  // the test goes on
        QVERIFY(!form.fraScore_Test->isHidden() && !form.cmdStop->isHidden());
        QCOMPARE(form.lblScoreRight->text().toInt() + form.lblScoreWrong->text().toInt(), 1);
        QCOMPARE(gStudents[0].Results[static_cast<size_t>(subject)].LastScore[static_cast<size_t>(level)], 0);
        QCOMPARE(form.cmdStop->focusPolicy(), Qt::NoFocus);
    }

    // Seen: Spelling 3 with Enter every 0.15 s stored -80. A question judges Enter only once
    // it has been shown for a moment, and a held Enter never judges.
    void aDoubleOrHeldEnterAnswersOneQuestion() {
        Shown shown(AnswerClock::StandsStill);
        frmMain& form = shown.form;
        QVERIFY(QTest::qWaitForWindowActive(&form));
        shown.Choose(1, 3);
        form.cmdStartTest->click();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the Enter that started it
        QCOMPARE(shown.Answered(), 0);
        shown.clock.Wait(AnswerKeys::kShownFor);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(shown.Answered(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // pressed twice
        QCOMPARE(shown.Answered(), 1);
        shown.clock.Wait(std::chrono::seconds(5));
        for (int i = 0; i < 20; ++i) Shown::Repeat(Qt::Key_Return);  // held down
        for (unsigned long at = 5000; at < 5400; at += 40) Shown::RepeatAsReleaseAndPress(Qt::Key_Return, at);
        QCOMPARE(shown.Answered(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(shown.Answered(), 2);

        // Arithmetic: an answer typed and Enter held gives one answer, not one a repeat.
        form.cmdStop->click();
        shown.Choose(0, 1);
        form.cmdStartTest->click();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        Shown::Repeat(Qt::Key_Return);
        QCOMPARE(shown.Answered(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(shown.Answered(), 1);
    }

    // Seen: arrow keys still held as a test ended moved Spelling 3 to 2, stored.
    void keysHeldAsATestEndsChangeNothing() {
        Shown shown;
        frmMain& form = shown.form;
        QVERIFY(QTest::qWaitForWindowActive(&form));
        shown.Choose(1, 3);
        form.cmdStartTest->click();
        gnSecondsLeft = 1;
        form.Timer1_Timer();  // the time runs out
        QVERIFY(gbCoolDown);
        QCOMPARE(QApplication::focusWidget(), form.optLevel(3));
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Return}) Shown::Repeat(key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);  // in the pause after the end
        QCOMPARE(form.optLevel.Selected(), 3);
        QCOMPARE(gStudents[0].Level, 3);
        QCOMPARE(Shown::OnDisk().Level, 3);

        form.Timer1_Timer();  // the pause is over: held keys still change nothing, pressed ones do
        form.cmdStartTest->setFocus();
        Shown::Repeat(Qt::Key_Return);
        QVERIFY(!gbTestRunning);
        form.optLevel(3)->setFocus();
        Shown::Repeat(Qt::Key_Left);
        QCOMPARE(form.optLevel.Selected(), 3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(form.optLevel.Selected(), 2);
        QCOMPARE(Shown::OnDisk().Level, 2);
    }

    void escDuringATestAsksToStopIt_data() {
        QTest::addColumn<bool>("stop");
        QTest::newRow("Yes: stopped as by Stop Test") << true;
        QTest::newRow("No: the test goes on") << false;
    }
    // Stop Test is for the mouse; Esc reaches it from the keyboard, after a question.
    void escDuringATestAsksToStopIt() {
        QFETCH(bool, stop);
        Shown shown;
        frmMain& form = shown.form;
        QVERIFY(QTest::qWaitForWindowActive(&form));
        shown.Choose(kGeography, 1);
        form.cmdStartTest->click();
        Shown::Repeat(Qt::Key_Escape);  // a held Esc does not ask
        stop ? shown.answers.Yes(QStringLiteral("Stop Test")) : shown.answers.No(QStringLiteral("Stop Test"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(shown.answers.Verify());
        QCOMPARE(shown.answers.Shown().at(0).prompt, QStringLiteral("Stop this test?"));
        QCOMPARE(gbTestRunning, !stop);
        QCOMPARE(form.lblTimeLeft->text(), stop ? QStringLiteral("29") : QStringLiteral("30"));
        QCOMPARE(form.lblTestCompleted->isHidden(), !stop);
        if (stop) QCOMPARE(form.lblTestCompleted->text(), QStringLiteral("Test was Stopped"));
    }

    void closingDuringATestAsksFirst_data() {
        QTest::addColumn<bool>("duringATick");
        QTest::addColumn<bool>("stop");
        QTest::newRow("Yes: stopped, stored, closed") << false << true;
        QTest::newRow("No: the test goes on") << false << false;
        QTest::newRow("during a tick, Yes") << true << true;
    }
    // Seen: Alt+F4 during a test ended the program and dropped the test.
    void closingDuringATestAsksFirst() {
        QFETCH(bool, duringATick);
        QFETCH(bool, stop);
        Shown shown;
        frmMain& form = shown.form;
        QVERIFY(QTest::qWaitForWindowActive(&form));
        shown.OnlyTwoPlusThree();
        form.cmdStartTest->click();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const QString title = QStringLiteral("Close Lernova");
        stop ? shown.answers.Yes(title) : shown.answers.No(title);
        if (duringATick) {
            // Asked inside the tick, the box would hold the countdown up: it waits for the tick.
            QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
            form.Timer1_Timer();
            QCOMPARE(shown.answers.Pending(), 1);
            QTRY_COMPARE(shown.answers.Pending(), 0);
        } else {
            form.close();
        }
        QVERIFY(shown.answers.Verify());
        QCOMPARE(shown.answers.Shown().at(0).prompt, QStringLiteral("A test is running. Stop it and keep its score?"));
        QCOMPARE(form.isVisible(), !stop);
        QCOMPARE(gbTestRunning, !stop);
        QCOMPARE(gStudents[0].Results[0].LastScore[1], stop ? 1 : 0);
        if (!stop) return;
        QCOMPARE(gStudents[0].Results[0].HighScore[1], 1);
        QCOMPARE(Shown::OnDisk().Results.at(0).LastScore[1], 1);
    }

    void closingWhenIdleAsksNothing() {
        Shown shown;
        shown.form.close();  // any box would fail the test
        QVERIFY(!shown.form.isVisible());
    }

    // Without the moving blank, a click on a shown number leaves the typed answer where it is.
    void clickOnAShownNumberKeepsTheAnswer() {
        Shown shown;
        frmMain& form = shown.form;
        QVERIFY(QTest::qWaitForWindowActive(&form));
        shown.OnlyTwoPlusThree();
        form.cmdStartTest->click();
        QTest::mouseClick(form.txtNum1, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form.txtAnswer);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        QTest::mouseClick(form.txtNum2, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form.txtAnswer);
        QCOMPARE(form.txtAnswer->Text(), QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(form.lblRightWrong->text(), QStringLiteral("Right:"));
    }

    void longNamesShowOnOneLine_data() {
        QTest::addColumn<QString>("student");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("whole");
        QTest::newRow("30 letters, 20-letter subject")
            << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD") << QStringLiteral("Geography of Europes") << true;
        QTest::newRow("words") << QStringLiteral("Maximiliana Oyelaran-Vasquez") << QStringLiteral("Music and Rhythm 1 2")
                               << true;
        QTest::newRow("wide letters") << QString(30, QLatin1Char('W')) << QString(60, QLatin1Char('W')) << false;
    }
    void longNamesShowOnOneLine() {
        QFETCH(QString, student);
        QFETCH(QString, subject);
        QFETCH(bool, whole);
        Shown shown;
        frmMain& form = shown.form;
        gSubjects[kGeography].Name = subject.toStdString();
        form.PopulateSubjectCombo();
        form.lblStudent->setText(student);
        form.cmbSubject->SetListIndex(kGeography);
        QCOMPARE(form.lblSubject->text(), subject);
        for (OneLineLabel* label : {form.lblStudent, form.lblSubject}) {
            QCOMPARE(label->ShownText() == label->text(), whole);
            QCOMPARE(label->ToolTipText(), whole ? QString() : label->text());
            // Nothing else of the score panel lies on it.
            for (QLabel* other : form.fraScore_Totals->findChildren<QLabel*>()) {
                if (other != label) QVERIFY(!other->geometry().intersects(label->geometry()));
            }
        }
    }

    void startTestWaitsForSomethingToAsk() {
        Shown shown;
        frmMain& form = shown.form;
        QVERIFY(form.cmdStartTest->isEnabled());
        // Geography without questions at any level: no level can be tested.
        for (int32_t& last : gSubjectLevels[kGeography].LastQuestion) last = -1;
        form.cmbSubject->SetListIndex(kGeography);
        QCOMPARE(form.optLevel.Selected(), 0);
        QVERIFY(!form.cmdStartTest->isEnabled());
        form.cmbSubject->SetListIndex(3);
        QVERIFY(form.cmdStartTest->isEnabled());
        // An Arithmetic level without operations cannot be chosen, and with none left at all
        // Start Test stays off too.
        form.cmbSubject->SetListIndex(0);
        for (std::string& operations : gsOperations) operations.clear();
        form.DisableLevelButtons();
        QVERIFY(!form.cmdStartTest->isEnabled());
    }

    // With LERNOVA_SCREENSHOT_DIR set: the score panel with a long name and subject.
    void screenshots() {
        const QString dir = qEnvironmentVariable("LERNOVA_SCREENSHOT_DIR");
        if (dir.isEmpty()) QSKIP("LERNOVA_SCREENSHOT_DIR is not set");
        Shown shown;
        frmMain& form = shown.form;
        gSubjects[kGeography].Name = "Geography of Europes";
        form.PopulateSubjectCombo();
        form.lblStudent->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"));
        form.cmbSubject->SetListIndex(kGeography);
        form.fraSplash->hide();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(200);
        QVERIFY(form.grab().save(dir + QStringLiteral("/frmMain-long-names.png")));
    }
};

QTEST_MAIN(tst_frmMain_use)
#include "tst_frmMain_use.moc"
