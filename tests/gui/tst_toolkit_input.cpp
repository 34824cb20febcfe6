// What a person's clicks, keys, wheel and pastes can do to the controls: option buttons
// that act like option buttons, a wheel that leaves unfocused drop-downs alone, keys with
// Alt, Ctrl or Meta that type nothing, boxes whose text is stored, and texts that fit one line.
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "support/typing.h"
#include "toolkit/controls.h"
#include "toolkit/twips.h"

using namespace lernova;

namespace {

// A window like the students window: thirteen level buttons straight in the window and two
// view options in a frame of their own, with a box before and a button after them.
struct LevelsAndViews {
    // Qt's default tab order is the order of creation, so the box, the levels, the view options
    // and the last button must be made in this order; the tab walk in eachOptionGroupIsOneTabStop
    // expects it.
    LevelsAndViews() {
        SetClientSizeTw(&window, 9000, 2000);
        box = MakeTextBox(&window, 60, 60, 2000, 300);
        // Each button is 585 twips wide and they stand 600 apart, so they do not overlap; level 12
        // starts at 60 + 12 * 600 = 7260 and ends at 7845, inside the 9000 of the window.
        for (int level = 0; level <= 12; ++level)
            levels.Add(level, MakeOption(&window, QString::number(level), 60 + level * 600, 500, 585, 300));
        QFrame* frame = MakeFrame(&window, QStringLiteral("Show Scores for one"), 60, 900, 4000, 600);
        // The options' parent is the frame, so their positions count from its corner, and they are
        // no siblings of the level buttons. Qt's own exclusion of radio buttons works among
        // siblings.
        views.Add(0, MakeOption(frame, QStringLiteral("Student"), 240, 285, 1500, 270));
        views.Add(1, MakeOption(frame, QStringLiteral("Subject"), 2040, 285, 1500, 270));
        after = MakeButton(&window, QStringLiteral("After"), 60, 1600, 1000, 300);
        // Both selections are made here, before a test attaches its spy, so they do not count as
        // clicks there.
        levels.SetValue(3);
        views.SetValue(0);
        window.show();
        window.activateWindow();
    }
    // Members are destroyed in reverse order. With the window declared first, both groups are gone
    // before the window and the buttons in it.
    QWidget window;
    TextBox* box = nullptr;
    OptionGroup levels;
    OptionGroup views;
    QPushButton* after = nullptr;
};

// Focuses start, presses Tab the given number of times and returns the object name of the widget
// reached after each press. start itself is not listed unless the walk comes round to it. Unnamed
// widgets give empty strings, so callers name theirs first. With level 3 and Student selected,
// three steps from the box give "level 3", "Student", "after".
QStringList TabWalk(QWidget* start, int steps) {
    QStringList seen;
    start->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < steps; ++i) {
        // The key goes to whatever has the focus now, not to start, as a keyboard would send it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        seen << (focused != nullptr ? focused->objectName() : QStringLiteral("(none)"));
    }
    return seen;
}

// Four answers one under the other, as in a multiple-choice test.
struct Answers {
    // No option is selected here, because one row of the arrow key test starts from an empty
    // selection. The last option ends at 60 + 3 * 600 + 500 = 2360, inside the height of 2600.
    Answers() {
        SetClientSizeTw(&window, 4000, 2600);
        for (int j = 0; j < 4; ++j)
            options.Add(j, MakeOption(&window, QStringLiteral("answer %1").arg(j), 60, 60 + j * 600, 3000, 500));
        window.show();
        window.activateWindow();
    }
    QWidget window;
    OptionGroup options;
};

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. Each test builds its own window, and those that paste fill
// the clipboard themselves, so none depends on what an earlier one left.
class TestInput : public QObject {
    Q_OBJECT
private slots:
    void clickOnTheSelectedOptionKeepsIt();
    void eachOptionGroupIsOneTabStop();
    void arrowKeysMoveTheSelectionWithTheFocus_data();
    void arrowKeysMoveTheSelectionWithTheFocus();
    void wheelChangesOnlyTheFocusedDropDown();
    void keysWithAltCtrlOrMetaTypeNothing_data();
    void keysWithAltCtrlOrMetaTypeNothing();
    void storedTextTakesWhatTheFileCanHold();
    void storedTextIsShownWholeAndTheLimitIsForTyping();
    void pasteFitsOneLineAndTheLimit_data();
    void pasteFitsOneLineAndTheLimit();
    void noteCoversNoControl();
    void oneLineLabelElidesOnlyWhatDoesNotFit();
    void dropDownElidesAndItsListStaysOnTheScreen();
};

