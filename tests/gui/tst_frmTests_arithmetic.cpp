// The editor's arithmetic settings: the overview grid, switching operations on and off, the
// range lists, the two presentation options, and the test-time box.
#include <QtTest>

#include "tst_frmTests_common.h"

using namespace lernova;
using namespace lernova::editor_test;

namespace {

QStringList GridTexts(const FlexGrid* grid) {
    QStringList texts;
    for (int row = 0; row < grid->Rows(); ++row)
        for (int col = 0; col < grid->Cols(); ++col) texts << grid->TextMatrix(row, col);
    return texts;
}

bool Shown(const QWidget* widget, const QWidget* window) {
    return widget->isVisibleTo(window);
}

}  // namespace

class tst_frmTests_arithmetic : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture_ = std::make_unique<Fixture>(); }
    void cleanup() { fixture_.reset(); }

    void overviewHeadingsAndTheCurrentLevel();
    void levelKHasNoOnOffForAddition();
    void choosingALevelMovesTheHighlight();
    void switchingOperationsOnAndOff();
    void invalidRangesAreRefused_data();
    void invalidRangesAreRefused();
    void validRangesAreStored_data();
    void validRangesAreStored();
    void blankBoxOptionChangesOneCell();
    void testTimeBox_data();
    void testTimeBox();

private:
    std::unique_ptr<Fixture> fixture_;
};

