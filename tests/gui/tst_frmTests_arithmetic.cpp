// The editor's arithmetic settings: the overview grid, switching operations on and off, the
// range lists, the two presentation options, and the test-time box.
#include <QtTest>
#include <random>
#include <set>
#include <tuple>

#include "tst_frmTests_common.h"

using namespace lernova;
using namespace lernova::editor_test;

namespace {

// Lists the cells row by row, so cell (row, col) is at index row * Cols() + col.
// blankBoxOptionChangesOneCell relies on that order to replace one expected text.
QStringList GridTexts(const FlexGrid* grid) {
    QStringList texts;
    for (int row = 0; row < grid->Rows(); ++row)
        for (int col = 0; col < grid->Cols(); ++col) texts << grid->TextMatrix(row, col);
    return texts;
}

// isVisibleTo takes hidden parents below the window into account but not whether the window itself
// is on screen.
bool Shown(const QWidget* widget, const QWidget* window) {
    return widget->isVisibleTo(window);
}

// The values serve as indexes: kPickNames, RangeLists and StoredTable all keep this order, and so
// do the four grid columns of an operation. Reordering one means reordering them all.
enum class Pick { Low1, High1, Low2, High2 };
constexpr std::array<const char*, 4> kPickNames{"L1", "H1", "L2", "H2"};

std::array<DropDown*, 4> RangeLists(const frmTests& form, int op) {
    return {form.cmbLow1(op), form.cmbHigh1(op), form.cmbLow2(op), form.cmbHigh2(op)};
}

// The reference points into the caller's tests, so assigning through it updates the expected
// content that the tests compare with the store.
RangeTable& StoredTable(TestsContent& tests, Pick pick) {
    const std::array<RangeTable*, 4> tables{&tests.low1, &tests.high1, &tests.low2, &tests.high2};
    return *tables[static_cast<size_t>(pick)];
}

bool PicksLow(Pick pick) {
    return pick == Pick::Low1 || pick == Pick::Low2;
}

// What a choice must do to the stored pair it belongs to: the other bound is the stored one,
// whatever the lists show.
bool Acceptable(const TestsContent& stored, int level, int op, Pick pick, int value) {
    const auto l = static_cast<size_t>(level);
    const auto o = static_cast<size_t>(op);
    // Low1 and High1 bound the first pair, Low2 and High2 the second. The two pairs are never
    // compared with each other.
    const bool first = pick == Pick::Low1 || pick == Pick::High1;
    const int low = (first ? stored.low1 : stored.low2)[l][o];
    const int high = (first ? stored.high1 : stored.high2)[l][o];
    // Equal ends are allowed. With 5-10 stored, a low of 10 passes (10 <= 10) and a low of 11 does
    // not; a high of 5 passes and a high of 4 does not.
    return PicksLow(pick) ? value <= high : value >= low;
}

// After every choice: every stored pair is ordered, the overview shows the stored pairs, the
// lists of the level being edited show them too, and the tests file would take the store.
void CheckRangesEverywhere(const frmTests& form) {
    // A failing QVERIFY or QCOMPARE returns from this helper but not from its caller, so callers
    // must ask QTest::currentTestFailed() before they go on.
    for (int level = 0; level < kLevelCount; ++level) {
        const auto l = static_cast<size_t>(level);
        for (int op = 0; op < kOperationCount; ++op) {
            const auto o = static_cast<size_t>(op);
            const std::array<int32_t, 4> values{gnLow1[l][o], gnHigh1[l][o], gnLow2[l][o], gnHigh2[l][o]};
            QVERIFY2(values[0] <= values[1] && values[2] <= values[3],
                     qPrintable(QStringLiteral("level %1, operation %2: %3-%4 / %5-%6")
                                    .arg(level)
                                    .arg(op)
                                    .arg(values[0])
                                    .arg(values[1])
                                    .arg(values[2])
                                    .arg(values[3])));
            // The symbol may stand anywhere in the string, since "+-" and "-+" both occur,
            // depending on the order of switching.
            const bool on = gsOperations[l].find(gsOpSymbol[o]) != std::string::npos;
            for (int i = 0; i < 4; ++i) {
                const QString stored =
                    on ? QString::number(values[static_cast<size_t>(i)]) : QStringLiteral("Off");
                // Three heading rows and the level column come first, then four columns for each
                // operation. Level 4 is row 7, and operation 2 covers columns 9 to 12.
                QCOMPARE(form.Grid2->TextMatrix(level + 3, 4 * op + 1 + i), stored);
                // The lists show one level at a time, so they can be compared for the level being
                // edited and no other. An operation that is off is left out because its cells read
                // "Off" while its numbers stay stored.
                if (on && level == form.mnLevel)
                    QCOMPARE(RangeLists(form, op)[static_cast<size_t>(i)]->Text(), stored);
            }
        }
    }
    // An empty text means that CheckTests found nothing to object to.
    QCOMPARE(QString::fromStdString(CheckTests(StoredTests())), QString());
}

}  // namespace

