// The controls: handlers run when, and only when, a value changes (also from code); adding
// items never selects; captions show '&' as '&'; colours, key codes and twips.
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "toolkit/controls.h"
#include "toolkit/twips.h"

using namespace lernova;

namespace {

// Counts the handler runs of one control while code sets its value twice.
struct ChangeCase {
    std::function<QWidget*(QWidget*)> make;                        // builds the control, primed with a value
    std::function<void(QWidget*, int)> set;                        // sets value 0 or 1
    std::function<QMetaObject::Connection(QWidget*, int*)> count;  // counts handler runs
};

QStringList Items() {
    return {QStringLiteral("K"), QStringLiteral("1"), QStringLiteral("2")};
}

}  // namespace

Q_DECLARE_METATYPE(ChangeCase)

class TestControls : public QObject {
    Q_OBJECT
private slots:
    void handlerOnlyOnChange_data();
    void handlerOnlyOnChange();
    void optionGroupReportsTheIndex();
    void addingNeverSelects();
    void listRemovalAndFocus();
    void dropDownItemTextAndSelectText();
    void dropDownChoiceByThePersonClicksOnce();
    void dropDownChoiceUndoneByItsHandlerClicksOnce();
    void dropDownWaitsForTheChoice();
    void dropDownGathersTypedDigits();
    void textBoxKeysAndLimit();
    void listKeyDown();
    void captionsArePlain();
    void frameColoursReachItsControls();
    void keyCodes_data();
    void keyCodes();
    void twipsAndColours();
    void centreOnScreen();
};

void TestControls::handlerOnlyOnChange_data() {
    QTest::addColumn<ChangeCase>("control");
    QTest::newRow("text box") << ChangeCase{
        [](QWidget* parent) { return MakeTextBox(parent, 0, 0, 1000, 300); },
        [](QWidget* w, int v) {
            static_cast<TextBox*>(w)->SetText(v ? QStringLiteral("b") : QStringLiteral("a"));
        },
        [](QWidget* w, int* n) {
            return QObject::connect(static_cast<TextBox*>(w), &TextBox::Change, [n] { ++*n; });
        }};
    QTest::newRow("drop-down") << ChangeCase{
        [](QWidget* parent) {
            auto* box = MakeDropDown(parent, 0, 0, 1000, 300);
            for (const QString& item : Items()) box->AddItem(item);
            return box;
        },
        [](QWidget* w, int v) { static_cast<DropDown*>(w)->SetListIndex(v); },
        [](QWidget* w, int* n) {
            return QObject::connect(static_cast<DropDown*>(w), &DropDown::Click, [n] { ++*n; });
        }};
    QTest::newRow("list box") << ChangeCase{
        [](QWidget* parent) {
            auto* box = MakeListBox(parent, 0, 0, 1000, 1000);
            for (const QString& item : Items()) box->AddItem(item);
            return box;
        },
        [](QWidget* w, int v) { static_cast<ListBox*>(w)->SetListIndex(v); },
        [](QWidget* w, int* n) {
            return QObject::connect(static_cast<ListBox*>(w), &ListBox::Click, [n] { ++*n; });
        }};
    QTest::newRow("check box") << ChangeCase{
        [](QWidget* parent) { return MakeCheck(parent, QStringLiteral("Use"), 0, 0, 1000, 300); },
        [](QWidget* w, int v) { static_cast<QCheckBox*>(w)->setChecked(v != 0); },
        [](QWidget* w, int* n) {
            return QObject::connect(static_cast<QCheckBox*>(w), &QCheckBox::toggled, [n] { ++*n; });
        }};
}

void TestControls::handlerOnlyOnChange() {
    QFETCH(ChangeCase, control);
    QWidget parent;
    QWidget* widget = control.make(&parent);
    control.set(widget, 0);
    int runs = 0;
    control.count(widget, &runs);
    control.set(widget, 0);
    QCOMPARE(runs, 0);  // the same value again
    control.set(widget, 1);
    QCOMPARE(runs, 1);
    control.set(widget, 1);
    QCOMPARE(runs, 1);
    control.set(widget, 0);
    QCOMPARE(runs, 2);
}

