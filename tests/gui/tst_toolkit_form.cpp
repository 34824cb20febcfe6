// Windows: every way of closing runs Form_QueryUnload once, Enter and Esc reach the default
// and cancel buttons even when those lie beyond the window's edge, Form_Load runs once and
// Form_Activate after showing.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "toolkit/controls.h"
#include "toolkit/flexgrid.h"
#include "toolkit/form.h"
#include "toolkit/icons.h"
#include "toolkit/twips.h"

using namespace lernova;

namespace {

// A window like the students window: a name box, another button, and a Close button that
// is both default and cancel button, placed beyond the right edge.
class TestWindow : public Form {
public:
    explicit TestWindow(bool withDefault = true, bool withCancel = true, QWidget* parent = nullptr)
        : Form(parent), withDefault_(withDefault), withCancel_(withCancel) {
        setObjectName(QStringLiteral("TestWindow"));
    }

    int loads = 0;
    int activates = 0;
    int queries = 0;
    int otherClicks = 0;
    TextBox* txtName = nullptr;
    ListBox* List1 = nullptr;
    FlexGrid* Grid1 = nullptr;
    QPushButton* cmdOther = nullptr;
    QPushButton* cmdClose = nullptr;
    std::function<void()> onActivate;
    bool keepOpen = false;  // Form_QueryUnload refuses the closing

protected:
    void Form_Load() override {
        ++loads;
        SetClientSizeTw(this, 3000, 2000);
        txtName = MakeTextBox(this, 60, 60, 1500, 300, 30);
        cmdOther = MakeButton(this, QStringLiteral("Other"), 60, 500, 1000, 300);
        cmdClose = MakeButton(this, QStringLiteral("Close"), 3300, 60, 1000, 300);
        List1 = MakeListBox(this, 1700, 60, 1200, 600);
        List1->AddItem(QStringLiteral("Ann"));
        Grid1 = new FlexGrid(this);
        PlaceTw(Grid1, 60, 900, 2800, 1000);
        connect(cmdOther, &QPushButton::clicked, this, [this] { ++otherClicks; });
        connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
        if (withDefault_) SetDefaultButton(cmdClose);
        if (withCancel_) SetCancelButton(cmdClose);
    }
    void Form_Activate() override {
        ++activates;
        if (onActivate) onActivate();
    }
    void Form_QueryUnload() override {
        ++queries;
        if (keepOpen) CancelUnload();
    }

private:
    bool withDefault_;
    bool withCancel_;
};

enum class Way {
    EnterInTextBox,
    EscInTextBox,
    EnterInGrid,
    EscInList,
    CloseBox,
    Unload,
    Accept,
    EnterOnCloseButton
};

}  // namespace

Q_DECLARE_METATYPE(Way)

class TestForm : public QObject {
    Q_OBJECT
private slots:
    void everyWayOfClosingQueriesOnce_data();
    void everyWayOfClosingQueriesOnce();
    void aRefusedClosingKeepsTheWindowOpen_data();
    void aRefusedClosingKeepsTheWindowOpen();
    void keysWithoutTheirButtonsDoNothing_data();
    void keysWithoutTheirButtonsDoNothing();
    void enterOnAnotherButtonClicksThatButton();
    void buttonsOutOfSightTakeNoTabStop();
    void loadsOnceQueriesEachOpening();
    void activateAfterShowAndOnReturn();
    void activateMayOpenAModalWindow();
    void workAfterTheFirstPaintRunsOnceItIsPainted();
    void aWindowWaitsForTheIconsLookedUpAhead();
};