// Most tests set the globals first, then open the editor, act on its controls and compare three
// things: the global store, the overview grid and the controls themselves. The order matters,
// since the editor loads the current level and subject as it opens. Where a test must show that
// nothing else changed, it takes a copy of the store, applies the one expected change to the copy
// and compares the whole.
class tst_frmTests_arithmetic : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row too, so no row sees the ranges another
    // one stored.
    void init() { fixture_ = std::make_unique<Fixture>(); }
    void cleanup() { fixture_.reset(); }

    void overviewHeadingsAndTheCurrentLevel();
    void levelKHasNoOnOffForAddition();
    void choosingALevelMovesTheHighlight();
    void switchingOperationsOnAndOff();
    void rangeChoiceSequences_data();
    void rangeChoiceSequences();
    void randomRangeChoicesKeepTheStoreSound();
    void validRangesAreStored_data();
    void validRangesAreStored();
    void aTypedNumberIsJudgedWhole();
    void blankBoxOptionChangesOneCell();
    void testTimeBox_data();
    void testTimeBox();

private:
    // Held by pointer so that cleanup can destroy it and init can build a new one, while the test
    // object itself lives for the whole run.
    std::unique_ptr<Fixture> fixture_;
};

// Opens the editor at level 4, whose operations are "x/", so that one row shows both "Off" cells
// and numbers. Level 4 is grid row 4 + 3 = 7.
void tst_frmTests_arithmetic::overviewHeadingsAndTheCurrentLevel() {
    gnCurrentLevel = 4;
    auto form = OpenEditor();
    FlexGrid* grid = form->Grid2;
    QVERIFY(form->fraMath->isVisible());
    QVERIFY(!form->fraMulti->isVisible());
    // The 16 rows are 3 headings and 13 levels. The 19 columns are the level, 4 operations with 4
    // bounds each, and 2 presentation options.
    QCOMPARE(grid->Rows(), 16);
    QCOMPARE(grid->Cols(), 19);
    QCOMPARE(grid->FixedRows(), 3);
    QCOMPARE(grid->ColWidthTw(0), 550);
    for (int col = 1; col <= 16; ++col) QCOMPARE(grid->ColWidthTw(col), 577);
    QCOMPARE(grid->ColWidthTw(17), 970);
    QCOMPARE(grid->ColWidthTw(18), 970);

    // Three merged heading rows with their colours.
    QCOMPARE(grid->SpanAt(0, 0), QSize(1, 3));
    QCOMPARE(grid->TextMatrix(0, 0), QStringLiteral("Level"));
    const char* operations[] = {"Addition", "Subtraction", "Multiplication", "Division"};
    // For subtraction and division the first range bounds the second number and the second range
    // bounds the result, so those two operations have headings of their own.
    const char* firstRange[] = {"Number 1", "2nd Number", "Number 1", "2nd Number"};
    const char* secondRange[] = {"Number 2", "Result", "Number 2", "Result"};
    for (int op = 0; op < 4; ++op) {
        const int col = 4 * op + 1;
        QCOMPARE(grid->TextMatrix(0, col), QString::fromLatin1(operations[op]));
        // SpanAt gives columns as the width and rows as the height: (4, 1) covers the four bounds
        // of an operation, while the (1, 3) of "Level" goes down all heading rows.
        QCOMPARE(grid->SpanAt(0, col), QSize(4, 1));
        QCOMPARE(grid->CellForeColourAt(0, col), Rgb(255, 0, 0));
        QCOMPARE(grid->TextMatrix(1, col), QString::fromLatin1(firstRange[op]));
        QCOMPARE(grid->TextMatrix(1, col + 2), QString::fromLatin1(secondRange[op]));
        QCOMPARE(grid->SpanAt(1, col), QSize(2, 1));
        // The second range's heading covers col + 2 and col + 3. Reading the colour at its far end
        // shows that the whole merged area has it, not just its first cell.
        QCOMPARE(grid->CellForeColourAt(1, col + 3), Rgb(0, 0, 255));
        QCOMPARE(grid->TextMatrix(2, col), QStringLiteral("Low"));
        QCOMPARE(grid->TextMatrix(2, col + 3), QStringLiteral("High"));
        QVERIFY(grid->CellFontBoldAt(2, col));
        QCOMPARE(grid->CellAlignmentAt(2, col), kAlignCentre);
    }
    QCOMPARE(grid->TextMatrix(1, 17), QStringLiteral("Alternate position of"));
    QCOMPARE(grid->SpanAt(1, 17), QSize(2, 1));
    QCOMPARE(grid->CellForeColourAt(1, 18), Rgb(0, 128, 0));
    QCOMPARE(grid->TextMatrix(2, 17), QStringLiteral("Numbers?"));
    QCOMPARE(grid->TextMatrix(2, 18), QStringLiteral("'Blank'?"));
    QCOMPARE(grid->CellForeColourAt(2, 17), Rgb(0, 128, 0));

    // Level rows: "Off" cells, numbers of the operations on, "Yes"/"No".
    for (int level = 0; level < kLevelCount; ++level)
        QCOMPARE(grid->TextMatrix(level + 3, 0), QString::fromStdString(LevelCaption(level)));
    QCOMPARE(grid->TextMatrix(7, 1), QStringLiteral("Off"));  // level 4 is "x/"
    QCOMPARE(grid->CellAlignmentAt(7, 1), kAlignLeft);
    QVERIFY(!grid->CellFontBoldAt(7, 1));
    // Column 9 is 4 * 2 + 1, the first bound of multiplication.
    QCOMPARE(grid->TextMatrix(7, 9), QStringLiteral("6"));
    QCOMPARE(grid->TextMatrix(7, 10), QStringLiteral("12"));
    QVERIFY(grid->CellFontBoldAt(7, 9));
    QCOMPARE(grid->CellAlignmentAt(7, 9), kAlignCentre);
    QCOMPARE(grid->TextMatrix(3, 1), QStringLiteral("0"));  // K: 0-1 / 0-4
    QCOMPARE(grid->TextMatrix(3, 4), QStringLiteral("4"));
    QCOMPARE(grid->TextMatrix(3, 17), QStringLiteral("No"));
    QCOMPARE(grid->TextMatrix(4, 17), QStringLiteral("Yes"));

    // Level 4 is highlighted, selected and loaded.
    QCOMPARE(grid->Row(), 7);
    // The highlight must fill the whole row, level column included, and no other level may keep
    // it.
    for (int row = 3; row < 16; ++row)
        for (int col = 0; col < 19; ++col)
            QCOMPARE(grid->CellBackColourAt(row, col), row == 7 ? Rgb(255, 255, 0) : Rgb(255, 255, 255));
    QCOMPARE(form->cmbLevel2->Text(), QStringLiteral("4"));
    QCOMPARE(form->mnLevel, 4);
    QCOMPARE(form->cmbSwitchNumbers->Text(), QStringLiteral("Yes"));
    QCOMPARE(form->cmbSwitchBlanks->Text(), QStringLiteral("Yes"));
    QVERIFY(form->optOff(0)->isChecked());
    QVERIFY(form->optOff(1)->isChecked());
    QVERIFY(form->optOn(2)->isChecked());
    QVERIFY(form->optOn(3)->isChecked());
    // The frame with an operation's range lists is shown while that operation is on, so addition's
    // is hidden here and multiplication's is not.
    QVERIFY(!Shown(form->fraMathSub2(0), form.get()));
    QVERIFY(Shown(form->fraMathSub2(2), form.get()));
    QCOMPARE(form->cmbLow1(2)->Text(), QStringLiteral("6"));
    QCOMPARE(form->cmbHigh2(2)->Text(), QStringLiteral("12"));
    // Division's list has 30 items and begins at 1, which keeps 0 from being chosen as a divisor.
    // Addition's has one item more.
    QCOMPARE(form->cmbLow1(3)->ListCount(), 30);
    QCOMPARE(form->cmbLow1(3)->ItemText(0), QStringLiteral("1"));
    QCOMPARE(form->cmbLow1(0)->ListCount(), 31);
    QCOMPARE(form->txtDuration->Text(), QStringLiteral("30"));
    QVERIFY(form->cmdRevert2->isVisible());
}

