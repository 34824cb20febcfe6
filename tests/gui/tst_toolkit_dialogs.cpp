// Message and input boxes: the real boxes, and the seam through which tests answer them.
// A box no test expected must fail the test rather than hang it; that is checked by
// running helper tests of this same program in a child process.
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "support/dialog_answers.h"
#include "support/modal_watcher.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/icons.h"

using namespace lernova;

namespace {

// Name of the environment variable that marks a child process. brokenExpectationsFail sets it for
// the child alone, and the helper tests skip themselves when it is absent.
const char* const kHelperVariable = "LERNOVA_DIALOG_HELPER";

// Only the presence of the variable counts, not its value, so the "1" given to the child has no
// meaning of its own.
bool InHelperRun() {
    return qEnvironmentVariableIsSet(kHelperVariable);
}

// The box function a data row calls. The watcher callbacks read it too, to know which buttons and
// which icon to expect.
enum class Box { OkCancel, YesNo, Stop, Input };

}  // namespace

// Lets Box travel through the QVariant-based columns of QTest (addColumn and QFETCH). The macro
// has to stand at global scope, hence after the anonymous namespace is closed.
Q_DECLARE_METATYPE(Box)

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void queuedAnswers();
    void realBoxes_data();
    void realBoxes();
    void enterAndEscOnAQuestionGiveTheSafeAnswer_data();
    void enterAndEscOnAQuestionGiveTheSafeAnswer();
    void inputBoxTakesWhatTheFileCanHold();
    void inputBoxNoteCoversNoButton();
    void aBoxWaitsForTheIconsLookedUpAhead();
    void brokenExpectationsFail_data();
    void brokenExpectationsFail();

    // Run only as a child process by brokenExpectationsFail; each one fails on purpose.
    void helperUnexpectedBox();
    void helperUnexpectedInput();
    void helperWrongTitle();
    void helperMissingBox();
};

// Queues seven answers, asks seven questions in the same order and checks both what came back and
// what was recorded about each box. Afterwards it checks that a box is real again once the queue
// object is gone.
void TestDialogs::queuedAnswers() {
    const QString prompt = QStringLiteral("Please enter the first Student's name:\r(You can add more)");
    {
        // The braces matter: the answers stand in for real boxes as long as this object lives, and
        // the last part of the test needs it destroyed.
        DialogAnswers answers;
        // Answers are used up in the order queued. One with a title also checks the title of the
        // box it meets; one without, such as Cancel() here, takes any title.
        answers.Ok(QStringLiteral("Confirm Delete Student"))
            .Cancel()
            .Yes(QStringLiteral("Stop Test"))
            .No()
            .StopOk(QStringLiteral("Unable to Delete Question"))
            .Input(QStringLiteral("Ann"), QStringLiteral("Welcome"))
            .InputCancel();
        QCOMPARE(answers.Pending(), 7);
        QCOMPARE(MsgBoxOkCancel(nullptr, QStringLiteral("Are you sure?"),
                                QStringLiteral("Confirm Delete Student")),
                 MsgAnswer::Ok);
        QCOMPARE(MsgBoxOkCancel(nullptr, QStringLiteral("Reset?"), QStringLiteral("Any title")),
                 MsgAnswer::Cancel);
        QCOMPARE(MsgBoxYesNo(nullptr, QStringLiteral("Stop this test?"), QStringLiteral("Stop Test")),
                 MsgAnswer::Yes);
        QCOMPARE(MsgBoxYesNo(nullptr, QStringLiteral("Stop?"), QStringLiteral("Lernova")), MsgAnswer::No);
        MsgBoxStop(nullptr, QStringLiteral("Each Subject must contain at least one Question."),
                   QStringLiteral("Unable to Delete Question"));
        // The queued "Ann" is returned and not the default text; the default only shows up in the
        // recorded request, checked below as shown[5].
        QCOMPARE(InputBox(nullptr, prompt, QStringLiteral("Welcome"), QStringLiteral("default")),
                 QStringLiteral("Ann"));
        // A cancelled input box gives empty text. QCOMPARE treats null and empty strings as equal,
        // so this does not tell the two apart.
        QCOMPARE(InputBox(nullptr, prompt, QStringLiteral("Other")), QString());
        QVERIFY(answers.Verify());
        QCOMPARE(answers.Pending(), 0);

        const std::vector<DialogRequest>& shown = answers.Shown();
        // Checked before any element is read: a failed QCOMPARE returns from the test, so the
        // indexes below stay within range.
        QCOMPARE(shown.size(), size_t(7));
        QCOMPARE(shown[0].kind, DialogKind::OkCancel);
        QCOMPARE(shown[0].prompt, QStringLiteral("Are you sure?"));
        QCOMPARE(shown[2].kind, DialogKind::YesNo);
        QCOMPARE(shown[4].kind, DialogKind::Stop);
        QCOMPARE(shown[4].title, QStringLiteral("Unable to Delete Question"));
        QCOMPARE(shown[5].kind, DialogKind::Input);
        // The request keeps the prompt as the caller passed it, with its "\r". Turning that into a
        // line feed is seen only on the real boxes, in realBoxes.
        QCOMPARE(shown[5].prompt, prompt);
        QCOMPARE(shown[5].defaultText, QStringLiteral("default"));
    }
    // With the answers gone, the real box is back.
    bool seen = false;
    // The watcher has to exist before the box is opened, because MsgBoxStop does not return until
    // the box is closed, which this callback does.
    ModalWatcher watcher([&](QWidget* modal) {
        seen = qobject_cast<QMessageBox*>(modal) != nullptr;
        modal->close();
    });
    MsgBoxStop(nullptr, QStringLiteral("Shown"), QStringLiteral("Real"));
    QVERIFY(seen);
}