namespace {

// Closes the window (or tries to) the way given.
void CloseBy(TestWindow& window, Way way) {
    window.txtName->setFocus();
    switch (way) {
        case Way::EnterInTextBox:
            QTest::keyClick(window.txtName, Qt::Key_Return);
            break;
        case Way::EscInTextBox:
            QTest::keyClick(window.txtName, Qt::Key_Escape);
            break;
        case Way::EnterInGrid:
            window.Grid1->setFocus();
            QTest::keyClick(window.Grid1, Qt::Key_Return);
            break;
        case Way::EscInList:
            window.List1->setFocus();
            QTest::keyClick(window.List1, Qt::Key_Escape);
            break;
        case Way::CloseBox:
            window.close();
            break;
        case Way::Unload:
            window.Unload();
            break;
        case Way::Accept:
            window.accept();
            break;
        case Way::EnterOnCloseButton:
            window.cmdClose->setFocus();
            QTest::keyClick(window.cmdClose, Qt::Key_Enter, Qt::KeypadModifier);
            break;
    }
}

void AddEveryWay() {
    QTest::addColumn<Way>("way");
    QTest::newRow("Enter in the name box") << Way::EnterInTextBox;
    QTest::newRow("Esc in the name box") << Way::EscInTextBox;
    QTest::newRow("Enter in the grid") << Way::EnterInGrid;
    QTest::newRow("Esc in the list") << Way::EscInList;
    QTest::newRow("close box") << Way::CloseBox;
    QTest::newRow("Unload") << Way::Unload;
    QTest::newRow("accept") << Way::Accept;
    QTest::newRow("Enter with the focus on Close") << Way::EnterOnCloseButton;
}

}  // namespace

void TestForm::everyWayOfClosingQueriesOnce_data() {
    AddEveryWay();
}

void TestForm::everyWayOfClosingQueriesOnce() {
    QFETCH(Way, way);
    TestWindow window;
    bool acted = false;
    QTimer::singleShot(0, &window, [&] {
        acted = true;
        QVERIFY(window.isVisible());
        QVERIFY(window.cmdClose->geometry().left() >= window.width());  // out of sight
        CloseBy(window, way);
    });
    // Should the window stay open, close it anyway so that the test ends.
    QTimer::singleShot(5000, &window, [&] { static_cast<QDialog&>(window).done(99); });
    const int result = window.ShowModal();
    QVERIFY(acted);
    QVERIFY(result != 99);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.queries, 1);
    QCOMPARE(window.loads, 1);
}

void TestForm::aRefusedClosingKeepsTheWindowOpen_data() {
    AddEveryWay();
}

void TestForm::aRefusedClosingKeepsTheWindowOpen() {
    QFETCH(Way, way);
    TestWindow window;
    window.keepOpen = true;
    bool acted = false;
    QTimer::singleShot(0, &window, [&] {
        CloseBy(window, way);
        QVERIFY(window.isVisible());
        QCOMPARE(window.queries, 1);
        CloseBy(window, way);  // asked again each time
        QVERIFY(window.isVisible());
        QCOMPARE(window.queries, 2);
        acted = true;
        window.keepOpen = false;
        CloseBy(window, way);
    });
    QTimer::singleShot(5000, &window, [&] {
        window.keepOpen = false;
        static_cast<QDialog&>(window).done(99);
    });
    const int result = window.ShowModal();
    QVERIFY(acted);
    QVERIFY(result != 99);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.queries, 3);
}

void TestForm::keysWithoutTheirButtonsDoNothing_data() {
    QTest::addColumn<bool>("withDefault");
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<int>("key");
    QTest::newRow("Esc without a cancel button") << true << false << int(Qt::Key_Escape);
    QTest::newRow("Enter without a default button") << false << true << int(Qt::Key_Return);
}

void TestForm::keysWithoutTheirButtonsDoNothing() {
    QFETCH(bool, withDefault);
    QFETCH(bool, withCancel);
    QFETCH(int, key);
    TestWindow window(withDefault, withCancel);
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.txtName->setFocus();
    QTest::keyClick(window.txtName, Qt::Key(key));
    QTest::qWait(20);
    QVERIFY(window.isVisible());
    QCOMPARE(window.queries, 0);
    window.Unload();
    QCOMPARE(window.queries, 1);
}

void TestForm::enterOnAnotherButtonClicksThatButton() {
    TestWindow window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.cmdOther->setFocus();
    QTest::keyClick(window.cmdOther, Qt::Key_Return);
    QCOMPARE(window.otherClicks, 1);
    QVERIFY(window.isVisible());
    QCOMPARE(window.queries, 0);
    // Only the default button is drawn as one: the others never take Enter's role.
    QVERIFY(!window.cmdOther->autoDefault());
    QVERIFY(window.cmdClose->isDefault());
}

