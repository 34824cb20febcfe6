// The main window shows what it holds whole and says why it cannot start: stored texts on one
// line, the longest answers in a test, Enter from the choices, and a greyed Start Test.
#include <QKeyEvent>
#include <QTest>

#include "store/store.h"
#include "support/answer_clock.h"
#include "support/dialog_answers.h"
#include "support/temp_data_folder.h"
#include "testing/core/random.h"
#include "testing/core/test_run.h"
#include "testing/frmMain.h"

using namespace lernova;

namespace {

// A main window past its start-up: the built-in tests, one student "Ann", Arithmetic level K.
struct Ready {
    // Resets the shared globals and fixes the seed before the form loads, then puts the student in
    // place before the subject and level are chosen, as those choices act on the current student.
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
        form.Frame1->show();
        form.fraStartTest->show();
        form.mbActivated = true;  // shown without the start-up's students window
        form.EnsureTestSurface();
    }
    // Geography level K holds this one question only.
    void OnlyQuestion(const Question& question) {
        gSubjectQuestions[2].Questions(0, 0) = question;
        gSubjectLevels[2].LastQuestion.fill(-1);
        gSubjectLevels[2].LastQuestion[0] = 0;
    }

    // Declared first, so it is in place before the form is built and is still there while the form
    // is destroyed.
    DialogAnswers noBoxes;  // a box nobody expects fails the test instead of waiting
    AnswerClock clock;
    TempDataFolder program;
    frmMain form;
};

// Joins the lines with nothing between them. The result equals the full text only if the fitting
// kept each character, including the blanks where a line breaks.
QString Joined(const FittedText& fitted) {
    return fitted.lines.join(QString());
}

}  // namespace

// The slots compare what the widgets show with what the globals hold. The fit is read from
// Fitted(), which gives the lines, font and size a widget uses for its text.
class tst_frmMain_texts : public QObject {
    Q_OBJECT
private slots:
    // A name or an answer stored with a line break or a tab shows on one line; the store keeps it.
    void storedLineBreaksAndTabsShowAsSpaces() {
        Ready ready;
        frmMain& form = ready.form;
        gSubjects[2].Name = "Geo\tgraphy";
        // Covers a line break, a tab and the pair "\r\n", which has to show as one space and not
        // two.
        ready.OnlyQuestion(Question{"Which\ncity", "Salt\r\nLake", "Rome\tItaly", "Oslo", "Bern"});
        gStudents[0].Name = gsCurrentStudent = "Mia\nJensen";
        // The subject was renamed after the window had loaded, so the list is filled again before
        // the choice is made.
        form.PopulateSubjectCombo();
        form.cmbSubject->SetListIndex(2);
        QCOMPARE(form.cmbSubject->ItemText(2), QStringLiteral("Geo graphy"));
        QCOMPARE(form.lblSubject->text(), QStringLiteral("Geo graphy"));
        // Only the shown text is changed; the current subject keeps its tab.
        QCOMPARE(gsCurrentSubject, std::string("Geo\tgraphy"));
        form.cmdStartTest->click();
        QCOMPARE(form.lblStudent->text(), QStringLiteral("Mia Jensen"));
        QCOMPARE(form.lblQuestion_Multi->text(), QStringLiteral("Which city?"));
        QStringList captions;
        for (int j = 0; j < 4; ++j) captions << form.optAnswer(j)->text();
        captions.sort();
        QCOMPARE(captions, (QStringList{"Bern", "Oslo", "Rome Italy", "Salt Lake"}));
        // The panel names the correct answer whether or not this one was right, so it does not
        // matter where "Salt\r\nLake" stands among the options.
        QTest::keyClick(form.optAnswer(0), Qt::Key_Return);
        QCOMPARE(form.lblLastQuestion_Multi(1)->text(), QStringLiteral("Salt Lake"));
    }