// At K the on and off buttons of addition are hidden while its ranges can still be edited, so a
// user cannot switch addition off there. The buttons must come back at another level and go again
// on return.
void tst_frmTests_arithmetic::levelKHasNoOnOffForAddition() {
    gnCurrentLevel = 0;
    auto form = OpenEditor();
    QVERIFY(!Shown(form->optOn(0), form.get()));
    QVERIFY(!Shown(form->optOff(0), form.get()));
    QVERIFY(Shown(form->optOn(1), form.get()));
    QVERIFY(Shown(form->fraMathSub2(0), form.get()));  // "+" is on at K

    // A click in any column picks the level of that row: here one in subtraction's columns,
    // further down one in the level column.
    ClickCell(form->Grid2, 4, 5);  // level 1
    QCOMPARE(gnCurrentLevel, 1);
    QVERIFY(Shown(form->optOn(0), form.get()));
    QVERIFY(Shown(form->optOff(0), form.get()));
    ClickCell(form->Grid2, 3, 0);
    QVERIFY(!Shown(form->optOn(0), form.get()));
}

void tst_frmTests_arithmetic::choosingALevelMovesTheHighlight() {
    gnCurrentLevel = 2;
    auto form = OpenEditor();
    // Index 9 in the list is level 9, which is row 9 + 3 = 12. The row left behind is 2 + 3 = 5
    // and must turn white again.
    form->cmbLevel2->SetListIndex(9);
    QCOMPARE(form->Grid2->Row(), 12);
    QCOMPARE(gnCurrentLevel, 9);
    QCOMPARE(form->mnLevel, 9);
    QCOMPARE(form->Grid2->CellBackColourAt(12, 5), Rgb(255, 255, 0));
    QCOMPARE(form->Grid2->CellBackColourAt(5, 5), Rgb(255, 255, 255));
    // These controls belong to the level as well, so moving the highlight without loading them
    // again would show level 2's settings under level 9.
    QCOMPARE(form->cmbSwitchNumbers->Text(), QStringLiteral("No"));
    QVERIFY(form->optOn(2)->isChecked());
    QCOMPARE(form->cmbLow1(2)->Text(), QStringLiteral("9"));

    // The level already chosen changes nothing.
    const TestsContent before = StoredTestsCopy();
    const QStringList texts = GridTexts(form->Grid2);
    form->cmbLevel2->SetListIndex(9);
    QCOMPARE(StoredTestsCopy(), before);
    QCOMPARE(GridTexts(form->Grid2), texts);
    QCOMPARE(form->Grid2->Row(), 12);
}

