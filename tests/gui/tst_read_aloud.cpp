// A test read aloud: what the voice is asked to say, and a test without a voice.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <string>
#include <vector>

#include "store/store.h"
#include "support/answer_clock.h"
#include "support/dialog_answers.h"
#include "support/temp_data_folder.h"
#include "teacher/core/settings.h"
#include "teacher/fraReadAloud.h"
#include "testing/core/random.h"
#include "testing/core/test_run.h"
#include "testing/frmMain.h"
#include "testing/read_aloud.h"

using namespace lernova;

namespace {

// Writes down what it is asked to say.
class RecordingVoice final : public Speaker {
public:
    // Each text is kept in the order of the calls and none is dropped, so a test can compare the
    // whole list and an extra, missing or reordered sentence fails it.
    void Say(const std::string& text) override { said.push_back(text); }
    void Stop() override {}
    bool Started() const override { return true; }
    std::string Problem() const override { return problem; }

    std::vector<std::string> said;
    // Empty means a voice that works. A test fills it to play a computer without a voice and may
    // change it while a window is open, since Problem() hands out the current text at each call.
    std::string problem;
};

// The settings file writes this number as sixteen hexadecimal digits, so Ann's line there carries
// id:0000000000000a11.
constexpr Identity kAnn = 0xa11;

// A main window past its start-up with one student "Ann" and a recording voice.
struct Ready {
    // Members are built in the order of their declaration, so the folder exists before the form
    // takes its path. The resets come before Load, and the class is replaced after it, so whatever
    // loading left in gStudents does not matter. The index 0 and the name "Ann" must go on naming
    // the same student.
    Ready() : form(program.Path()) {
        ResetAll();
        ResetTestRun();
        ResetTeacherSettings();
        // A fixed seed makes the questions drawn the same from run to run.
        SeedRandom(7);
        UseVoiceForTests(&voice);
        form.Load();
        form.InitQuestions();
        gStudents = {Student{"Ann", 0, FreshResults(), true}};
        gStudents[0].Id = kAnn;
        gnCurrentStudent = 0;
        gsCurrentStudent = "Ann";
        form.Frame1->show();
        form.fraStartTest->show();
    }
    ~Ready() {
        // A destructor's body runs before its members are destroyed, so the program lets go of the
        // voice while it still exists.
        UseVoiceForTests(nullptr);
        ResetTeacherSettings();
    }
    // The subject is a place in the list, from 0 for Arithmetic, 1 for Spelling and 2 for
    // Geography. The level is 0 for K and otherwise its own number.
    void Choose(int subject, int level) {
        form.cmbSubject->SetListIndex(subject);
        form.optLevel.SetValue(level);
    }
    // Arithmetic level 1 always asks "2 + 3 = [ ]".
    void OnlyTwoPlusThree() {
        gsOperations[1] = "+";
        // With low and high equal a draw has one outcome: 2 for the first number and 3 for the
        // second. The expected sentences can therefore be written out in full.
        gnLow1[1][0] = gnHigh1[1][0] = 2;
        gnLow2[1][0] = gnHigh2[1][0] = 3;
        gbSwitch[1] = {false, false};
        Choose(0, 1);
    }
    // The tick handler is called directly, so no real time passes. Thirty ticks are enough to
    // bring the tests here to their end.
    void RunOut() {
        for (int tick = 0; tick < 30; ++tick) form.Timer1_Timer();
    }

    TempDataFolder program;
    AnswerClock clock;  // Enters at a child's pace
    RecordingVoice voice;
    frmMain form;
};

// QCOMPARE wants the same type on both sides, so the literals become strings here. The two
// pointers in the braces cannot turn into strings themselves, which makes the vector take them as
// a range to copy from.
std::vector<std::string> Said(std::initializer_list<const char*> texts) {
    return {texts.begin(), texts.end()};
}

}  // namespace