    void theLongestAnswersShowWhole_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("wrong");  // 50 characters, the editor's limit for Wrong1
        QTest::newRow("wide letters") << QString(40, QLatin1Char('W')) << QString(50, QLatin1Char('M'));
        QTest::newRow("words") << QStringLiteral("The quick brown fox jumps over the lazy d")
                               << QStringLiteral("Pack my box with five dozen liquor jugs, said Wim!");
        // Both texts begin with 39 W's, so if their ends were cut off they would look the same.
        QTest::newRow("differ at the end") << QString(39, QLatin1Char('W')) + QLatin1Char('x')
                                           << QString(49, QLatin1Char('W')) + QLatin1Char('y');
    }

    // Every answer the editor takes is read whole in the test and in the last-answer panel.
    void theLongestAnswersShowWhole() {
        QFETCH(QString, answer);
        QFETCH(QString, wrong);
        Ready ready;
        frmMain& form = ready.form;
        // The last wrong answer is 49 characters of wrong plus "!", so two options of 50
        // characters have to fit at once, next to a short one.
        ready.OnlyQuestion(Question{"Which", answer.toStdString(), wrong.toStdString(), "Short",
                                    wrong.left(49).toStdString() + "!"});
        form.show();
        // The widths and heights below are read from a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.cmbSubject->SetListIndex(2);
        form.cmdStartTest->click();
        for (int j = 0; j < 4; ++j) {
            // The cast gives null if the option is of another class, and the next line then stops
            // the test before Fitted() is called.
            auto* option = qobject_cast<WholeTextOption*>(form.optAnswer(j));
            QVERIFY(option != nullptr);
            const FittedText fitted = option->Fitted();
            // text() holds '&' doubled to avoid an accelerator, while the fitted lines hold what
            // is seen, so the pairs are reduced before comparing.
            QCOMPARE(Joined(fitted), option->text().replace(QLatin1String("&&"), QLatin1String("&")));
            QVERIFY(fitted.size.width() <= option->TextRect().width());
            QVERIFY2(fitted.size.height() <= option->TextRect().height(), qPrintable(option->text()));
            // Text may shrink to fit, but not below kSmallestPoints; beyond that it has to wrap.
            QVERIFY(fitted.font.pointSize() >= kSmallestPoints);
            // An option may fit its own text and still reach below the question frame, where it
            // would be cut off.
            QVERIFY(option->geometry().bottom() < form.fraQuestion_Multi->height());
        }
        QTest::keyClick(form.optAnswer(0), Qt::Key_Return);
        auto* shown = qobject_cast<WholeTextLabel*>(form.lblLastQuestion_Multi(1));
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->text(), answer);
        const FittedText fitted = shown->Fitted();
        // The panel label has its own room and fits the answer separately, so the same checks are
        // made again here.
        QCOMPARE(Joined(fitted), answer);
        QVERIFY(fitted.size.width() <= shown->contentsRect().width());
        QVERIFY(fitted.size.height() <= shown->contentsRect().height());
        QVERIFY(shown->geometry().bottom() < form.fraLastAnswer->height());
        form.cmdStop->click();
    }

    // A short answer keeps the option's own size on one line.
    void aShortAnswerKeepsItsSize() {
        Ready ready;
        frmMain& form = ready.form;
        ready.OnlyQuestion(Question{"Which", "Oslo", "Rome", "Bern", "Kyiv"});
        form.show();
        form.cmbSubject->SetListIndex(2);
        form.cmdStartTest->click();
        const FittedText fitted = qobject_cast<WholeTextOption*>(form.optAnswer(0))->Fitted();
        // Wrapping and shrinking are for text that does not fit; "Oslo" and the other short
        // answers must stay on one line in the option's own font size.
        QCOMPARE(fitted.lines.size(), 1);
        QCOMPARE(fitted.font.pointSize(), form.optAnswer(0)->font().pointSize());
        form.cmdStop->click();
    }

    void enterStartsTheTestFromTheChoices_data() {
        QTest::addColumn<int>("focus");  // -1 the subject, else the level button
        QTest::newRow("subject") << -1;
        QTest::newRow("level K") << 0;
        QTest::newRow("level 4") << 4;
    }

    void enterStartsTheTestFromTheChoices() {
        QFETCH(int, focus);
        Ready ready;
        frmMain& form = ready.form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Clicking a level button also selects it, so the level 4 row starts a test at level 4.
        // The subject row leaves level K as set up.
        if (focus >= 0) QTest::mouseClick(form.optLevel(focus), Qt::LeftButton);
        QWidget* choice = focus < 0 ? static_cast<QWidget*>(form.cmbSubject) : form.optLevel(focus);
        choice->setFocus();
        // A key still held from before starts nothing.
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(choice, &held);
        QVERIFY(form.fraQuestion_Math->isHidden());
        QTest::keyClick(choice, Qt::Key_Return);
        QVERIFY(!form.fraQuestion_Math->isHidden());
        // -1 stands for the subject box, where the level is still 0; for the buttons, focus is the
        // level itself.
        QCOMPARE(gnCurrentLevel, std::max(focus, 0));
        form.cmdStop->click();
    }

    void aGreyedStartTestSaysWhy() {
        Ready ready;
        frmMain& form = ready.form;
        form.show();
        QVERIFY(form.lblStartTestHint->isHidden());
        gSubjects[2].Name = "Capitals";
        // Leaves no questions at any level of this subject, so there is nothing to start with at
        // the level selected.
        gSubjectLevels[2].LastQuestion.fill(-1);
        form.PopulateSubjectCombo();
        form.cmbSubject->SetListIndex(2);
        QVERIFY(!form.cmdStartTest->isEnabled());
        QVERIFY(form.lblStartTestHint->isVisible());
        // The hint uses the new name, so the list had to be filled again after the renaming.
        QCOMPARE(form.lblStartTestHint->text(), QStringLiteral("No questions at this level of Capitals"));
        QVERIFY(!form.lblStartTestHint->geometry().intersects(form.cmdStartTest->geometry()));
        // A subject that has questions must enable the button and take the hint away again, so the
        // state follows each choice.
        form.cmbSubject->SetListIndex(1);
        QVERIFY(form.cmdStartTest->isEnabled());
        QVERIFY(form.lblStartTestHint->isHidden());
    }
};

// This macro defines main(), so the two test classes build as separate programs and do not share
// globals.
QTEST_MAIN(tst_frmMain_texts)
#include "tst_frmMain_texts.moc"