// Follows the operation string of level 8 from "+" to "+-", then "-", then "-+". A symbol switched
// on goes to the end, and one switched off is taken out without disturbing the rest.
void tst_frmTests_arithmetic::switchingOperationsOnAndOff() {
    gsOperations[8] = "+";
    // Four different numbers, so that a bound put back into the wrong list would be noticed.
    gnLow1[8][0] = 3;
    gnHigh1[8][0] = 7;
    gnLow2[8][0] = 2;
    gnHigh2[8][0] = 9;
    gnCurrentLevel = 8;
    auto form = OpenEditor();
    QVERIFY(form->optOn(0)->isChecked());
    QVERIFY(form->optOff(1)->isChecked());

    QTest::mouseClick(form->optOn(1), Qt::LeftButton);
    QCOMPARE(gsOperations[8], std::string("+-"));
    QVERIFY(Shown(form->fraMathSub2(1), form.get()));
    // Column 5 is 4 * 1 + 1, subtraction's first bound. It now shows the stored number in place of
    // "Off".
    QCOMPARE(form->Grid2->TextMatrix(11, 5), QString::number(gnLow1[8][1]));
    QVERIFY(form->Grid2->CellFontBoldAt(11, 5));

    QTest::mouseClick(form->optOff(0), Qt::LeftButton);
    QCOMPARE(gsOperations[8], std::string("-"));
    QVERIFY(!Shown(form->fraMathSub2(0), form.get()));
    for (int col = 1; col <= 4; ++col) QCOMPARE(form->Grid2->TextMatrix(11, col), QStringLiteral("Off"));
    QCOMPARE(gnLow1[8][0], 3);  // the ranges stay stored

    QTest::mouseClick(form->optOn(0), Qt::LeftButton);
    // Addition returns behind subtraction, so the string keeps the order of switching and code
    // must not rely on "+" coming first.
    QCOMPARE(gsOperations[8], std::string("-+"));
    // The earlier numbers come back because switching off left them in the store.
    QCOMPARE(form->cmbLow1(0)->Text(), QStringLiteral("3"));
    QCOMPARE(form->cmbHigh1(0)->Text(), QStringLiteral("7"));
    QCOMPARE(form->cmbLow2(0)->Text(), QStringLiteral("2"));
    QCOMPARE(form->cmbHigh2(0)->Text(), QStringLiteral("9"));
    QCOMPARE(form->Grid2->TextMatrix(11, 2), QStringLiteral("7"));
    // Only level 8 changed, and the selection stayed on it.
    QCOMPARE(gsOperations[7], std::string("x"));
    QCOMPARE(form->Grid2->Row(), 11);
    QCOMPARE(form->Grid2->CellBackColourAt(11, 0), Rgb(255, 255, 0));
}