class tst_read_aloud : public QObject {
    Q_OBJECT
private slots:
    // Six sayings are expected: the first question, the verdict on 5 with the next question, the
    // verdict on 4 with the next, one repeat for the button, one for F5, and the end. One right
    // and one wrong answer give the spoken score of zero, while the count of right answers stays
    // 1.
    void anArithmeticTestIsSaidFromItsFirstQuestionToItsScore() {
        Ready ready;
        gTeacherSettings.SetReadAloud(kAnn, "Ann", true);
        ready.OnlyTwoPlusThree();
        frmMain& form = ready.form;
        form.mbActivated = true;  // shown for the F5 key, without the start-up's students window
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.cmdStartTest->click();
        QVERIFY(!form.cmdListen->isHidden());
        QTest::keyClicks(form.txtAnswer, QStringLiteral("5"));
        QTest::keyClick(form.txtAnswer, Qt::Key_Return);
        QTest::keyClicks(form.txtAnswer, QStringLiteral("4"));
        QTest::keyClick(form.txtAnswer, Qt::Key_Return);
        // Both ways of hearing the question again repeat it without a verdict in front, and
        // neither counts as an answer.
        form.cmdListen->click();
        QTest::keyClick(form.txtAnswer, Qt::Key_F5);
        ready.RunOut();
        QCOMPARE(ready.voice.said,
                 Said({"two plus three equals what?",
                       "Right. two plus three equals five. two plus three equals what?",
                       "Wrong. two plus three equals five. two plus three equals what?",
                       "two plus three equals what?", "two plus three equals what?",
                       "The test is over. Your score is zero."}));
        QVERIFY(form.cmdListen->isHidden());
        QCOMPARE(form.lblScoreRight->text(), QStringLiteral("1"));  // the voice took no key
    }

    void aMultipleChoiceQuestionIsSaidWithItsChoicesInTheirPlaces() {
        Ready ready;
        gTeacherSettings.SetReadAloud(kAnn, "Ann", true);
        ready.Choose(2, 3);  // Geography
        ready.form.cmdStartTest->click();
        frmMain& form = ready.form;
        // The expected text is read from the window after the start, so it follows whatever
        // question and order of choices were drawn. A first choice "dog" adds " One: dog." to it.
        std::string expected = form.lblQuestion_Multi->text().toStdString();
        const char* places[] = {"One", "Two", "Three", "Four"};
        for (int j = 0; j < 4; ++j)
            expected += std::string(" ") + places[j] + ": " + form.optAnswer(j)->text().toStdString() + ".";
        QCOMPARE(ready.voice.said, std::vector<std::string>{expected});
        // Copied before the key press, because answering brings up the next question and gsAnswer
        // is shared by the whole program.
        const std::string answer = gsAnswer;
        // Return answers with whichever choice is selected, which may be right or wrong. Both
        // verdicts are therefore accepted, but each must name the right answer.
        QTest::keyClick(form.optAnswer(form.optAnswer.Selected()), Qt::Key_Return);
        QVERIFY(ready.voice.said.back().starts_with("Right. " + answer + ". ") ||
                ready.voice.said.back().starts_with("Wrong. " + answer + ". "));
    }

    void spellingForTheYoungestSaysOnlyTheClue() {
        Ready ready;
        gTeacherSettings.readAloudYoungest = true;  // Ann has no choice of her own: level K reads
        ready.Choose(1, 0);
        ready.form.cmdStartTest->click();
        QString clue = ready.form.lblQuestion_Multi->text();
        QVERIFY(clue.endsWith(QLatin1Char(':')));
        // The colon on the screen becomes a full stop in speech: "A pet that barks:" would be said
        // as "A pet that barks." The list must hold this one text, so a spoken choice would fail
        // the test.
        clue.chop(1);
        QCOMPARE(ready.voice.said, std::vector<std::string>{clue.toStdString() + "."});
    }

    // Each row keeps the voice quiet for another reason: no setting at all, a level above K, and a
    // No of Ann's own that outweighs the setting for level K.
    void withoutReadingAloudNothingIsSaid_data() {
        QTest::addColumn<bool>("youngest");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("annSaysNo");
        QTest::newRow("nobody reads") << false << 0 << false;
        QTest::newRow("the youngest read, Ann is at level 2") << true << 2 << false;
        QTest::newRow("the youngest read, Ann said no") << true << 0 << true;
    }
    void withoutReadingAloudNothingIsSaid() {
        QFETCH(bool, youngest);
        QFETCH(int, level);
        QFETCH(bool, annSaysNo);
        Ready ready;
        gTeacherSettings.readAloudYoungest = youngest;
        if (annSaysNo) gTeacherSettings.SetReadAloud(kAnn, "Ann", false);
        ready.Choose(2, level);
        ready.form.cmdStartTest->click();
        QVERIFY(ready.form.cmdListen->isHidden());
        // Running to the end matters because the closing sentence with the score must stay unsaid
        // too, not just the questions.
        ready.RunOut();
        QVERIFY(ready.voice.said.empty());
    }