// The view option selected in another frame must not let a level button be cleared.
void TestInput::clickOnTheSelectedOptionKeepsIt() {
    LevelsAndViews w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QSignalSpy clicks(&w.levels, &OptionGroup::Click);
    QTest::mouseClick(w.levels(3), Qt::LeftButton);
    QVERIFY(w.levels(3)->isChecked());
    QCOMPARE(w.levels.Selected(), 3);
    QTest::mouseClick(w.views(0), Qt::LeftButton);
    QVERIFY(w.views(0)->isChecked());
    // Covers both clicks above: pressing an option that is already selected changes nothing and
    // must not be announced.
    QCOMPARE(clicks.count(), 0);
    QTest::mouseClick(w.levels(5), Qt::LeftButton);
    QCOMPARE(w.levels.Selected(), 5);
    QVERIFY(w.views(0)->isChecked());  // groups in different frames do not exclude one another
    // Only the move from 3 to 5 counts, which makes one Click out of three mouse clicks.
    QCOMPARE(clicks.count(), 1);
}

// Tab reaches every group once, on its selected button, whichever group had the focus.
void TestInput::eachOptionGroupIsOneTabStop() {
    LevelsAndViews w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.box->setObjectName(QStringLiteral("box"));
    for (const auto& [index, option] : w.levels) option->setObjectName(QStringLiteral("level %1").arg(index));
    w.views(0)->setObjectName(QStringLiteral("Student"));
    w.views(1)->setObjectName(QStringLiteral("Subject"));
    w.after->setObjectName(QStringLiteral("after"));
    // Seven steps go once round the window and on into a second round, which shows that the wrap
    // from the last button to the box lands on the selected options again.
    const QStringList expected{"level 3", "Student", "after", "box", "level 3", "Student", "after"};
    QCOMPARE(TabWalk(w.box, 7), expected);
    QTest::mouseClick(w.levels(8), Qt::LeftButton);
    QTest::mouseClick(w.views(1), Qt::LeftButton);
    // The clicks moved the selections to level 8 and Subject, and the tab stop of each group must
    // have moved along. The walk starts at the box again, since the clicks left the focus
    // elsewhere.
    QCOMPARE(TabWalk(w.box, 3), (QStringList{"level 8", "Subject", "after"}));
}

void TestInput::arrowKeysMoveTheSelectionWithTheFocus_data() {
    QTest::addColumn<int>("start");       // the option with the focus; -1: none selected, focus on 0
    QTest::addColumn<QList<int>>("keys");  // Qt keys pressed one after the other
    QTest::addColumn<QList<int>>("after");  // the option selected and focused after each key
    QTest::addColumn<QList<int>>("disabled");
    const int down = Qt::Key_Down, up = Qt::Key_Up, right = Qt::Key_Right, left = Qt::Key_Left;
    // With nothing selected the focus is on option 0, so the first Down selects 1 and not 0.
    QTest::newRow("down from nothing selected") << -1 << QList<int>{down, down} << QList<int>{1, 2} << QList<int>{};
    QTest::newRow("right and left as down and up")
        << 1 << QList<int>{right, right, left} << QList<int>{2, 3, 2} << QList<int>{};
    // From 3, the last option, Down wraps to 0; Up wraps back to 3 and then goes to 2.
    QTest::newRow("round the ends") << 3 << QList<int>{down, up, up} << QList<int>{0, 3, 2} << QList<int>{};
    // Option 1 is skipped both ways: Down from 0 lands on 2, and Up from 2 lands on 0.
    QTest::newRow("over a disabled one") << 0 << QList<int>{down, up} << QList<int>{2, 0} << QList<int>{1};
}