// Choices made one after the other as a person makes them, each "list:value", with "!" for
// one that is refused. Level 1 holds 1-5 / 1-5 for "+" and "-", 0-2 / 0-2 for "x", 1-1 / 1-1
// for "/"; level 2 6-12 for "+" and "-", 1-3 for "/"; level 3 5-10 for "x" and "/"; level 5
// 15-30 for "+" and "-".
void tst_frmTests_arithmetic::rangeChoiceSequences_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QString>("pairs");  // what is stored at the end
    QTest::newRow("a low above its high stores nothing") << 2 << 0 << "L2:20!"
                                                         << "6-12 6-12";
    QTest::newRow("a low above a small high") << 1 << 0 << "L2:10!"
                                              << "1-5 1-5";
    QTest::newRow("division: a low above its high") << 3 << 3 << "L1:20!"
                                                    << "5-10 5-10";
    QTest::newRow("a high below its low, twice") << 3 << 2 << "H1:3! H1:4!"
                                                 << "5-10 5-10";
    // From 5-10, the high of 3 is refused and 10 stays stored. The low of 4 is then accepted
    // because 4 <= 10, although it is above the refused 3, and 7 follows in the same way.
    QTest::newRow("the refused high is not the one compared with") << 3 << 2 << "H1:3! L1:4 L1:7"
                                                                   << "7-10 5-10";
    // From 5-10, a low of 10 gives 10-10. After that a high of 9 falls below the low and a low of
    // 11 rises above the high, so both are refused.
    QTest::newRow("equal ends both ways") << 3 << 2 << "L1:10 H1:10 H1:9! L1:11!"
                                          << "10-10 5-10";
    // From 1-5, a low of 20 is above 5 and refused. Once the high is 25, the same choice is
    // accepted.
    QTest::newRow("raising a range: the high first") << 1 << 0 << "L1:20! H1:25 L1:20"
                                                     << "20-25 1-5";
    // From 15-30, a high of 3 is below 15 and refused. A low of 0 makes it 0-30, and then the high
    // of 3 fits.
    QTest::newRow("lowering a range: the low first") << 5 << 1 << "H2:3! L2:0 H2:3"
                                                     << "15-30 0-3";
    QTest::newRow("division's lists start at 1") << 2 << 3 << "H1:1 L1:2! L1:1 H2:30 L2:30"
                                                 << "1-1 30-30";
    QTest::newRow("the second range of subtraction") << 5 << 1 << "H2:14! L2:30 H2:29!"
                                                     << "15-30 30-30";
}

// Plays the choices of one row against the editor and against a copy of the store that changes
// only when a choice should be accepted. Both must agree after every step, not just at the end.
void tst_frmTests_arithmetic::rangeChoiceSequences() {
    QFETCH(int, level);
    QFETCH(int, op);
    QFETCH(QString, choices);
    QFETCH(QString, pairs);
    gnCurrentLevel = level;
    // All four operations are switched on before opening, because several rows use one that the
    // level does not have and its lists would otherwise be hidden.
    gsOperations[static_cast<size_t>(level)] = "+-x/";
    auto form = OpenEditor();
    TestsContent expected = StoredTestsCopy();
    const QString lowFirst = QStringLiteral("(You might have to change the Low number first.)");
    const QString highFirst = QStringLiteral("(You might have to change the High number first.)");

    for (const QString& choice : choices.split(QLatin1Char(' '))) {
        const bool refused = choice.endsWith(QLatin1Char('!'));
        // "L2:20!" becomes the parts "L2" and "20". The copy is needed because remove() changes
        // the string it is called on.
        const QStringList parts = QString(choice).remove(QLatin1Char('!')).split(QLatin1Char(':'));
        const auto pick = static_cast<Pick>(
            std::find(kPickNames.begin(), kPickNames.end(), parts[0].toStdString()) - kPickNames.begin());
        // An unknown list name makes std::find return the end, which gives 4. That must stop the
        // test here, before the value is used as an index.
        QVERIFY2(static_cast<size_t>(pick) < kPickNames.size(), qPrintable(choice));
        QCOMPARE(Acceptable(expected, level, op, pick, parts[1].toInt()), !refused);  // the table agrees

        DialogAnswers answers;
        // The answer has to be ready before the choice, since the message box opens while the
        // choice is being made.
        if (refused) answers.StopOk(QStringLiteral("Invalid Number"));
        Choose(RangeLists(*form, op)[static_cast<size_t>(pick)], parts[1]);
        QVERIFY2(answers.Verify(), qPrintable(choice));
        if (refused) {
            // The hint names the bound that was not chosen: a refused low asks for the High number
            // to be changed first, and a refused high for the Low number.
            QCOMPARE(answers.Shown().at(0).prompt,
                     QStringLiteral("The Low number cannot be greater than the High number.\r") +
                         (PicksLow(pick) ? highFirst : lowFirst));
        } else {
            StoredTable(expected, pick)[static_cast<size_t>(level)][static_cast<size_t>(op)] =
                parts[1].toInt();
        }
        QCOMPARE(StoredTestsCopy(), expected);  // only the chosen bound, and only when accepted
        CheckRangesEverywhere(*form);
        // Stops at the first wrong step, because later choices would be judged against a store
        // that is already wrong.
        if (QTest::currentTestFailed()) return;
    }
    const auto l = static_cast<size_t>(level);
    const auto o = static_cast<size_t>(op);
    QCOMPARE(QStringLiteral("%1-%2 %3-%4")
                 .arg(gnLow1[l][o])
                 .arg(gnHigh1[l][o])
                 .arg(gnLow2[l][o])
                 .arg(gnHigh2[l][o]),
             pairs);
}