// "accept" picks the OK or Yes side, and "typed" matters only to input boxes. Stop has a single
// row, as its callers get no answer to compare. The "ignored" row types text and then cancels, so
// that text must not come back.
void TestDialogs::realBoxes_data() {
    QTest::addColumn<Box>("box");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typed");
    QTest::newRow("OK/Cancel, OK") << Box::OkCancel << true << QString();
    QTest::newRow("OK/Cancel, Cancel") << Box::OkCancel << false << QString();
    QTest::newRow("Yes/No, Yes") << Box::YesNo << true << QString();
    QTest::newRow("Yes/No, No") << Box::YesNo << false << QString();
    QTest::newRow("stop") << Box::Stop << true << QString();
    QTest::newRow("input, typed") << Box::Input << true << QStringLiteral("Ann & Bo");
    QTest::newRow("input, Cancel") << Box::Input << false << QStringLiteral("ignored");
}

// Without answers the real boxes show the icon, the title and the prompt's lines.
void TestDialogs::realBoxes() {
    QFETCH(Box, box);
    QFETCH(bool, accept);
    QFETCH(QString, typed);
    // The carriage return must appear as a line feed, while the <b> tags must stay visible as
    // typed characters. The "lines" string below is what both kinds of box should show.
    const QString prompt = QStringLiteral("First line\rsecond <b>line</b>");
    const QString lines = QStringLiteral("First line\nsecond <b>line</b>");
    const QString title = QStringLiteral("Title");

    // Set only after the callback has recognised the box and its comparisons have passed. A failed
    // QCOMPARE in the callback leaves just the callback, not the test function.
    bool checked = false;
    ModalWatcher watcher([&](QWidget* modal) {
        QCOMPARE(modal->windowTitle(), title);
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            QCOMPARE(message->text(), lines);
            QCOMPARE(message->textFormat(), Qt::PlainText);
            QCOMPARE(message->icon(), box == Box::Stop ? QMessageBox::Critical : QMessageBox::Question);
            // button() gives null for a button the box lacks, so this checks both ways: Cancel is
            // there for OK/Cancel and absent from the other boxes. The next line does the same for
            // No.
            QCOMPARE(message->button(QMessageBox::Cancel) != nullptr, box == Box::OkCancel);
            QCOMPARE(message->button(QMessageBox::No) != nullptr, box == Box::YesNo);
            checked = true;
            const bool yesNo = box == Box::YesNo;
            // A Stop row must keep accept true: it then clicks OK. With false it would ask for
            // Cancel, which the check above has just shown to be missing, and click through a null
            // pointer.
            message->button(accept ? (yesNo ? QMessageBox::Yes : QMessageBox::Ok)
                                   : (yesNo ? QMessageBox::No : QMessageBox::Cancel))
                ->click();
        } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            QCOMPARE(input->labelText(), lines);
            QCOMPARE(input->textValue(), QStringLiteral("default"));
            checked = true;
            // The text is set before the choice in both cases, so the Cancel row proves that typed
            // text is dropped and not merely that none was entered.
            input->setTextValue(typed);
            accept ? input->accept() : input->reject();
        } else {
            modal->close();
        }
    });
    // Each call blocks until the callback above has answered its box, so the comparison here runs
    // after the checks made inside the box.
    switch (box) {
        case Box::OkCancel:
            QCOMPARE(MsgBoxOkCancel(nullptr, prompt, title), accept ? MsgAnswer::Ok : MsgAnswer::Cancel);
            break;
        case Box::YesNo:
            QCOMPARE(MsgBoxYesNo(nullptr, prompt, title), accept ? MsgAnswer::Yes : MsgAnswer::No);
            break;
        case Box::Stop:
            MsgBoxStop(nullptr, prompt, title);
            break;
        case Box::Input:
            QCOMPARE(InputBox(nullptr, prompt, title, QStringLiteral("default")), accept ? typed : QString());
            break;
    }
    QVERIFY(watcher.Verify());
    QVERIFY(checked);
}