void TestInput::arrowKeysMoveTheSelectionWithTheFocus() {
    QFETCH(int, start);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, after);
    QFETCH(QList<int>, disabled);
    Answers w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    for (int j : disabled) w.options(j)->setEnabled(false);
    if (start >= 0) w.options.SetValue(start);
    // A start of -1 becomes 0 here, so an option has the focus although none is selected.
    w.options(std::max(start, 0))->setFocus();
    // The focus arrives only once the window system has made the window active, so this waits for
    // it. Keys sent earlier could find no focused widget.
    QTRY_VERIFY(w.options(std::max(start, 0))->hasFocus());
    QSignalSpy clicks(&w.options, &OptionGroup::Click);
    for (int i = 0; i < keys.size(); ++i) {
        // The target is looked up anew for each key, so the second key starts from where the first
        // one moved the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(keys[i]));
        QCOMPARE(w.options.Selected(), after[i]);
        QVERIFY(w.options(after[i])->hasFocus());
        QCOMPARE(clicks.count(), i + 1);  // one Click for each change
        // The signal's first argument is the index of the option now selected.
        QCOMPARE(clicks.last().at(0).toInt(), after[i]);
    }
}

void TestInput::wheelChangesOnlyTheFocusedDropDown() {
    QWidget window;
    DropDown* level = MakeDropDown(&window, 0, 0, 1000, 300);
    TextBox* other = MakeTextBox(&window, 0, 400, 1000, 300);
    for (const char* item : {"K", "1", "2", "3"}) level->AddItem(QString::fromLatin1(item));
    // The list starts on "1", with a neighbour on either side. This comes before the spy is
    // attached, so it is not counted.
    level->SetListIndex(1);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // Sends one wheel event to the middle of the drop-down. A positive count turns the wheel
    // towards the user, as -120 is one notch down in Qt, which moves to the next item. sendEvent
    // delivers at once, so the result can be checked straight after the call.
    const auto wheel = [level](int notches) {
        const QPointF at(level->width() / 2.0, level->height() / 2.0);
        QWheelEvent event(at, level->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(level, &event);
    };
    QSignalSpy clicks(level, &DropDown::Click);
    wheel(1);
    QCOMPARE(level->ListIndex(), 1);
    QVERIFY(other->hasFocus());  // and the wheel took no focus
    QCOMPARE(clicks.count(), 0);
    level->setFocus();
    QTRY_VERIFY(level->hasFocus());
    // The same notch that did nothing before now moves the index from 1 to 2, with one Click. It
    // proves that the event itself is able to change the list.
    wheel(1);
    QCOMPARE(level->ListIndex(), 2);
    QCOMPARE(clicks.count(), 1);
}

void TestInput::keysWithAltCtrlOrMetaTypeNothing_data() {
    QTest::addColumn<bool>("textBox");  // a TextBox, or a bare line edit such as an input box's
    QTest::addColumn<int>("modifiers");
    // Two kinds of box times four sets of modifiers make eight rows. The bare line edit shows that
    // the rule does not depend on the TextBox class.
    for (const bool textBox : {true, false}) {
        const char* kind = textBox ? "text box" : "line edit";
        QTest::addRow("%s, Alt", kind) << textBox << int(Qt::AltModifier);
        QTest::addRow("%s, Ctrl", kind) << textBox << int(Qt::ControlModifier);
        QTest::addRow("%s, Meta", kind) << textBox << int(Qt::MetaModifier);
        QTest::addRow("%s, Alt+Shift", kind) << textBox << int(Qt::AltModifier | Qt::ShiftModifier);
    }
}

void TestInput::keysWithAltCtrlOrMetaTypeNothing() {
    QFETCH(bool, textBox);
    QFETCH(int, modifiers);
    QWidget window;
    QLineEdit* box = textBox ? MakeTextBox(&window, 0, 0, 3000, 300) : new QLineEdit(&window);
    window.show();
    // setText leaves the cursor at the end, so the plain h further down makes "Miah".
    box->setText(QStringLiteral("Mia"));
    box->setFocus();
    for (const char key : {'d', 'h'}) {
        // As a real keyboard sends them: the key's character comes along.
        QTest::keyClick(box, key, Qt::KeyboardModifiers(modifiers));
    }
    // Checked after both keys, so it catches a letter typed as well as one deleted by a key
    // combination.
    QCOMPARE(box->text(), QStringLiteral("Mia"));
    // Without a modifier the same key types, so the box was not simply deaf to keys.
    QTest::keyClick(box, 'h');
    QCOMPARE(box->text(), QStringLiteral("Miah"));
    // Shortcuts still work: Ctrl+A selects everything, and typing replaces it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("Zoe"));
    QCOMPARE(box->text(), QStringLiteral("Zoe"));
}

void TestInput::storedTextTakesWhatTheFileCanHold() {
    QWidget window;
    SetClientSizeTw(&window, 6000, 3000);
    TextBox* box = MakeTextBox(&window, 60, 60, 3000, 300, 30);
    box->SetStored();
    // Stays an ordinary box: it takes the focus away from the first one later and shows what a box
    // without SetStored accepts.
    TextBox* other = MakeTextBox(&window, 60, 1200, 3000, 300);
    QSignalSpy changes(box, &TextBox::Change);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    // The note is already there after SetStored, but hidden, as nothing has been refused yet.
    QLabel* note = StoredTextNote(box);
    QVERIFY(note != nullptr);
    QVERIFY(note->isHidden());

    TypeText(box, QStringLiteral("Łukasz"));
    // Only the first letter is refused and the five after it are kept, which gives the five
    // changes counted below.
    QCOMPARE(box->Text(), QStringLiteral("ukasz"));
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains(QStringLiteral("Ł")));
    QCOMPARE(changes.count(), 5);  // the refused key changed nothing

    // A paste keeps what the file can hold; the note names each other character once.
    box->insert(QStringLiteral(" Дмитрий Ł😀é"));
    // Two spaces are left side by side: the one before the Cyrillic name and the one after it,
    // with the name between them dropped. The last letter is kept.
    QCOMPARE(box->Text(), QStringLiteral("ukasz  é"));
    // The name holds one of these letters twice, yet the note may list it only once. The emoji
    // takes two UTF-16 units and must still appear as one whole character.
    for (const char* c : {"Ł", "Д", "м", "и", "т", "р", "й", "😀"}) QCOMPARE(note->text().count(QString::fromUtf8(c)), 1);
    QVERIFY(!note->text().contains(QStringLiteral("é")));
    // QRect's bottom() is the last row inside the box, so this tolerates an overlap of up to two
    // pixel rows.
    QVERIFY(note->geometry().top() >= box->geometry().bottom() - 1);  // beside the box, not over it
    QVERIFY(window.rect().contains(note->geometry()));

    // Leaving the box takes the note away; what is kept in the box is all there is.
    other->setFocus();
    QTRY_VERIFY(note->isHidden());
    QCOMPARE(box->Text(), QStringLiteral("ukasz  é"));

    // A box whose text is not stored takes anything.
    other->insert(QStringLiteral("Łukasz 😀"));
    QCOMPARE(other->Text(), QStringLiteral("Łukasz 😀"));
}