// Thousands of choices as a person might make them, over every level, operation and list,
// with levels changed and operations switched on and off in between.
void tst_frmTests_arithmetic::randomRangeChoicesKeepTheStoreSound() {
    constexpr unsigned kSeed = 20261218;
    constexpr int kSteps = 3000;
    std::mt19937 random(kSeed);
    // The numbers of std::mt19937 are fixed by the C++ standard, but those of the standard
    // distributions are not. Taking the remainder keeps the walk the same with every library.
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto form = OpenEditor();
    TestsContent expected = StoredTestsCopy();
    int refusals = 0;
    int accepted = 0;
    std::set<std::tuple<int, int, Pick>> chosen;

    for (int step = 0; step < kSteps; ++step) {
        const QString where = QStringLiteral("seed %1, step %2").arg(kSeed).arg(step);
        // Read from the form at each step, because an earlier step may have changed the level.
        const int level = form->mnLevel;
        const int op = below(kOperationCount);
        const bool on = form->fraMathSub2(op)->isVisibleTo(form.get());
        // One roll in twenty changes the level and one switches the operation. The other eighteen
        // choose a range, unless the operation is off, in which case it is switched on first.
        const int roll = below(20);
        if (roll == 0) {
            Choose(form->cmbLevel2, QString::fromStdString(LevelCaption(below(kLevelCount))));
            QCOMPARE(gnCurrentLevel, form->mnLevel);
        } else if (roll == 1 || !on) {
            // Switching an operation off, or on to change its ranges (addition stays on at K).
            if (!(op == 0 && level == 0))
                QTest::mouseClick(on ? form->optOff(op) : form->optOn(op), Qt::LeftButton);
            // After the click the frame must be the opposite of what it was. Addition at K is the
            // exception: nothing was clicked and it stays shown.
            QCOMPARE(form->fraMathSub2(op)->isVisibleTo(form.get()), !on || (op == 0 && level == 0));
            // The order of the symbols depends on the clicks so far, so the string is taken over
            // from the store. The ranges and the other settings are still compared with the
            // expected ones below.
            expected.operations = StoredTestsCopy().operations;
        } else {
            const auto pick = static_cast<Pick>(below(4));
            DropDown* list = RangeLists(*form, op)[static_cast<size_t>(pick)];
            // The item comes from the list itself, so a number that the list does not offer, such
            // as 0 for division, is never tried.
            const QString item = list->ItemText(below(list->ListCount()));
            const bool acceptable = Acceptable(expected, level, op, pick, item.toInt());
            DialogAnswers answers;
            if (!acceptable) answers.StopOk(QStringLiteral("Invalid Number"));
            Choose(list, item);
            QVERIFY2(answers.Verify(), qPrintable(where));
            // Refused choices count as well, since what matters is that the list was used. The set
            // keeps each combination once, however often it comes up.
            chosen.insert({level, op, pick});
            if (acceptable) {
                StoredTable(expected, pick)[static_cast<size_t>(level)][static_cast<size_t>(op)] =
                    item.toInt();
                ++accepted;
            } else {
                ++refusals;
            }
        }
        QVERIFY2(StoredTestsCopy() == expected, qPrintable(where));
        CheckRangesEverywhere(*form);
        if (QTest::currentTestFailed()) {
            // The seed and step are enough to repeat the walk up to the failing choice.
            qWarning("%s", qPrintable(where));
            return;
        }
    }
    // The walk met both outcomes often, and every list of every level.
    QVERIFY(refusals > kSteps / 10);
    // Of 3000 steps, more than 300 must be accepted and more than 300 refused, or the walk would
    // say little about one of the two.
    QVERIFY(accepted > kSteps / 10);
    // Equality means that every list of every operation and level was used at least once. A
    // different seed or fewer steps can miss some, so change them together with care.
    QCOMPARE(chosen.size(), size_t{kLevelCount * kOperationCount * 4});
    // What the walk leaves in the store must also survive being saved and read back.
    QVERIFY(SaveTests());
    QCOMPARE(TestsOnDisk(), std::optional<TestsContent>(StoredTestsCopy()));
}