void tst_frmTests_arithmetic::overviewHeadingsAndTheCurrentLevel() {
    gnCurrentLevel = 4;
    auto form = OpenEditor();
    FlexGrid* grid = form->Grid2;
    QVERIFY(form->fraMath->isVisible());
    QVERIFY(!form->fraMulti->isVisible());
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
    const char* firstRange[] = {"Number 1", "2nd Number", "Number 1", "2nd Number"};
    const char* secondRange[] = {"Number 2", "Result", "Number 2", "Result"};
    for (int op = 0; op < 4; ++op) {
        const int col = 4 * op + 1;
        QCOMPARE(grid->TextMatrix(0, col), QString::fromLatin1(operations[op]));
        QCOMPARE(grid->SpanAt(0, col), QSize(4, 1));
        QCOMPARE(grid->CellForeColourAt(0, col), Rgb(255, 0, 0));
        QCOMPARE(grid->TextMatrix(1, col), QString::fromLatin1(firstRange[op]));
        QCOMPARE(grid->TextMatrix(1, col + 2), QString::fromLatin1(secondRange[op]));
        QCOMPARE(grid->SpanAt(1, col), QSize(2, 1));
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
    QVERIFY(!Shown(form->fraMathSub2(0), form.get()));
    QVERIFY(Shown(form->fraMathSub2(2), form.get()));
    QCOMPARE(form->cmbLow1(2)->Text(), QStringLiteral("6"));
    QCOMPARE(form->cmbHigh2(2)->Text(), QStringLiteral("12"));
    QCOMPARE(form->cmbLow1(3)->ListCount(), 30);
    QCOMPARE(form->cmbLow1(3)->ItemText(0), QStringLiteral("1"));
    QCOMPARE(form->cmbLow1(0)->ListCount(), 31);
    QCOMPARE(form->txtDuration->Text(), QStringLiteral("30"));
    QVERIFY(form->cmdRevert2->isVisible());
}

void tst_frmTests_arithmetic::levelKHasNoOnOffForAddition() {
    gnCurrentLevel = 0;
    auto form = OpenEditor();
    QVERIFY(!Shown(form->optOn(0), form.get()));
    QVERIFY(!Shown(form->optOff(0), form.get()));
    QVERIFY(Shown(form->optOn(1), form.get()));
    QVERIFY(Shown(form->fraMathSub2(0), form.get()));  // "+" is on at K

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
    form->cmbLevel2->SetListIndex(9);
    QCOMPARE(form->Grid2->Row(), 12);
    QCOMPARE(gnCurrentLevel, 9);
    QCOMPARE(form->mnLevel, 9);
    QCOMPARE(form->Grid2->CellBackColourAt(12, 5), Rgb(255, 255, 0));
    QCOMPARE(form->Grid2->CellBackColourAt(5, 5), Rgb(255, 255, 255));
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

void tst_frmTests_arithmetic::switchingOperationsOnAndOff() {
    gsOperations[8] = "+";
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
    QCOMPARE(form->Grid2->TextMatrix(11, 5), QString::number(gnLow1[8][1]));
    QVERIFY(form->Grid2->CellFontBoldAt(11, 5));

    QTest::mouseClick(form->optOff(0), Qt::LeftButton);
    QCOMPARE(gsOperations[8], std::string("-"));
    QVERIFY(!Shown(form->fraMathSub2(0), form.get()));
    for (int col = 1; col <= 4; ++col) QCOMPARE(form->Grid2->TextMatrix(11, col), QStringLiteral("Off"));
    QCOMPARE(gnLow1[8][0], 3);  // the ranges stay stored

    QTest::mouseClick(form->optOn(0), Qt::LeftButton);
    QCOMPARE(gsOperations[8], std::string("-+"));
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

enum class Pick { Low1, High1, Low2, High2 };

void tst_frmTests_arithmetic::invalidRangesAreRefused_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("pick");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("lowShows");
    // Level 1 holds 1-5 / 1-5 for "+" and "-", 0-2 / 0-2 for "x", 1-1 / 1-1 for "/".
    const QString lowFirst = QStringLiteral("(You might have to change the Low number first.)");
    const QString highFirst = QStringLiteral("(You might have to change the High number first.)");
    QTest::newRow("Number 1 - High below Low") << 0 << int(Pick::High1) << "0" << lowFirst << "0";
    QTest::newRow("Number 2 - Low above High") << 0 << int(Pick::Low2) << "6" << highFirst << "0";
    QTest::newRow("Result - High below Low") << 1 << int(Pick::High2) << "0" << lowFirst << "0";
    QTest::newRow("Division: its low list starts at 1") << 3 << int(Pick::Low1) << "2" << highFirst << "1";
}

void tst_frmTests_arithmetic::invalidRangesAreRefused() {
    QFETCH(int, op);
    QFETCH(int, pick);
    QFETCH(QString, value);
    QFETCH(QString, hint);
    QFETCH(QString, lowShows);
    gnCurrentLevel = 1;
    gsOperations[1] = "+-x/";
    auto form = OpenEditor();
    const TestsContent before = StoredTestsCopy();
    const QStringList texts = GridTexts(form->Grid2);
    const std::array<DropDown*, 4> lists{form->cmbLow1(op), form->cmbHigh1(op), form->cmbLow2(op),
                                         form->cmbHigh2(op)};
    DropDown* low = pick < int(Pick::Low2) ? lists[0] : lists[2];

    DialogAnswers answers;
    answers.StopOk(QStringLiteral("Invalid Number"));
    QVERIFY(lists[static_cast<size_t>(pick)]->SelectText(value) >= 0);
    QVERIFY(answers.Verify());
    QCOMPARE(answers.Shown().at(0).prompt,
             QStringLiteral("The Low number cannot be greater than the High number.\r") + hint);
    QCOMPARE(StoredTestsCopy(), before);
    QCOMPARE(GridTexts(form->Grid2), texts);
    QCOMPARE(low->Text(), lowShows);
}

void tst_frmTests_arithmetic::validRangesAreStored_data() {
    QTest::addColumn<int>("pick");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("col");
    // Level 1 "+": 1-5 / 1-5.
    QTest::newRow("low equal to high") << int(Pick::Low1) << "5" << 1;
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
    const std::array<RangeTable*, 4> tables{&gnLow1, &gnHigh1, &gnLow2, &gnHigh2};
    TestsContent expected = StoredTestsCopy();
    std::array<RangeTable*, 4> expectedTables{&expected.low1, &expected.high1, &expected.low2,
                                              &expected.high2};
    (*expectedTables[static_cast<size_t>(pick)])[1][0] = value.toInt();

    DialogAnswers answers;  // no box
    QVERIFY(lists[static_cast<size_t>(pick)]->SelectText(value) >= 0);
    QVERIFY(answers.Verify());
    QCOMPARE((*tables[static_cast<size_t>(pick)])[1][0], value.toInt());
    QCOMPARE(StoredTestsCopy(), expected);
    QCOMPARE(form->Grid2->TextMatrix(4, col), value);
}

void tst_frmTests_arithmetic::blankBoxOptionChangesOneCell() {
    gbSwitch[2][1] = false;
    gnCurrentLevel = 6;
    auto form = OpenEditor();
    form->cmbLevel2->SetListIndex(2);
    QCOMPARE(form->cmbSwitchBlanks->Text(), QStringLiteral("No"));
    QStringList texts = GridTexts(form->Grid2);
    TestsContent expected = StoredTestsCopy();

    form->cmbSwitchBlanks->SelectText(QStringLiteral("Yes"));
    QVERIFY(gbSwitch[2][1]);
    QCOMPARE(form->Grid2->TextMatrix(5, 18), QStringLiteral("Yes"));
    texts[5 * 19 + 18] = QStringLiteral("Yes");
    QCOMPARE(GridTexts(form->Grid2), texts);
    expected.switches[2][1] = true;
    QCOMPARE(StoredTestsCopy(), expected);

    form->cmbSwitchNumbers->SelectText(QStringLiteral("No"));
    QVERIFY(!gbSwitch[2][0]);
    QCOMPARE(form->Grid2->TextMatrix(5, 17), QStringLiteral("No"));
}

void tst_frmTests_arithmetic::testTimeBox_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::newRow("3 becomes 30") << 0 << "3"
                                  << "30" << 30;
    QTest::newRow("120") << 0 << "120"
                         << "120" << 120;
    QTest::newRow("5") << 2 << "5"
                       << "5" << 5;
    QTest::newRow("999") << 2 << "999"
                         << "999" << 999;
    QTest::newRow("4 becomes 30") << 2 << "4"
                                  << "30" << 30;
    QTest::newRow("empty becomes 30") << 0 << ""
                                      << "30" << 30;
    QTest::newRow("a number then letters") << 3 << "12a"
                                           << "12" << 12;
    QTest::newRow("at most 3 characters") << 3 << "1234"
                                          << "123" << 123;
    QTest::newRow("decimals round") << 0 << "7.6"
                                    << "8" << 8;
}

void tst_frmTests_arithmetic::testTimeBox() {
    QFETCH(int, subject);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    gnCurrentSubject = subject;
    auto form = OpenEditor();
    form->txtDuration->setFocus();
    QCOMPARE(QApplication::focusWidget(), form->txtDuration);
    form->txtDuration->selectAll();
    QTest::keyClick(form->txtDuration, Qt::Key_Backspace);
    QTest::keyClicks(form->txtDuration, typed);
    QCOMPARE(gSubjectLevels[static_cast<size_t>(subject)].Duration, 30);  // not while typing

    form->cmbSubject->setFocus();  // leaving the box
    QCOMPARE(form->txtDuration->Text(), shown);
    QCOMPARE(gSubjectLevels[static_cast<size_t>(subject)].Duration, stored);
    for (int other = 0; other <= gnSubjectCount; ++other)
        if (other != subject) QCOMPARE(gSubjectLevels[static_cast<size_t>(other)].Duration, 30);
}

QTEST_MAIN(tst_frmTests_arithmetic)
#include "tst_frmTests_arithmetic.moc"