void TestInput::storedTextIsShownWholeAndTheLimitIsForTyping() {
    QWidget window;
    TextBox* box = MakeTextBox(&window, 0, 0, 3000, 300, 30);
    box->SetStored();
    window.show();
    box->setFocus();
    const QString stored = QStringLiteral("Alexandra Konstantinopoulou-Smithson");  // 36 characters
    QSignalSpy changes(box, &TextBox::Change);
    // A plain QLineEdit cuts setText at its maximum length. Here 36 characters must go whole into
    // a box limited to 30, with a single Change, or showing a stored text would shorten it.
    box->SetText(stored);
    QCOMPARE(box->Text(), stored);
    QCOMPARE(changes.count(), 1);
    box->end(false);
    QTest::keyClick(box, 'x');  // no key makes it longer
    QCOMPARE(box->Text(), stored);
    QTest::keyClick(box, Qt::Key_Backspace);
    // Deleting works above the limit and takes off one character, 36 to 35, without cutting the
    // text down to 30.
    QCOMPARE(box->Text(), stored.left(35));
    QTest::keyClick(box, 'n');
    // The n would restore the text just shortened, but 35 is still over 30, so the key is refused.
    QCOMPARE(box->Text(), stored.left(35));
    // One change from SetText and one from Backspace; the two refused keys add none.
    QCOMPARE(changes.count(), 2);
    // Typed text stops at the limit; a paste is cut there.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("Mia"));
    QCOMPARE(box->Text(), QStringLiteral("Mia"));
    box->insert(QStringLiteral(" Jensen-Abernathy-Fitzgerald-Okonkwo"));
    // Three characters are there already, so the first 27 of the inserted text fit and the rest is
    // dropped.
    QCOMPARE(box->Text(), QStringLiteral("Mia Jensen-Abernathy-Fitzgeral"));
    QCOMPARE(box->Text().size(), 30);
}