void TestControls::optionGroupReportsTheIndex() {
    QWidget frame;
    OptionGroup optLevel;
    for (int level = 0; level <= 12; ++level) {
        optLevel.Add(level, MakeOption(&frame, level == 0 ? QStringLiteral("K") : QString::number(level),
                                       300 * level, 0, 300, 300));
    }
    QSignalSpy spy(&optLevel, &OptionGroup::Click);
    QCOMPARE(optLevel.Selected(), -1);
    optLevel.SetValue(3);
    optLevel.SetValue(3);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 3);
    // The user's click on another button: that index, and the first is no longer selected.
    optLevel(12)->click();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 12);
    QCOMPARE(optLevel.Selected(), 12);
    QVERIFY(!optLevel(3)->isChecked());
    QCOMPARE(optLevel.LBound(), 0);
    QCOMPARE(optLevel.UBound(), 12);
}

void TestControls::addingNeverSelects() {
    QWidget parent;
    DropDown* drop = MakeDropDown(&parent, 0, 0, 1000, 300);
    ListBox* list = MakeListBox(&parent, 0, 400, 1000, 1000);
    QSignalSpy dropSpy(drop, &DropDown::Click);
    QSignalSpy listSpy(list, &ListBox::Click);
    for (const QString& item : Items()) {
        drop->AddItem(item);
        list->AddItem(item);
    }
    QCOMPARE(drop->ListIndex(), -1);
    QCOMPARE(list->ListIndex(), -1);
    QCOMPARE(drop->Text(), QString());
    QCOMPARE(list->Text(), QString());
    drop->SetListIndex(1);
    list->SetListIndex(1);
    drop->AddItem(QStringLiteral("3"));
    list->AddItem(QStringLiteral("3"));
    QCOMPARE(drop->ListIndex(), 1);
    QCOMPARE(list->ListIndex(), 1);
    QCOMPARE(dropSpy.count(), 1);
    QCOMPARE(listSpy.count(), 1);
    drop->Clear();
    QCOMPARE(drop->ListCount(), 0);
    QCOMPARE(dropSpy.count(), 1);
}

void TestControls::listRemovalAndFocus() {
    QWidget window;
    ListBox* list = MakeListBox(&window, 0, 0, 1500, 1500);
    TextBox* other = MakeTextBox(&window, 0, 1600, 1500, 300);
    other->setFocus();
    for (const char* name : {"Ann", "Ben", "Cy", "Dot"}) list->AddItem(QString::fromLatin1(name));
    QSignalSpy spy(list, &ListBox::Click);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Taking the focus picks no item by itself.
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list->hasFocus());
    QCOMPARE(list->ListIndex(), -1);
    QCOMPARE(spy.count(), 0);

    list->SetListIndex(2);
    QCOMPARE(spy.count(), 1);
    list->RemoveItem(0);  // before the selection: the same student stays selected
    QCOMPARE(list->Text(), QStringLiteral("Cy"));
    list->RemoveItem(1);  // the selected one: none is selected
    QCOMPARE(list->ListIndex(), -1);
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(list->ListCount(), 2);
    QCOMPARE(list->ItemText(1), QStringLiteral("Dot"));
    // The user's arrow key selects and reports it.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(spy.count(), 2);
    QVERIFY(list->ListIndex() >= 0);

    // After clearing and refilling, taking the focus still picks nothing.
    list->Clear();
    list->AddItem(QStringLiteral("Eve"));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list->hasFocus());
    QCOMPARE(list->ListIndex(), -1);
    QCOMPARE(spy.count(), 2);
}