void tst_frmTests_arithmetic::validRangesAreStored_data() {
    QTest::addColumn<int>("pick");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("col");
    // Level 1 "+": 1-5 / 1-5.
    QTest::newRow("low equal to high") << int(Pick::Low1) << "5" << 1;
    // Each row changes one bound and stays valid against the other: 5 <= 5, 30 >= 1, 0 <= 5 and 1
    // >= 1. The column is the pick's index plus 1, as addition begins at column 1.
    QTest::newRow("high raised") << int(Pick::High1) << "30" << 2;
    QTest::newRow("second low") << int(Pick::Low2) << "0" << 3;
    QTest::newRow("second high equal to low") << int(Pick::High2) << "1" << 4;
}

void tst_frmTests_arithmetic::validRangesAreStored() {
    QFETCH(int, pick);
    QFETCH(QString, value);
    QFETCH(int, col);
    gnCurrentLevel = 1;
    auto form = OpenEditor();
    const std::array<DropDown*, 4> lists{form->cmbLow1(0), form->cmbHigh1(0), form->cmbLow2(0),
                                         form->cmbHigh2(0)};
    // These point at the live globals, so they show the editor's change. The pointers below lead
    // into the expected copy, which the test changes itself.
    const std::array<RangeTable*, 4> tables{&gnLow1, &gnHigh1, &gnLow2, &gnHigh2};
    TestsContent expected = StoredTestsCopy();
    std::array<RangeTable*, 4> expectedTables{&expected.low1, &expected.high1, &expected.low2,
                                              &expected.high2};
    (*expectedTables[static_cast<size_t>(pick)])[1][0] = value.toInt();

    DialogAnswers answers;  // no box
    QVERIFY(lists[static_cast<size_t>(pick)]->SelectText(value) >= 0);
    QVERIFY(answers.Verify());
    QCOMPARE((*tables[static_cast<size_t>(pick)])[1][0], value.toInt());
    // Comparing the whole content shows that no other bound, level or option moved along with the
    // chosen one.
    QCOMPARE(StoredTestsCopy(), expected);
    QCOMPARE(form->Grid2->TextMatrix(4, col), value);
}

// Seen: typing "28" into a range list judged the "2" and said "Invalid Number".
void tst_frmTests_arithmetic::aTypedNumberIsJudgedWhole() {
    gnCurrentLevel = 1;
    gnLow1[1][0] = 5;
    gnHigh1[1][0] = 30;  // the search for a typed "2" goes round to the item "2"
    auto form = OpenEditor();
    DropDown* high = form->cmbHigh1(0);
    high->setFocus();
    DialogAnswers answers;  // no box
    // After the first key the text is "2", which is below the stored low of 5 and would bring up
    // the box. No box is expected, so the number may be judged only when it is complete: 28 >= 5.
    QTest::keyClicks(high, QStringLiteral("28"));
    QTest::keyClick(high, Qt::Key_Return);
    QVERIFY(answers.Verify());
    QCOMPARE(gnHigh1[1][0], 28);
    QCOMPARE(form->Grid2->TextMatrix(4, 2), QStringLiteral("28"));
    QVERIFY(form->isVisible());  // that Enter chose the number; it did not close the window
}

void tst_frmTests_arithmetic::blankBoxOptionChangesOneCell() {
    // The editor opens at level 6 and then moves to level 2, so the "No" checked below has to come
    // from changing the level and not from opening.
    gbSwitch[2][1] = false;
    gnCurrentLevel = 6;
    auto form = OpenEditor();
    form->cmbLevel2->SetListIndex(2);
    QCOMPARE(form->cmbSwitchBlanks->Text(), QStringLiteral("No"));
    QStringList texts = GridTexts(form->Grid2);
    TestsContent expected = StoredTestsCopy();

    QCOMPARE(form->cmbSwitchBlanks->ShownText(), QStringLiteral("No"));

    form->cmbSwitchBlanks->SelectText(QStringLiteral("Yes"));
    QCOMPARE(form->cmbSwitchBlanks->ShownText(), QStringLiteral("Yes"));  // whole, not "Y…"
    QVERIFY(!form->cmbSwitchBlanks->geometry().intersects(form->lbl(11)->geometry()));
    QVERIFY(!form->cmbSwitchBlanks->geometry().intersects(form->cmdRevert2->geometry()));
    QVERIFY(gbSwitch[2][1]);
    QCOMPARE(form->Grid2->TextMatrix(5, 18), QStringLiteral("Yes"));
    // Row 5 is level 2 and column 18 is the last one, so the index is 5 * 19 + 18 = 113. The
    // comparison that follows covers the full grid and shows that no other cell changed.
    texts[5 * 19 + 18] = QStringLiteral("Yes");
    QCOMPARE(GridTexts(form->Grid2), texts);
    expected.switches[2][1] = true;
    QCOMPARE(StoredTestsCopy(), expected);

    form->cmbSwitchNumbers->SelectText(QStringLiteral("No"));
    // Index 0 of a level's switches belongs to the numbers in column 17, and index 1 to the blank
    // box in column 18.
    QVERIFY(!gbSwitch[2][0]);
    QCOMPARE(form->Grid2->TextMatrix(5, 17), QStringLiteral("No"));
}