void TestInput::pasteFitsOneLineAndTheLimit_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("told");
    // Both sentences are compared word for word with the note, and the 30 must match the limit
    // that the test gives its box.
    const QString spaces = QStringLiteral("Line breaks and tabs became spaces");
    const QString cut = QStringLiteral("Only the first 30 characters are kept");
    // Every paste runs on both kinds of box with the same expected result: mending line breaks and
    // length does not depend on SetStored.
    for (const bool stored : {true, false}) {
        const char* kind = stored ? "stored" : "not stored";
        // The pair \r\n counts as one line break and gives one space, not two.
        QTest::addRow("%s, two lines", kind) << stored << QStringLiteral("Mia\r\nJensen") << QStringLiteral("Mia Jensen")
                                             << QStringList{spaces};
        // A tab, a lone \n, a lone \r and the Unicode line separator each become one space.
        QTest::addRow("%s, tabs and breaks", kind)
            << stored << QStringLiteral("a\tb\nc\rd\u2028e") << QStringLiteral("a b c d e") << QStringList{spaces};
        QTest::addRow("%s, 500 characters", kind)
            << stored << QString(500, QLatin1Char('x')) << QString(30, QLatin1Char('x')) << QStringList{cut};
        // The break becomes a space first, so "Mia " takes 4 of the 30 places and 26 of the 40
        // letters remain. The note gives both messages in this order.
        QTest::addRow("%s, both", kind) << stored << QStringLiteral("Mia\n") + QString(40, QLatin1Char('y'))
                                        << QStringLiteral("Mia ") + QString(26, QLatin1Char('y'))
                                        << QStringList{spaces, cut};
        QTest::addRow("%s, plain", kind) << stored << QStringLiteral("Mia") << QStringLiteral("Mia") << QStringList{};
    }
}

// A paste arrives as a person makes it (Ctrl+V): what a one-line box cannot show or hold is
// mended, and its note says how.
void TestInput::pasteFitsOneLineAndTheLimit() {
    QFETCH(bool, stored);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QStringList, told);
    QWidget window;
    SetClientSizeTw(&window, 6000, 3000);
    TextBox* box = MakeTextBox(&window, 60, 60, 3000, 300, 30);
    if (stored) box->SetStored();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setFocus();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->Text(), kept);
    // This check lets events run while it retries, so the limit may also come back shortly after
    // the key has been handled. If it stayed lifted, later typing could pass 30.
    QTRY_COMPARE(box->maxLength(), 30);
    QLabel* note = TextNote(box);
    if (told.isEmpty()) {
        // A plain paste may leave a box without a note or with a hidden one; both count as silent.
        QVERIFY(note == nullptr || note->isHidden());
        return;
    }
    QVERIFY(note != nullptr);
    QVERIFY(note->isVisible());
    // The note has one line for each message, so the split also checks their number and order.
    QCOMPARE(note->text().split(QLatin1Char('\n')), told);
    // Typing at the limit is refused without a word, as before.
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, QString(31, QLatin1Char('z')));
    QCOMPARE(box->Text(), QString(30, QLatin1Char('z')));
}