void TestControls::dropDownItemTextAndSelectText() {
    QWidget parent;
    DropDown* drop = MakeDropDown(&parent, 0, 0, 1000, 300);
    QSignalSpy spy(drop, &DropDown::Click);
    drop->SetItemText(0, QStringLiteral("Arithmetic"));  // index == count appends
    drop->SetItemText(1, QStringLiteral("Spelling"));
    drop->SetItemText(0, QStringLiteral("Maths"));
    QCOMPARE(drop->ListCount(), 2);
    QCOMPARE(drop->ItemText(0), QStringLiteral("Maths"));
    QCOMPARE(drop->SelectText(QStringLiteral("Spelling")), 1);
    QCOMPARE(drop->SelectText(QStringLiteral("Spelling")), 1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(drop->SelectText(QStringLiteral("spelling")), -1);
    QCOMPARE(drop->ListIndex(), 1);
}

void TestControls::dropDownChoiceByThePersonClicksOnce() {
    QWidget parent;
    DropDown* drop = MakeDropDown(&parent, 0, 0, 1000, 300);
    for (const char* item : {"K", "1", "2"}) drop->AddItem(QString::fromLatin1(item));
    drop->SetListIndex(0);
    QSignalSpy spy(drop, &DropDown::Click);
    QTest::keyClick(drop, Qt::Key_Down);  // a new choice: changed and activated, one Click
    QCOMPARE(drop->ListIndex(), 1);
    QCOMPARE(spy.count(), 1);
    emit drop->activated(1);  // the same item chosen again from the list
    QCOMPARE(spy.count(), 2);
    drop->SetListIndex(2);
    emit drop->activated(2);  // a person choosing what code selected before is a click too
    QCOMPARE(spy.count(), 4);
}

// A handler that refuses a person's choice and puts the selection back: the list then
// reports the choice as activated on the item put back, which is no second choice.
void TestControls::dropDownChoiceUndoneByItsHandlerClicksOnce() {
    QWidget parent;
    DropDown* drop = MakeDropDown(&parent, 0, 0, 1000, 300);
    for (const char* item : {"K", "1", "2"}) drop->AddItem(QString::fromLatin1(item));
    drop->SetListIndex(1);
    QStringList seen;
    bool refusing = false;
    QObject::connect(drop, &DropDown::Click, [&] {
        seen << drop->Text();
        if (refusing) return;  // the handler's own change
        refusing = true;
        drop->SetListIndex(1);
        refusing = false;
    });
    QTest::keyClick(drop, Qt::Key_Down);
    QCOMPARE(seen, (QStringList{"2", "1"}));
    QCOMPARE(drop->ListIndex(), 1);
    QTest::keyClick(drop, Qt::Key_Up);
    QCOMPARE(seen, (QStringList{"2", "1", "K", "1"}));
    // The item put back, chosen again from the list, is a choice.
    emit drop->activated(1);
    QCOMPARE(seen, (QStringList{"2", "1", "K", "1", "1"}));
}

namespace {

// Enter on a control; whether the control took it (else it goes on to the window).
bool EnterTaken(QWidget* control) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(control, &enter);
    return enter.isAccepted();
}

void FocusLeaves(QWidget* control, Qt::FocusReason reason) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(control, &out);
}

// Records the text of each Click of the drop-down, in order.
void RecordClicks(DropDown* drop, QStringList& seen) {
    QObject::connect(drop, &DropDown::Click, drop, [drop, &seen] { seen << drop->Text(); });
}

}  // namespace

// The arrow keys, typing and the wheel only show an item; Enter, the open list or leaving
// the box chooses it. Code chooses at once.
void TestControls::dropDownWaitsForTheChoice() {
    QWidget parent;
    DropDown* drop = MakeDropDown(&parent, 0, 0, 1000, 300);
    drop->AddItem(QStringLiteral("K"));
    for (int level = 1; level <= 12; ++level) drop->AddItem(QString::number(level));
    drop->SetChoiceKeys(DropDown::ChoiceKeys::WhenChosen);
    drop->SetListIndex(0);
    QStringList seen;
    RecordClicks(drop, seen);
    for (int i = 0; i < 4; ++i) QTest::keyClick(drop, Qt::Key_Down);
    QCOMPARE(drop->Text(), QStringLiteral("4"));
    QVERIFY(seen.isEmpty());
    QVERIFY(EnterTaken(drop));
    QCOMPARE(seen, QStringList{"4"});
    QVERIFY(!EnterTaken(drop));  // nothing waits to be chosen: Enter is the window's
    QCOMPARE(seen, QStringList{"4"});

    QTest::keyClicks(drop, QStringLiteral("12"));
    QTest::keyClick(drop, Qt::Key_Up);
    FocusLeaves(drop, Qt::PopupFocusReason);  // its own list opening is no leaving
    QCOMPARE(seen, QStringList{"4"});
    FocusLeaves(drop, Qt::TabFocusReason);
    QCOMPARE(seen, (QStringList{"4", "11"}));
    drop->CommitChoice();  // nothing waits
    QCOMPARE(seen.size(), 2);

    QTest::keyClick(drop, Qt::Key_Home);
    drop->setCurrentIndex(7);  // chosen in the open list
    emit drop->activated(7);
    drop->SetListIndex(9);
    QCOMPARE(seen, (QStringList{"4", "11", "7", "9"}));
    FocusLeaves(drop, Qt::MouseFocusReason);  // the item shown before was chosen over
    QCOMPARE(seen.size(), 4);
}

