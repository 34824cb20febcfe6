// Taking a test in the main window: set-up, answers, the countdown and its end.
#include <QFile>
#include <QTest>
#include <fstream>
#include <set>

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

// Parses the file named by gsStudentsFile anew on each call, so a check sees what was written and
// not the globals in memory. A file that cannot be opened, or one ReadStudentsFile yields no
// content for, gives a default StudentsContent and no error, so the trouble shows only in the
// comparison that follows.
StudentsContent StudentsOnDisk() {
    QFile file(QString::fromStdString(gsStudentsFile));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    // The view borrows from bytes, which lives until the function returns. Passing the length
    // keeps a zero byte in the file from cutting the text short.
    auto read = ReadStudentsFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                                 gnSubjectCount);
    return read.content.value_or(StudentsContent{});
}

// A main window past its start-up: the built-in tests, one student "Ann", Arithmetic level K.
struct Ready {
    // The tests share the program's globals, so the resets come first, and the fixed seed makes
    // the random choices repeat from run to run. The student must be in place before the subject
    // and level are set, because choosing a level writes it into the current student's record.
    Ready() : form(program.Path()) {
        ResetAll();
        ResetTestRun();
        SeedRandom(7);
        form.Load();
        form.InitQuestions();
        gStudents = {Student{"Ann", 0, FreshResults(), true}};
        gnCurrentStudent = 0;
        gsCurrentStudent = "Ann";
        form.cmbSubject->SetListIndex(0);
        form.optLevel.SetValue(0);
        // The form itself is not shown here. Most tests therefore ask isHidden(), which tells
        // whether a widget was hidden itself; isVisible() would be false for children of an
        // unshown window.
        form.Frame1->show();
        form.fraStartTest->show();
    }
    // Level 1 of Arithmetic always asks "2 + 3 = [ ]".
    void OnlyTwoPlusThree() {
        gsOperations[1] = "+";
        // Low equal to high leaves one number to draw: 2 on the left, and 3 on the right in the
        // next line.
        gnLow1[1][0] = gnHigh1[1][0] = 2;
        gnLow2[1][0] = gnHigh2[1][0] = 3;
        // With both flags off the blank stays in the third box. theBlankBoxMovesAndKeepsTheFocus
        // turns the second one on to make it move.
        gbSwitch[1] = {false, false};
        form.optLevel.SetValue(1);
    }
    // Goes through real key events, so the text box and its Return handling are tested along with
    // the judging. The events go straight to txtAnswer, whether or not the window is shown.
    void Answer(const QString& text) {
        QTest::keyClicks(form.txtAnswer, text);
        QTest::keyClick(form.txtAnswer, Qt::Key_Return);
    }
    // The in-memory counterpart of StudentsOnDisk(). It indexes gStudents afresh on each call;
    // don't keep the reference across a test start, where the scores are taken from disk.
    const StudentResult& Results(int subject) const {
        return gStudents[0].Results[static_cast<size_t>(subject)];
    }

    // The order of these members matters: form is built from program.Path(), so the folder must
    // exist first. Destruction runs backwards, so the form goes while the clock and the folder are
    // still there.
    TempDataFolder program;
    AnswerClock clock;
    frmMain form;
};

}  // namespace

// Each slot with a window builds its own Ready, so no slot relies on what another left in the
// globals. Seconds are not waited for: a test calls Timer1_Timer() itself for each tick, or sets
// gnSecondsLeft, then reads labels, globals and the students file.
class tst_frmMain_test : public QObject {
    Q_OBJECT
private slots:
    void startingATestShowsTheFirstQuestionAtOnce() {
        Ready ready;
        frmMain& form = ready.form;
        form.cmdStartTest->click();
        QVERIFY(form.fraStartTest->isHidden());
        QVERIFY(form.cmdSelectStudent->isHidden() && form.cmdTest->isHidden() && form.cmdHelp->isHidden() &&
                form.cmdTeacher->isHidden() && form.cmdExit->isHidden());
        QVERIFY(!form.fraQuestion_Math->isHidden());
        QVERIFY(!form.fraScore_Test->isHidden());
        QVERIFY(!form.cmdStop->isHidden());
        // The full 30 seconds still show, since the click alone puts up the question and no tick
        // has passed.
        QCOMPARE(form.lblTimeLeft->text(), QStringLiteral("30"));
        for (QLabel* counter : {form.lblScoreRight, form.lblScoreWrong, form.lblScoreTotal})
            QCOMPARE(counter->text(), QStringLiteral("0"));
        QCOMPARE(form.lblOp->text(), QStringLiteral("+"));  // level K is addition only
        QVERIFY(!form.txtNum1->Text().isEmpty());
        QVERIFY(form.txtAnswer->Text().isEmpty());
        QVERIFY(form.Timer1->Enabled());
        QCOMPARE(form.Timer1->Interval(), 1000);
    }

    void answersAreJudgedByTheEquationTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        QTest::newRow("the answer") << "5" << true;
        QTest::newRow("with a decimal point") << "5.0" << true;
        QTest::newRow("blanks inside") << "  5 " << true;
        // The leading number counts and the rest is ignored, so this row is judged as 2 + 3 = 5.
        // "five" has no leading digits, reads as 0, and 2 + 3 = 0 is wrong.
        QTest::newRow("digits then letters") << "5 apples" << true;
        QTest::newRow("another number") << "4" << false;
        QTest::newRow("letters only read as 0") << "five" << false;
    }
    // Runs once for each row of the _data slot, with a new window each time, so the counters start
    // at 0 and one answer moves exactly one of them to 1.
    void answersAreJudgedByTheEquationTyped() {
        QFETCH(QString, typed);
        QFETCH(bool, right);
        Ready ready;
        ready.OnlyTwoPlusThree();
        ready.form.cmdStartTest->click();
        ready.Answer(typed);
        frmMain& form = ready.form;
        QCOMPARE(form.lblRightWrong->text(), right ? QStringLiteral("Right:") : QStringLiteral("Wrong:"));
        QCOMPARE(ToVbColour(form.lblRightWrong->palette().color(QPalette::WindowText)), right ? kBlue : kRed);
        QCOMPARE(form.lblScoreRight->text(), right ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(form.lblScoreWrong->text(), right ? QStringLiteral("0") : QStringLiteral("1"));
        QVERIFY(!form.fraLastAnswer->isHidden());
        QStringList shown;
        for (int i = 0; i < 5; ++i) shown << form.lblLastQuestion_Math(i)->text();
        // The panel shows the correct equation whatever was typed: after a typed 4 it still ends
        // in 5.
        QCOMPARE(shown, (QStringList{"2", "+", "3", "=", "5"}));
        QVERIFY(form.txtAnswer->Text().isEmpty());  // the next question is up
    }

    void enterInAnEmptyBoxCountsNothing() {
        Ready ready;
        ready.OnlyTwoPlusThree();
        ready.form.cmdStartTest->click();
        // An empty box is not read as 0, unlike "five" above; otherwise this Return would count as
        // a wrong answer.
        QTest::keyClick(ready.form.txtAnswer, Qt::Key_Return);
        QCOMPARE(ready.form.lblScoreWrong->text(), QStringLiteral("0"));
        QVERIFY(ready.form.fraLastAnswer->isHidden());
    }

    void threeRightAndFiveWrongScoreMinusTwo() {
        Ready ready;
        ready.OnlyTwoPlusThree();
        ready.form.cmdStartTest->click();
        for (int i = 0; i < 3; ++i) ready.Answer(QStringLiteral("5"));
        for (int i = 0; i < 5; ++i) ready.Answer(QStringLiteral("6"));
        // The total is right minus wrong, 3 - 5 = -2, and is not held at 0.
        QCOMPARE(ready.form.lblScoreTotal->text(), QStringLiteral("-2"));
        ready.form.cmdStop->click();
        // Scores are kept per level, here level 1. The last score takes the -2 as it is, while the
        // high score stays at 0 because -2 does not beat it.
        QCOMPARE(ready.Results(0).LastScore[1], -2);
        QCOMPARE(ready.Results(0).HighScore[1], 0);
        QCOMPARE(StudentsOnDisk().students.at(0).Results.at(0).LastScore[1], -2);
    }

    void theShownNumbersCannotBeTypedOver() {
        Ready ready;
        ready.OnlyTwoPlusThree();
        ready.form.cmdStartTest->click();
        QTest::keyClicks(ready.form.txtNum1, QStringLiteral("0"));
        QCOMPARE(ready.form.txtNum1->Text(), QStringLiteral("2"));
        // 3 is chosen to expose a changed number: had the typed 0 replaced the 2, 0 + 3 = 3 would
        // be judged right.
        ready.Answer(QStringLiteral("3"));
        QCOMPARE(ready.form.lblRightWrong->text(), QStringLiteral("Wrong:"));
    }

    void theBlankBoxMovesAndKeepsTheFocus() {
        Ready ready;
        frmMain& form = ready.form;
        gbSwitch[1] = {false, true};
        form.optLevel.SetValue(1);
        form.mbActivated = true;  // showing it must not run the start-up again
        form.show();
        // Keyboard focus is only reported in an active window, so the focus checks below have to
        // wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.cmdStartTest->click();
        TextBox* const boxes[3] = {form.txtNum1, form.txtNum2, form.txtAnswer};
        std::set<int> blanks;
        for (int question = 0; question < 3; ++question) {
            int blank = -1;
            // The one empty box is the blank. blank stays -1 if all three are filled, and the
            // check below then stops the test before it is used as an index.
            for (int b = 0; b < 3; ++b)
                if (boxes[b]->Text().isEmpty()) blank = b;
            QVERIFY(blank >= 0);
            blanks.insert(blank);
            QCOMPARE(QApplication::focusWidget(), boxes[blank]);
            // The next box round is a filled one: blank 2 gives box 0. Focus put there has to come
            // straight back to the blank.
            boxes[(blank + 1) % 3]->setFocus();  // a click into a number box
            QCOMPARE(QApplication::focusWidget(), boxes[blank]);
            ready.Answer(QStringLiteral("1"));
        }
        // Three questions gave three different blanks, so the blank visited each box once without
        // a repeat.
        QCOMPARE(blanks.size(), size_t{3});
    }

    void stoppingWithTenSecondsLeft() {
        Ready ready;
        frmMain& form = ready.form;
        form.cmdStartTest->click();
        // Sets the countdown directly instead of running 20 ticks.
        gnSecondsLeft = 10;
        form.cmdStop->click();
        // Stopping uses up a second like a tick does, 10 - 1 = 9. As time is left, the test counts
        // as stopped and Start Test is back at once, with no pause.
        QCOMPARE(form.lblTimeLeft->text(), QStringLiteral("9"));
        QCOMPARE(form.lblTestCompleted->text(), QStringLiteral("Test was Stopped"));
        QCOMPARE(ToVbColour(form.lblTestCompleted->palette().color(QPalette::WindowText)), kBlue);
        QVERIFY(!form.lblTestCompleted->isHidden());
        QVERIFY(!form.cmdStartTest->isHidden());
        QVERIFY(!form.Timer1->Enabled());
        QVERIFY(!form.cmdExit->isHidden());
        QVERIFY(form.fraQuestion_Math->isHidden());
        QVERIFY(!form.fraScore_Test->isHidden());
        QVERIFY(form.cmdStop->isHidden());
    }

    void stoppingWithOneSecondLeftCompletesTheTestAndPauses() {
        Ready ready;
        frmMain& form = ready.form;
        form.cmdStartTest->click();
        // The second taken by the stop brings 1 down to 0, so the same click now ends the test as
        // completed.
        gnSecondsLeft = 1;
        form.cmdStop->click();
        QCOMPARE(form.lblTimeLeft->text(), QStringLiteral("0"));
        QCOMPARE(form.lblTestCompleted->text(), QStringLiteral("Test Completed"));
        QVERIFY(form.cmdStartTest->isHidden());
        // The timer stays on but now measures a 2000 ms pause, during which Start Test is hidden.
        // The next tick ends the pause, switches the timer off and puts the interval back to 1000
        // for a later countdown.
        QVERIFY(form.Timer1->Enabled());
        QCOMPARE(form.Timer1->Interval(), 2000);
        form.Timer1_Timer();  // the pause is over
        QVERIFY(!form.cmdStartTest->isHidden());
        QVERIFY(!form.Timer1->Enabled());
        QCOMPARE(form.Timer1->Interval(), 1000);
    }

    void aThirtySecondTestEndsOnItsThirtiethTick() {
        Ready ready;
        ready.OnlyTwoPlusThree();
        frmMain& form = ready.form;
        form.cmdStartTest->click();
        ready.Answer(QStringLiteral("5"));
        form.Timer1_Timer();
        QCOMPARE(form.lblTimeLeft->text(), QStringLiteral("29"));
        // Ticks 2 to 29. With the one above, 29 ticks have passed and one second is left, so the
        // question must still be up; the 30th tick ends the test.
        for (int tick = 2; tick < 30; ++tick) form.Timer1_Timer();
        QVERIFY(!form.fraQuestion_Math->isHidden());
        form.Timer1_Timer();
        QVERIFY(form.fraQuestion_Math->isHidden());
        QCOMPARE(form.lblTestCompleted->text(), QStringLiteral("***** HIGH SCORE ***** Congratulations!"));
        QCOMPARE(ToVbColour(form.lblTestCompleted->palette().color(QPalette::WindowText)), kDarkGreen);
        // The single right answer scores 1, which beats the high score of 0 the student started
        // with.
        QCOMPARE(form.lblHighScore->text(), QStringLiteral("1"));
        QCOMPARE(StudentsOnDisk().students.at(0).Results.at(0).HighScore[1], 1);
    }

    void aStopDuringATickEndsTheTestOnce() {
        Ready ready;
        ready.OnlyTwoPlusThree();
        frmMain& form = ready.form;
        form.cmdStartTest->click();
        ready.Answer(QStringLiteral("5"));
        // The click waits in the queue until the tick lets pending events run.
        QMetaObject::invokeMethod(form.cmdStop, &QPushButton::click, Qt::QueuedConnection);
        // The queued click is handled inside this call. When control returns to the tick, the test
        // is already over, and the tick must notice that.
        form.Timer1_Timer();
        QCOMPARE(form.lblTimeLeft->text(), QStringLiteral("28"));  // the tick and the stop
        // A second end would find the score equal to the new high score and replace the line.
        QCOMPARE(form.lblTestCompleted->text(), QStringLiteral("***** HIGH SCORE ***** Congratulations!"));
        QCOMPARE(ready.Results(0).HighScore[1], 1);
        QVERIFY(!form.Timer1->Enabled());
        // click() works on a hidden button too, so hiding Stop is not enough to keep the countdown
        // at 28.
        form.cmdStop->click();  // a late click changes nothing
        QCOMPARE(form.lblTimeLeft->text(), QStringLiteral("28"));
    }

    void anEqualScoreIsNoNewHighScore() {
        Ready ready;
        ready.OnlyTwoPlusThree();
        // On disk, where the window takes the scores from before a test.
        StudentsContent saved = StudentsOnDisk();
        saved.students.at(0).Results.at(0).HighScore[1] = 1;
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before Start Test is clicked. Binary mode keeps them exactly as encoded.
        std::ofstream(gsStudentsFile, std::ios::binary | std::ios::trunc) << EncodeStudentsFile(ViewOf(saved));
        ready.form.cmdStartTest->click();
        ready.Answer(QStringLiteral("5"));
        ready.form.cmdStop->click();
        // One right answer makes 1 against a high score of 1. Only a greater score earns the
        // congratulation, so the plain line shows.
        QCOMPARE(ready.form.lblTestCompleted->text(), QStringLiteral("Test was Stopped"));
        QCOMPARE(ready.Results(0).LastScore[1], 1);
    }

    void aMultipleChoiceAnswerIsJudgedByTheOptionChosen() {
        Ready ready;
        frmMain& form = ready.form;
        form.cmbSubject->SetListIndex(1);  // Spelling
        form.cmdStartTest->click();
        QCOMPARE(form.lblInstruction_Multi->text(),
                 QStringLiteral("Select the correct spelling, and press [Enter]:"));
        QVERIFY(form.lblQuestion_Multi->text().endsWith(QLatin1Char(':')));  // level K has clues
        form.optAnswer(gnAnswer)->setChecked(true);
        QCOMPARE(ToVbColour(form.optAnswer(gnAnswer)->palette().color(QPalette::WindowText)), kGreen);
        // Copied before Return, which puts up the next question and with it a new gsAnswer.
        const QString answer = QString::fromStdString(gsAnswer);
        // The key goes to option 0 wherever the right answer stands; what counts is the option
        // that is checked.
        QTest::keyClick(form.optAnswer(0), Qt::Key_Return);
        QCOMPARE(form.lblRightWrong->text(), QStringLiteral("Right."));
        QCOMPARE(form.lblLastQuestion_Multi(0)->text(), QStringLiteral("The correct spelling is:"));
        QCOMPARE(form.lblLastQuestion_Multi(1)->text(), answer);
        QVERIFY(form.lblLastQuestion_Math(0)->isHidden());

        // gnAnswer now belongs to the second question. The option after it is a wrong one, and the
        // remainder wraps 3 round to 0.
        form.optAnswer((gnAnswer + 1) % 4)->setChecked(true);
        QTest::keyClick(form.optAnswer(0), Qt::Key_Return);
        QCOMPARE(form.lblRightWrong->text(), QStringLiteral("Wrong."));
        // One right and one wrong: 1 - 1 = 0.
        QCOMPARE(form.lblScoreTotal->text(), QStringLiteral("0"));
    }

    void otherSubjectsAskForTheAnswer() {
        Ready ready;
        frmMain& form = ready.form;
        form.cmbSubject->SetListIndex(2);
        form.cmdStartTest->click();
        QCOMPARE(form.lblInstruction_Multi->text(),
                 QStringLiteral("Select the correct answer, and press [Enter]:"));
        QVERIFY(form.lblQuestion_Multi->text().endsWith(QLatin1Char('?')));
        // No option is checked first, since only the heading of the last-answer panel matters
        // here, not whether the answer was right.
        QTest::keyClick(form.optAnswer(0), Qt::Key_Return);
        QCOMPARE(form.lblLastQuestion_Multi(0)->text(), QStringLiteral("The correct answer is:"));
    }

    void questionsAndAnswersShowAsTyped() {
        Ready ready;
        gSubjectQuestions[2].Questions(0, 0) =
            Question{"<b>Which</b> goes with salt", "Salt & Pepper", "A&B", "<i>x</i>", "&&"};
        // -1 marks a level as having no questions, and 0 makes index 0 the last one. Level K is
        // left with just the question above, so the draw has no choice.
        gSubjectLevels[2].LastQuestion.fill(-1);
        gSubjectLevels[2].LastQuestion[0] = 0;
        frmMain& form = ready.form;
        form.cmbSubject->SetListIndex(2);
        form.cmdStartTest->click();
        QCOMPARE(form.lblQuestion_Multi->text(), QStringLiteral("<b>Which</b> goes with salt?"));
        QCOMPARE(form.lblQuestion_Multi->textFormat(), Qt::PlainText);
        QStringList captions;
        for (int j = 0; j < 4; ++j) captions << form.optAnswer(j)->text();
        // The options do not stand in a fixed order, so the captions are compared sorted.
        captions.sort();
        QCOMPARE(captions,
                 (QStringList{"&&&&", "<i>x</i>", "A&&B", "Salt && Pepper"}));  // '&' doubled: no accelerator
    }

    void levelButtonsFollowTheSubject() {
        Ready ready;
        frmMain& form = ready.form;
        form.optLevel.SetValue(12);
        QCOMPARE(gStudents[0].Level, 12);
        // Leaves levels 11 and 12 of subject 3 without questions while 12 is still selected.
        gSubjectLevels[3].LastQuestion[11] = gSubjectLevels[3].LastQuestion[12] = -1;
        form.cmbSubject->SetListIndex(3);
        QVERIFY(!form.optLevel(11)->isEnabled());
        QVERIFY(!form.optLevel(12)->isEnabled());
        QVERIFY(form.optLevel(10)->isEnabled());
        // The selection moves down from 12 past the empty 11 to 10. The new level also goes into
        // the global, the student's record on disk and the label.
        QCOMPARE(form.optLevel.Selected(), 10);
        QCOMPARE(gnCurrentLevel, 10);
        QCOMPARE(StudentsOnDisk().students.at(0).Level, 10);
        QCOMPARE(form.lblLevel->text(), QStringLiteral("10"));

        gSubjectLevels[4].LastQuestion.fill(-1);
        form.cmbSubject->SetListIndex(4);
        for (int level = 0; level < kLevelCount; ++level) QVERIFY(!form.optLevel(level)->isEnabled());
        // With no level left to move to, the selection falls back to 0 although that button is
        // disabled too.
        QCOMPARE(form.optLevel.Selected(), 0);
        QCOMPARE(form.lblLevel->text(), QStringLiteral("K"));
    }

    void choosingASubjectOrALevelWritesTheStudentsFile() {
        Ready ready;
        // With the file removed, whatever is found afterwards can only come from the choice just
        // made.
        QFile::remove(QString::fromStdString(gsStudentsFile));
        ready.form.cmbSubject->SetListIndex(5);
        QCOMPARE(StudentsOnDisk().currentSubject, 5);
        QCOMPARE(ready.form.lblDuration->text(), QStringLiteral("30 secs"));
        QFile::remove(QString::fromStdString(gsStudentsFile));
        ready.form.optLevel.SetValue(4);
        QCOMPARE(StudentsOnDisk().students.at(0).Level, 4);
    }

    void aLevelWithoutOperationsShowsNothingAndEnds() {
        Ready ready;
        frmMain& form = ready.form;
        form.optLevel.SetValue(3);
        // Cleared after the level is chosen and before the start, so the test begins with no
        // operation to build a question from.
        gsOperations[3].clear();
        form.cmdStartTest->click();
        QVERIFY(form.txtAnswer->isHidden());
        // Without a question the countdown still has to run and the stop still has to end the
        // test, storing a score of 0.
        form.Timer1_Timer();
        form.cmdStop->click();
        QCOMPARE(form.lblTestCompleted->text(), QStringLiteral("Test was Stopped"));
        QCOMPARE(ready.Results(0).LastScore[3], 0);
    }
};

// The Q_OBJECT class is declared in this .cpp file, so the moc output has to be included below for
// it to link.
QTEST_MAIN(tst_frmMain_test)
#include "tst_frmMain_test.moc"