// Both keys are tried on both kinds of question, and the expected answer depends on the box alone:
// No for Yes/No, Cancel for OK/Cancel.
void TestDialogs::enterAndEscOnAQuestionGiveTheSafeAnswer_data() {
    QTest::addColumn<Box>("box");
    QTest::addColumn<int>("key");
    QTest::newRow("OK/Cancel, Enter") << Box::OkCancel << int(Qt::Key_Return);
    QTest::newRow("OK/Cancel, Esc") << Box::OkCancel << int(Qt::Key_Escape);
    QTest::newRow("Yes/No, Enter") << Box::YesNo << int(Qt::Key_Return);
    QTest::newRow("Yes/No, Esc") << Box::YesNo << int(Qt::Key_Escape);
}

// Enter pressed once too often on a question before something that cannot be undone must
// not do it.
void TestDialogs::enterAndEscOnAQuestionGiveTheSafeAnswer() {
    QFETCH(Box, box);
    QFETCH(int, key);
    // Noted inside the box and verified after it has closed. It stays false if the modal window is
    // no QMessageBox, so that case fails too.
    bool safeIsDefault = false;
    ModalWatcher watcher([&](QWidget* modal) {
        // The box is answered first: a failed check must not leave it open.
        if (auto* message = qobject_cast<QMessageBox*>(modal))
            safeIsDefault = message->defaultButton() ==
                            message->button(box == Box::YesNo ? QMessageBox::No : QMessageBox::Cancel);
        // The key goes to the dialog itself and not to a button, so the result depends on the
        // dialog's own handling of Enter and Esc.
        QTest::keyClick(modal, static_cast<Qt::Key>(key));
    });
    const QString prompt = QStringLiteral("Reset the scores of all 38 students?");
    if (box == Box::YesNo) {
        QCOMPARE(MsgBoxYesNo(nullptr, prompt, QStringLiteral("Stop Test")), MsgAnswer::No);
    } else {
        QCOMPARE(MsgBoxOkCancel(nullptr, prompt, QStringLiteral("Confirm Reset")), MsgAnswer::Cancel);
    }
    QVERIFY(watcher.Verify());
    QVERIFY(safeIsDefault);
}

// Every answer of an input box is stored (a name, a subject): its text follows the file's rules,
// and a long stored default shows whole.
void TestDialogs::inputBoxTakesWhatTheFileCanHold() {
    // 40000 characters are more than QLineEdit's default limit of 32767. A box that left that
    // limit in place would cut the default text, and the comparison in the callback would fail.
    const QString stored(40000, QLatin1Char('a'));
    QString note;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        QVERIFY(input != nullptr);
        QCOMPARE(input->textValue(), stored);
        auto* edit = input->findChild<QLineEdit*>();
        QVERIFY(edit != nullptr);
        // With everything selected, insert() replaces the long default, so the result holds only
        // what is left of the new text.
        edit->selectAll();
        edit->insert(QStringLiteral("Łukasz Дмитрий"));
        QVERIFY(StoredTextNote(edit) != nullptr);
        // Copied while the box is open, since the label belongs to the edit field's dialog and may
        // be gone once InputBox has returned.
        note = StoredTextNote(edit)->text();
        input->accept();
    });
    // "Ł" and the seven Cyrillic letters are dropped, while the space between the two words stays.
    // That is why the expected text ends in a space.
    QCOMPARE(InputBox(nullptr, QStringLiteral("Name:"), QStringLiteral("Title"), stored), QStringLiteral("ukasz "));
    QVERIFY(watcher.Verify());
    QVERIFY(note.contains(QStringLiteral("Ł")));
    QVERIFY(note.contains(QStringLiteral("Д")));
}