// Digits typed one after another are one number ("28", not "2" then "28"), chosen when the
// typing pauses, with Enter or on leaving; the arrow keys still choose at once.
void TestControls::dropDownGathersTypedDigits() {
    QWidget parent;
    DropDown* drop = MakeDropDown(&parent, 0, 0, 1000, 300);
    for (int n = 0; n <= 30; ++n) drop->AddItem(QString::number(n));
    drop->SetChoiceKeys(DropDown::ChoiceKeys::TypedNumber);
    drop->SetListIndex(5);
    QStringList seen;
    RecordClicks(drop, seen);
    QTest::keyClicks(drop, QStringLiteral("28"));
    QCOMPARE(drop->Text(), QStringLiteral("28"));
    QVERIFY(seen.isEmpty());
    QVERIFY(EnterTaken(drop));
    QCOMPARE(seen, QStringList{"28"});

    QTest::keyClicks(drop, QStringLiteral("35"));  // no 35: the 5 begins a new number
    QCOMPARE(drop->Text(), QStringLiteral("5"));
    QTest::keyClick(drop, Qt::Key_Down);
    QCOMPARE(seen, (QStringList{"28", "5", "6"}));
    QTest::keyClicks(drop, QStringLiteral("1"));
    FocusLeaves(drop, Qt::TabFocusReason);
    QCOMPARE(seen, (QStringList{"28", "5", "6", "1"}));

    // A pause ends the number: "2", a pause, "8" are two choices.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(20);
    QTest::keyClicks(drop, QStringLiteral("2"));
    QTRY_COMPARE(seen.size(), 5);
    QTest::keyClicks(drop, QStringLiteral("8"));
    QTRY_COMPARE(seen.size(), 6);
    QApplication::setKeyboardInputInterval(interval);
    QCOMPARE(seen, (QStringList{"28", "5", "6", "1", "2", "8"}));
}

void TestControls::textBoxKeysAndLimit() {
    QWidget parent;
    TextBox* box = MakeTextBox(&parent, 0, 0, 2000, 300, 3);
    QSignalSpy keys(box, &TextBox::KeyPress);
    QSignalSpy changes(box, &TextBox::Change);
    QTest::keyClicks(box, QStringLiteral("1234"));
    QCOMPARE(box->Text(), QStringLiteral("123"));
    QCOMPARE(changes.count(), 3);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(keys.count(), 5);
    QCOMPARE(keys.at(0).at(0).toInt(), int('1'));
    QCOMPARE(keys.at(4).at(0).toInt(), kKeyReturn);
    box->SetText(QStringLiteral("999999"));  // the limit is for typing: text set by code stays whole
    QCOMPARE(box->Text(), QStringLiteral("999999"));
}

void TestControls::listKeyDown() {
    QWidget parent;
    ListBox* list = MakeListBox(&parent, 0, 0, 1000, 1000);
    QSignalSpy spy(list, &ListBox::KeyDown);
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(list, Qt::Key_Insert);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), kKeyDelete);
    QCOMPARE(spy.at(1).at(0).toInt(), kKeyInsert);
}

void TestControls::captionsArePlain() {
    QWidget parent;
    const QString user = QStringLiteral("Tom & Jerry <b>x</b>");
    QPushButton* button = MakeButton(&parent, QStringLiteral("E&xit"), 0, 0, 1000, 300);
    QCOMPARE(button->shortcut(), QKeySequence(QKeySequence::mnemonic(QStringLiteral("E&xit"))));
    QVERIFY(!button->shortcut().isEmpty());  // the program's own accelerator stays
    SetPlainCaption(button, user);
    QVERIFY(button->shortcut().isEmpty());
    QCOMPARE(button->text(), QStringLiteral("Tom && Jerry <b>x</b>"));
    QRadioButton* option = MakeOption(&parent, QString(), 0, 0, 1000, 300);
    SetPlainCaption(option, user);
    QVERIFY(option->shortcut().isEmpty());

    QLabel* label = MakeLabel(&parent, user, 0, 0, 3000, 300);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), user);
}