void tst_frmTests_arithmetic::testTimeBox_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("told");  // the note beside the box says what was stored
    // The limits are 5 and 999, both included. Below 5 or empty gives 30; "12a" keeps its leading
    // number; "1000" loses its last character and becomes 100; 7.6 rounds to 8. The note is
    // expected whenever the stored number differs from what was typed.
    QTest::newRow("3 becomes 30") << 0 << "3" << "30" << 30 << true;
    QTest::newRow("120") << 0 << "120" << "120" << 120 << false;
    QTest::newRow("5") << 2 << "5" << "5" << 5 << false;
    QTest::newRow("999") << 2 << "999" << "999" << 999 << false;
    QTest::newRow("4 becomes 30") << 2 << "4" << "30" << 30 << true;
    QTest::newRow("empty becomes 30") << 0 << "" << "30" << 30 << true;
    QTest::newRow("a number then letters") << 3 << "12a" << "12" << 12 << true;
    QTest::newRow("at most 3 characters") << 3 << "1000" << "100" << 100 << true;
    QTest::newRow("decimals round") << 0 << "7.6" << "8" << 8 << true;
}

// Types into the box as a user would, leaves it, and checks the text, the store and the note. The
// store must keep its 30 until the box is left.
void tst_frmTests_arithmetic::testTimeBox() {
    QFETCH(int, subject);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    QFETCH(bool, told);
    gnCurrentSubject = subject;
    auto form = OpenEditor();
    form->txtDuration->setFocus();
    QCOMPARE(QApplication::focusWidget(), form->txtDuration);
    form->txtDuration->selectAll();
    // The box is emptied by a key of its own because the row with empty text types nothing, and
    // the old number would remain.
    QTest::keyClick(form->txtDuration, Qt::Key_Backspace);
    QTest::keyClicks(form->txtDuration, typed);
    QCOMPARE(gSubjectLevels[static_cast<size_t>(subject)].Duration, 30);  // not while typing

    form->cmbSubject->setFocus();  // leaving the box
    QCOMPARE(form->txtDuration->Text(), shown);
    QCOMPARE(gSubjectLevels[static_cast<size_t>(subject)].Duration, stored);
    // The bound is inclusive: gnSubjectCount is itself the index of the last subject checked. The
    // other subjects must keep their 30 seconds.
    for (int other = 0; other <= gnSubjectCount; ++other)
        if (other != subject) QCOMPARE(gSubjectLevels[static_cast<size_t>(other)].Duration, 30);
    QCOMPARE(form->lblDurationNote->isVisibleTo(form.get()), told);
    if (told) {
        QCOMPARE(form->lblDurationNote->text(),
                 QStringLiteral("%1 seconds stored: a test lasts 5 to 999 seconds.").arg(stored));
        // The element type is written out because the controls have different classes, and the
        // compiler could not deduce a common one from the braces.
        for (QWidget* control : std::initializer_list<QWidget*>{form->txtDuration, form->cmbSubject, form->cmdAddSubject,
                                                                form->fraMulti, form->fraMath})
            QVERIFY(!form->lblDurationNote->geometry().intersects(control->geometry()));
        // A time kept as typed takes the note away.
        form->txtDuration->setFocus();
        // With everything selected, the typed digits replace the old text. 45 lies between 5 and
        // 999, so it is stored as typed and the note has nothing left to say.
        form->txtDuration->selectAll();
        QTest::keyClicks(form->txtDuration, QStringLiteral("45"));
        form->cmbSubject->setFocus();
        QVERIFY(form->lblDurationNote->isHidden());
    }
}

QTEST_MAIN(tst_frmTests_arithmetic)
#include "tst_frmTests_arithmetic.moc"