// Boxes packed as in the editor's question fields: the note finds room that hides nothing.
void TestInput::noteCoversNoControl() {
    QWidget window;
    SetClientSizeTw(&window, 11715, 2000);
    QPushButton* add = MakeButton(&window, QStringLiteral("Add Question"), 60, 60, 1335, 315);
    QPushButton* remove = MakeButton(&window, QStringLiteral("Delete Question"), 1440, 60, 1335, 315);
    QLabel* caption = MakeLabel(&window, QStringLiteral("Question:"), 60, 390, 800, 285);
    // The rows start 300 apart and the boxes are 285 high, which leaves 15 twips between them. A
    // note put straight under a box would cover the next row, so it has to look further for room.
    TextBox* question = MakeTextBox(&window, 900, 390, 6435, 285, 100);
    question->SetStored();
    TextBox* answer = MakeTextBox(&window, 900, 690, 3000, 285, 40);
    answer->SetStored();
    TextBox* wrong = MakeTextBox(&window, 5900, 690, 3000, 285, 50);
    TextBox* last = MakeTextBox(&window, 900, 990, 3000, 285, 40);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (TextBox* box : {question, answer}) {
        box->setFocus();
        // The text is far too long, holds a line break and ends in a character a stored box
        // refuses, so the note has several reasons to speak and may need more than one line.
        QApplication::clipboard()->setText(QString(400, QLatin1Char('q')) + QStringLiteral("\n\u0141"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QLabel* note = TextNote(box);
        QVERIFY(note != nullptr && note->isVisible());
        // The element type is spelled out because the list mixes buttons, a label and text boxes,
        // from which the compiler could not deduce one type. The box being filled is in the list
        // too.
        for (QWidget* control : std::initializer_list<QWidget*>{add, remove, caption, question, answer, wrong, last})
            QVERIFY2(!note->geometry().intersects(control->geometry()), qPrintable(control->metaObject()->className()));
        QVERIFY(window.rect().contains(note->geometry()));
    }
}

void TestInput::oneLineLabelElidesOnlyWhatDoesNotFit() {
    QWidget window;
    OneLineLabel* label = MakeOneLineLabel(&window, QString(), 0, 0, 1500, 330);
    SetBold(label, true);
    window.show();
    const QString name = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
    label->setText(name);
    // text() keeps the whole name; only ShownText is shortened, so code that reads the label back
    // loses nothing.
    QCOMPARE(label->text(), name);
    QVERIFY(label->ShownText().endsWith(QChar(0x2026)));
    // Without its last character, the ellipsis, the shown text must be an unchanged beginning of
    // the name.
    QVERIFY(name.startsWith(label->ShownText().chopped(1)));
    // Measured with the label's own bold font, which usually runs wider than the regular one.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->ShownText()) <= label->contentsRect().width());
    QCOMPARE(label->ToolTipText(), name);
    label->setText(QStringLiteral("Mia & Jo"));
    // The ampersand must appear as typed and not be taken for a shortcut mark. The short text also
    // has to clear the tool tip left by the long one.
    QCOMPARE(label->ShownText(), QStringLiteral("Mia & Jo"));
    QCOMPARE(label->ToolTipText(), QString());  // nothing hidden, no tip
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestInput::dropDownElidesAndItsListStaysOnTheScreen() {
    QWidget window;
    SetClientSizeTw(&window, 9000, 3000);
    DropDown* subjects = MakeDropDown(&window, 60, 60, 1815, 315);
    // Far wider than any screen, so a list sized to its longest item could not pass the checks
    // below.
    const QString huge(65535, QLatin1Char('W'));
    subjects->AddItem(QStringLiteral("Arithmetic"));
    subjects->AddItem(huge);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    subjects->SetListIndex(0);
    QCOMPARE(subjects->ShownText(), QStringLiteral("Arithmetic"));
    QCOMPARE(subjects->ToolTipText(), QString());
    subjects->SetListIndex(1);
    QCOMPARE(subjects->Text(), huge);
    QVERIFY(subjects->ShownText().endsWith(QChar(0x2026)));
    // A loose bound: it shows that the text was cut to about the box's width, whatever font the
    // machine has.
    QVERIFY(subjects->ShownText().size() < 100);
    QCOMPARE(subjects->ToolTipText(), huge);

    subjects->showPopup();
    // The view sits inside a popup window of its own, and it is that window's size and place on
    // the screen that matter.
    QWidget* popup = subjects->view()->window();
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(popup->width() <= window.width());
    QVERIFY(popup->width() >= subjects->width());
    QVERIFY(subjects->screen()->geometry().contains(popup->geometry()));
    QCOMPARE(subjects->view()->textElideMode(), Qt::ElideRight);
    // Only the first 40 characters are looked for, so the tip may be shortened or wrapped later
    // on. The item that fits has no tip at all.
    QVERIFY(subjects->itemData(1, Qt::ToolTipRole).toString().contains(huge.left(40)));
    QVERIFY(subjects->itemData(0, Qt::ToolTipRole).isNull());
    subjects->hidePopup();
}

// Makes the main function with a QApplication. The include after it is needed because a class with
// Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(TestInput)
#include "tst_toolkit_input.moc"