// The welcome box: its note makes room between the box and the buttons instead of hiding OK.
void TestDialogs::inputBoxNoteCoversNoButton() {
    // Positions are collected while the box is open and compared after it closes, when the widgets
    // themselves can no longer be relied on.
    QRect note;
    QList<QRect> buttons;
    QString typed;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        QVERIFY(input != nullptr);
        auto* edit = input->findChild<QLineEdit*>();
        QVERIFY(edit != nullptr);
        edit->setFocus();
        // Goes through the clipboard and Ctrl+V to test a real paste. The text needs both
        // corrections at once: "Ł" is dropped and the line feed becomes a space, giving "ukasz
        // Nowak".
        QApplication::clipboard()->setText(QStringLiteral("Łukasz\nNowak"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QLabel* label = StoredTextNote(edit);
        QVERIFY(label != nullptr);
        QTRY_VERIFY(label->isVisible());
        // Showing the note can leave layout work pending. It is finished here first; otherwise the
        // rectangles read below could still be those from before the note made room.
        QCoreApplication::sendPostedEvents();
        input->layout()->activate();
        // All rectangles are mapped to the dialog's coordinates. Widgets with different parents
        // could not be compared by their own geometry.
        note = QRect(label->mapTo(input, QPoint(0, 0)), label->size());
        for (QPushButton* button : input->findChildren<QPushButton*>())
            buttons << QRect(button->mapTo(input, QPoint(0, 0)), button->size());
        QVERIFY(!note.intersects(QRect(edit->mapTo(input, QPoint(0, 0)), edit->size())));
        QVERIFY(label->text().contains(QStringLiteral("Line breaks and tabs became spaces")));
        typed = edit->text();
        input->accept();
    });
    QCOMPARE(InputBox(nullptr, QStringLiteral("Please enter the first Student's name:"),
                      QStringLiteral("Welcome to the Skolaro program")),
             QStringLiteral("ukasz Nowak"));
    QVERIFY(watcher.Verify());
    QCOMPARE(typed, QStringLiteral("ukasz Nowak"));
    // Without this check an empty list would let the loop below pass without comparing anything.
    QVERIFY(!buttons.isEmpty());
    for (const QRect& button : std::as_const(buttons)) QVERIFY(!note.intersects(button));
}

// The look-up ahead runs on its own thread; a box is built only once it is over, and its
// buttons have the icons the style gives them.
void TestDialogs::aBoxWaitsForTheIconsLookedUpAhead() {
    // The starting values make the test fail if the callback never fills them in: the look-up
    // would count as pending, and okHasIcon would differ from iconsWanted.
    bool pendingWhenShown = true;
    bool okHasIcon = false;
    bool iconsWanted = true;
    ModalWatcher watcher([&](QWidget* modal) {
        pendingWhenShown = IconsReadAheadPending();
        auto* buttons = modal->findChild<QDialogButtonBox*>();
        QVERIFY(buttons != nullptr);
        okHasIcon = !buttons->button(QDialogButtonBox::Ok)->icon().isNull();
        // Styles differ on whether dialog buttons carry icons, so the test asks the style and
        // expects the OK button to agree, instead of demanding an icon everywhere.
        iconsWanted = modal->style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, buttons) != 0;
        qobject_cast<QDialog*>(modal)->reject();
    });
    StartIconsReadAhead();
    QCOMPARE(InputBox(nullptr, QStringLiteral("Name:"), QStringLiteral("Title")), QString());
    QVERIFY(watcher.Verify());
    QVERIFY(!pendingWhenShown);
    QCOMPARE(okHasIcon, iconsWanted);

    // A box answered by a test waits as well.
    StartIconsReadAhead();
    DialogAnswers answers;
    answers.InfoOk();
    MsgBoxInfo(nullptr, QStringLiteral("Saved."), QStringLiteral("Title"));
    QVERIFY(answers.Verify());
    // MsgBoxInfo has returned without showing a real box, yet the look-up must be over by now.
    QVERIFY(!IconsReadAheadPending());
}