// Tab goes round the visible controls only; Enter still reaches the Close button beyond the edge.
void TestForm::buttonsOutOfSightTakeNoTabStop() {
    TestWindow window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.txtName->setFocus();
    QList<QWidget*> seen;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget();
    }
    QVERIFY(!seen.contains(window.cmdClose));
    QVERIFY(seen.contains(window.cmdOther));
    QVERIFY(seen.contains(window.txtName));
    window.txtName->setFocus();
    QTest::keyClick(window.txtName, Qt::Key_Return);
    QCOMPARE(window.queries, 1);
}

// The main window opens the students window anew each time; one object shown twice loads once.
void TestForm::loadsOnceQueriesEachOpening() {
    TestWindow window;
    for (int opening = 1; opening <= 2; ++opening) {
        window.Show();
        QVERIFY(window.isVisible());
        QTest::keyClick(window.txtName, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        window.Unload();  // already closed: no second query
        QCOMPARE(window.queries, opening);
    }
    QCOMPARE(window.loads, 1);
}

void TestForm::activateAfterShowAndOnReturn() {
    TestWindow window(true, true);
    window.show();  // a plain show, as the program's main window gets, loads too
    QCOMPARE(window.loads, 1);
    QTRY_COMPARE(window.activates, 1);
    QTest::qWait(50);
    QCOMPARE(window.activates, 1);  // the first show and its activation count once

    // Another window takes the activation; coming back activates again.
    TestWindow other;
    other.Show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(window.activates, 2);
}

// The main window's first activation opens the students window modally.
void TestForm::activateMayOpenAModalWindow() {
    TestWindow main;
    TestWindow* nested = nullptr;
    int nestedResult = -1;
    main.onActivate = [&] {
        if (nested != nullptr) return;
        TestWindow child(true, true, &main);
        nested = &child;
        QTimer::singleShot(20, &child, [&] { QTest::keyClick(child.txtName, Qt::Key_Return); });
        nestedResult = child.ShowModal();
        QCOMPARE(child.queries, 1);
    };
    main.Show();
    QTRY_VERIFY(nestedResult != -1);
    QVERIFY(main.isVisible());
    QCOMPARE(main.queries, 0);
}

// Work put off until the window is painted runs after the paint, once, and work asked for
// later still runs (queued).
void TestForm::workAfterTheFirstPaintRunsOnceItIsPainted() {
    TestWindow window;
    bool painted = false;
    std::vector<bool> paintedWhenRun;
    window.AfterFirstPaint([&] { paintedWhenRun.push_back(painted); });
    struct PaintSeen : QObject {
        bool* painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) *painted = true;
            return false;
        }
    } seen;
    seen.painted = &painted;
    window.installEventFilter(&seen);
    QCoreApplication::processEvents();
    QVERIFY(paintedWhenRun.empty());  // not shown, not painted: nothing runs

    window.Show();
    QTRY_COMPARE(paintedWhenRun.size(), size_t{1});
    QVERIFY(paintedWhenRun[0]);
    window.AfterFirstPaint([&] { paintedWhenRun.push_back(true); });
    QCOMPARE(paintedWhenRun.size(), size_t{1});  // queued, not run on the spot
    QTRY_COMPARE(paintedWhenRun.size(), size_t{2});
    window.update();
    QTest::qWait(50);
    QCOMPARE(paintedWhenRun.size(), size_t{2});  // a later paint runs nothing again
}

QTEST_MAIN(TestForm)
// Nothing that is shown may use an icon while the look-up runs on its own thread.
void TestForm::aWindowWaitsForTheIconsLookedUpAhead() {
    TestWindow window;
    bool pendingWhenShown = true;
    QTimer::singleShot(0, &window, [&] {
        pendingWhenShown = IconsReadAheadPending();
        window.Unload();
    });
    StartIconsReadAhead();
    window.ShowModal();
    QVERIFY(!pendingWhenShown);

    StartIconsReadAhead();
    window.Show();
    QVERIFY(!IconsReadAheadPending());
    window.Unload();
}

#include "tst_toolkit_form.moc"