// The question frames: black with white text; their labels inherit it unless set.
void TestControls::frameColoursReachItsControls() {
    QWidget window;
    QFrame* frame = MakeFrame(&window, QString(), 0, 0, 5000, 3000);
    QLabel* plain = MakeLabel(frame, QStringLiteral("Question"), 60, 60, 2000, 300);
    QLabel* orange = MakeLabel(frame, QStringLiteral("Orange"), 60, 400, 2000, 300);
    QRadioButton* option = MakeOption(frame, QStringLiteral("Answer"), 60, 800, 2000, 300);
    QPushButton* button = MakeButton(frame, QStringLiteral("Stop"), 60, 1200, 1000, 300);
    TextBox* box = MakeTextBox(frame, 60, 1600, 1000, 300);
    SetForeColour(orange, kLightOrange);
    SetBackColour(frame, kBlack);
    SetForeColour(frame, kWhite);
    window.show();
    QVERIFY(frame->autoFillBackground());
    QCOMPARE(frame->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(plain->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(orange->palette().color(QPalette::WindowText), QColor(255, 224, 192));
    QCOMPARE(option->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Buttons and boxes keep their own readable colours.
    QCOMPARE(button->palette().color(QPalette::ButtonText), window.palette().color(QPalette::ButtonText));
    QCOMPARE(box->palette().color(QPalette::Base), window.palette().color(QPalette::Base));

    box->SetLook(kRed, kYellow, false, 4);
    QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::yellow));
    QVERIFY(!box->hasFrame());
    QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

void TestControls::keyCodes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    QTest::newRow("Return") << int(Qt::Key_Return) << 13;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 13;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 27;
    QTest::newRow("Insert") << int(Qt::Key_Insert) << 45;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 46;
    QTest::newRow("a") << int(Qt::Key_A) << 65;
    QTest::newRow("z") << int(Qt::Key_Z) << 90;
    QTest::newRow("7") << int(Qt::Key_7) << 55;
    QTest::newRow("Left") << int(Qt::Key_Left) << 37;
    QTest::newRow("Down") << int(Qt::Key_Down) << 40;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 9;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 8;
}

void TestControls::keyCodes() {
    QFETCH(int, key);
    QFETCH(int, code);
    QCOMPARE(KeyCodeOf(key), code);
}

void TestControls::twipsAndColours() {
    QCOMPARE(Tw(15), 1);
    QCOMPARE(Tw(7), 0);
    QCOMPARE(Tw(8), 1);
    QCOMPARE(Tw(-90), -6);
    QCOMPARE(Tw(11715), 781);
    QWidget parent;
    QWidget* child = new QWidget(&parent);
    PlaceTw(child, 90, -90, 3000, 6585);
    QCOMPARE(child->geometry(), QRect(6, -6, 200, 439));
    QCOMPARE(TopTw(child), -90);
    SetTopTw(child, 1560);
    SetLeftTw(child, 60);
    SetHeightTw(child, 300);
    QCOMPARE(child->geometry(), QRect(4, 104, 200, 20));

    QCOMPARE(Rgb(255, 0, 0), 255u);
    QCOMPARE(kYellow, 65535u);
    QCOMPARE(kWhite, 16777215u);
    QCOMPARE(VbColour(kDarkGreen), QColor(0, 128, 0));
    QCOMPARE(ToVbColour(QColor(255, 224, 192)), kLightOrange);
}

void TestControls::centreOnScreen() {
    QWidget window;
    SetClientSizeTw(&window, 11715, 6765);
    QCOMPARE(window.size(), QSize(781, 451));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(window.pos(),
             QPoint(screen.x() + (screen.width() - 781) / 2, screen.y() + (screen.height() - 451) / 2));
}

QTEST_MAIN(TestControls)
#include "tst_toolkit_controls.moc"