// Each row names a helper slot and a piece of text its failure must print. In the first row "\\r"
// is a backslash and an r: the helper's prompt holds a real carriage return, which the message
// shows escaped.
void TestDialogs::brokenExpectationsFail_data() {
    QTest::addColumn<QString>("helper");
    QTest::addColumn<QString>("message");
    QTest::newRow("unexpected box") << QStringLiteral("helperUnexpectedBox")
                                    << QStringLiteral(
                                           "Unexpected OK/Cancel box titled \"Confirm Reset\" asking "
                                           "\"Are you sure?\\rReally?\"");
    QTest::newRow("unexpected input box") << QStringLiteral("helperUnexpectedInput")
                                          << QStringLiteral("Unexpected Input box titled \"Welcome\"");
    QTest::newRow("wrong title") << QStringLiteral("helperWrongTitle")
                                 << QStringLiteral(
                                        "Expected OK/Cancel box titled \"Confirm Delete\", got "
                                        "OK/Cancel box titled \"Confirm Reset\"");
    QTest::newRow("box never shown") << QStringLiteral("helperMissingBox")
                                     << QStringLiteral(
                                            "Expected boxes never appeared: Stop \"Invalid Number\"");
}

void TestDialogs::brokenExpectationsFail() {
    // Keeps a child from starting children of its own, should this test be run with the variable
    // set.
    if (InHelperRun()) QSKIP("inside a helper run");
    QFETCH(QString, helper);
    QFETCH(QString, message);
    QProcess child;
    // The child gets exactly the environment set here, so it starts from a full copy of this
    // process's own and adds the one variable.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kHelperVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // readAll() below reads standard output only. Merging makes sure that test results and qInfo
    // lines are both found, whichever channel they are written to.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // QtTest takes the names of test functions as arguments, so the child runs the one helper and
    // not the whole class.
    child.start(QCoreApplication::applicationFilePath(), {helper});
    QVERIFY(child.waitForFinished(60000));  // it ends by itself: no box waits for a click
    const QString output = QString::fromUtf8(child.readAll());
    // QtTest's exit code is non-zero when a test fails. The FAIL line checked next ties the
    // failure to the named helper, and the message check ties it to the right cause.
    QVERIFY2(child.exitCode() != 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("FAIL!  : TestDialogs::%1()").arg(helper)), qPrintable(output));
    QVERIFY2(output.contains(message), qPrintable(output));
    // The code under test went on with Cancel (or empty text) as its answer.
    if (helper != QStringLiteral("helperMissingBox")) {
        QVERIFY2(output.contains(QStringLiteral("went on with Cancel")), qPrintable(output));
    }
}

void TestDialogs::helperUnexpectedBox() {
    if (!InHelperRun()) QSKIP("helper of brokenExpectationsFail");
    // An empty queue still takes the place of the real boxes, so the box below counts as
    // unexpected instead of opening and waiting for a click.
    DialogAnswers answers;
    if (MsgBoxOkCancel(nullptr, QStringLiteral("Are you sure?\rReally?"), QStringLiteral("Confirm Reset")) ==
        MsgAnswer::Cancel) {
        qInfo("went on with Cancel");
    }
}

void TestDialogs::helperUnexpectedInput() {
    if (!InHelperRun()) QSKIP("helper of brokenExpectationsFail");
    DialogAnswers answers;
    // The default "x" is there so that empty text can only mean Cancel, not a default handed back.
    if (InputBox(nullptr, QStringLiteral("Name?"), QStringLiteral("Welcome"), QStringLiteral("x"))
            .isEmpty()) {
        qInfo("went on with Cancel");
    }
}

void TestDialogs::helperWrongTitle() {
    if (!InHelperRun()) QSKIP("helper of brokenExpectationsFail");
    DialogAnswers answers;
    // An OK is waiting, but for another title. The box below must therefore get Cancel, not the
    // queued OK.
    answers.Ok(QStringLiteral("Confirm Delete"));
    if (MsgBoxOkCancel(nullptr, QStringLiteral("Reset?"), QStringLiteral("Confirm Reset")) ==
        MsgAnswer::Cancel) {
        qInfo("went on with Cancel");
    }
}

void TestDialogs::helperMissingBox() {
    if (!InHelperRun()) QSKIP("helper of brokenExpectationsFail");
    DialogAnswers answers;
    // No box is opened after this, so the one queued answer is still waiting when Verify() runs.
    answers.StopOk(QStringLiteral("Invalid Number"));
    answers.Verify();
}

// Supplies a main() that creates the QApplication the widgets need and reads test names from the
// command line, which brokenExpectationsFail relies on when it starts this program again.
QTEST_MAIN(TestDialogs)
#include "tst_toolkit_dialogs.moc"