    void aVoiceThatDoesNotWorkIsSaidOnceAndTheTestsRunSilently() {
        Ready ready;
        gTeacherSettings.SetReadAloud(kAnn, "Ann", true);
        ready.voice.problem = "No voice is installed on this computer: install speech-dispatcher and espeak-ng";
        ready.OnlyTwoPlusThree();
        // The answer has to be waiting before the click, since the message comes up while the
        // click is still being handled.
        DialogAnswers answers;
        answers.StopOk();
        ready.form.cmdStartTest->click();
        QVERIFY(ready.form.cmdListen->isHidden());
        ready.RunOut();
        QVERIFY(answers.Verify());
        QVERIFY(answers.Shown().back().prompt.contains(QStringLiteral("could not be read aloud: No voice is installed")));
        ready.form.Timer1_Timer();  // the pause after the test
        ready.form.cmdStartTest->click();
        ready.RunOut();
        QCOMPARE(answers.Shown().size(), size_t{1});  // said once
        QVERIFY(ready.voice.said.empty());
    }

    void theSettingsBoxKeepsEachChoiceInTheSettingsFile() {
        TempDataFolder data;
        ResetAll();
        SetDataPaths(data.PathStd());
        gStudents = {Student{"Ann", 0, FreshResults(), true}, Student{"Bo & Cy", 1, FreshResults(), false}};
        gStudents[0].Id = kAnn;
        gStudents[1].Id = 0xb0c;
        RecordingVoice voice;
        UseVoiceForTests(&voice);
        fraReadAloud box;
        QCOMPARE(box.grdStudents->rowCount(), 2);
        QCOMPARE(box.grdStudents->item(1, 0)->text(), QStringLiteral("Bo & Cy"));
        QCOMPARE(box.grdStudents->item(1, 1)->text(), QStringLiteral("As the level"));
        // There is no save button to press: changing a cell, the box or the rate writes the file
        // at once, which is why it can be read straight after these four changes.
        box.grdStudents->item(1, 1)->setText(QStringLiteral("Yes"));
        box.grdStudents->item(0, 1)->setText(QStringLiteral("No"));
        box.chkYoungest->click();
        box.cmbRate->setCurrentIndex(1);
        QFile file(data.FilePath(QStringLiteral("Lernova_Settings.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The text is split at line feeds and whole lines are compared, in any order. A line with
        // something added at its end would not match.
        const QString text = QString::fromUtf8(file.readAll());
        for (const char* line : {"read-aloud on id:0000000000000b0c Bo & Cy", "read-aloud off id:0000000000000a11 Ann",
                                 "read-aloud-youngest on", "speech-rate slow"})
            QVERIFY2(text.split(QLatin1Char('\n')).contains(QLatin1String(line)), qPrintable(text));
        // Going back to the level removes the student's entry altogether. An empty value differs
        // from a stored No, which would keep the voice quiet even at level K.
        box.grdStudents->item(1, 1)->setText(QStringLiteral("As the level"));
        QVERIFY(!gTeacherSettings.ReadAloudOf(0xb0c).has_value());

        // Turning reading aloud on looked for the voice; one that cannot be had is named.
        QCOMPARE(box.lblVoice->text(), QStringLiteral("This computer has a voice for reading aloud."));
        // The label does not follow this change by itself; the click on the button asks the voice
        // again and renews the text.
        voice.problem = "No voice is installed on this computer: install speech-dispatcher and espeak-ng";
        box.cmdTryVoice->click();
        QCOMPARE(box.lblVoice->text(), QStringLiteral("Reading aloud cannot be used here: No voice is installed on this "
                                                      "computer: install speech-dispatcher and espeak-ng"));
        voice.problem.clear();
        box.cmdTryVoice->click();
        QCOMPARE(voice.said.back(), std::string("This is how the questions will sound."));
        UseVoiceForTests(nullptr);
        ResetTeacherSettings();
    }
};

QTEST_MAIN(tst_read_aloud)
#include "tst_read_aloud.moc"
