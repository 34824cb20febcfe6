// The grid as the scores and the editor use it: shape, current cell and its notification,
// row values, formats, merging, heading rows that stay in view, keys.
#include <QSignalSpy>
#include <QTest>

#include "toolkit/controls.h"
#include "toolkit/flexgrid.h"
#include "toolkit/twips.h"

using namespace lernova;

namespace {

// A shown grid of `rows` x `cols` with one heading row, cells named "r,c".
std::unique_ptr<FlexGrid> MakeGrid(int rows, int cols, int fixedRows = 1) {
    auto grid = std::make_unique<FlexGrid>();
    grid->SetRedraw(false);
    grid->SetCols(cols);
    grid->SetRows(rows);
    grid->SetFixedRows(fixedRows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) grid->SetTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    }
    grid->SetRedraw(true);
    grid->resize(400, Tw(grid->RowHeightTw()) * 12 + 2 * grid->frameWidth());
    grid->show();
    return grid;
}

}  // namespace

class TestFlexGrid : public QObject {
    Q_OBJECT
private slots:
    void newGridHasClassicShape();
    void cellsKeepTextAndFormat();
    void shrinkingAndGrowingGivesBlankCells();
    void rowColChangeWhenCodeMoves_data();
    void rowColChangeWhenCodeMoves();
    void rowColChangeWhileRedrawOff();
    void shrinkingMovesCurrentCellInside();
    void rowDataPerRow();
};

void TestFlexGrid::newGridHasClassicShape() {
    FlexGrid grid;
    QCOMPARE(grid.Rows(), 2);
    QCOMPARE(grid.Cols(), 2);
    QCOMPARE(grid.FixedRows(), 1);
    QCOMPARE(grid.Row(), 1);
    QCOMPARE(grid.Col(), 0);
}

void TestFlexGrid::cellsKeepTextAndFormat() {
    auto grid = MakeGrid(5, 3);
    grid->SetRow(2);
    grid->SetCol(1);
    grid->SetText(QStringLiteral("<b>Tom & Jerry</b>"));
    grid->SetCellBackColour(kYellow);
    grid->SetCellForeColour(kRed);
    grid->SetCellFontBold(true);
    grid->SetCellAlignment(kAlignCentre);
    QCOMPARE(grid->TextMatrix(2, 1), QStringLiteral("<b>Tom & Jerry</b>"));
    QCOMPARE(grid->Text(), QStringLiteral("<b>Tom & Jerry</b>"));
    QCOMPARE(grid->CellBackColourAt(2, 1), kYellow);
    QCOMPARE(grid->CellForeColourAt(2, 1), kRed);
    QVERIFY(grid->CellFontBoldAt(2, 1));
    QCOMPARE(grid->CellAlignmentAt(2, 1), kAlignCentre);
    // The neighbours keep the defaults.
    QCOMPARE(grid->CellBackColourAt(2, 0), kWhite);
    QCOMPARE(grid->CellForeColourAt(2, 0), kBlack);
    QVERIFY(!grid->CellFontBoldAt(2, 0));
    QCOMPARE(grid->CellAlignmentAt(2, 0), kAlignLeft);

    // What the view draws: plain text, the colours, bold and centred.
    const QModelIndex index = grid->model()->index(2, 1);
    QCOMPARE(index.data(Qt::DisplayRole).toString(), QStringLiteral("<b>Tom & Jerry</b>"));
    QCOMPARE(index.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
    QCOMPARE(index.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QVERIFY(index.data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(index.data(Qt::TextAlignmentRole).toInt(), static_cast<int>(Qt::AlignCenter));
}

void TestFlexGrid::shrinkingAndGrowingGivesBlankCells() {
    auto grid = MakeGrid(6, 3);
    grid->SetCellBackColourAt(4, 2, kYellow);
    grid->SetRowData(4, 99);
    grid->SetRows(1);
    grid->SetRows(6);
    QCOMPARE(grid->TextMatrix(0, 2), QStringLiteral("0,2"));
    QCOMPARE(grid->TextMatrix(4, 2), QString());
    QCOMPARE(grid->CellBackColourAt(4, 2), kWhite);
    QCOMPARE(grid->RowData(4), 0);
    QCOMPARE(grid->model()->rowCount(), 6);
}

void TestFlexGrid::rowColChangeWhenCodeMoves_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("events");
    // Starts at (1, 0).
    QTest::newRow("same cell") << 1 << 0 << 0;
    QTest::newRow("other row") << 3 << 0 << 1;
    QTest::newRow("other column") << 1 << 2 << 1;
    QTest::newRow("both") << 4 << 1 << 2;  // SetRow then SetCol: each moves
    QTest::newRow("heading row from code") << 0 << 0 << 1;
    QTest::newRow("outside the grid") << 9 << 0 << 0;
}

void TestFlexGrid::rowColChangeWhenCodeMoves() {
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, events);
    auto grid = MakeGrid(6, 3);
    grid->SetRow(1);
    grid->SetCol(0);
    QSignalSpy spy(grid.get(), &FlexGrid::RowColChange);
    if (row == 9) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside the grid"));
    grid->SetRow(row);
    grid->SetCol(col);
    QCOMPARE(spy.count(), events);
    if (row < grid->Rows()) {
        QCOMPARE(grid->Row(), row);
        QCOMPARE(grid->Col(), col);
        QCOMPARE(grid->currentIndex(), grid->model()->index(row, col));
    } else {
        QCOMPARE(grid->Row(), 1);
    }
}

// PopulateGrid adds rows and makes each one current while drawing is off.
void TestFlexGrid::rowColChangeWhileRedrawOff() {
    auto grid = MakeGrid(1, 3);
    QSignalSpy spy(grid.get(), &FlexGrid::RowColChange);
    grid->SetRedraw(false);
    for (int row = 1; row <= 50; ++row) {
        grid->SetRows(row + 1);
        grid->SetRow(row);
        QCOMPARE(grid->Row(), row);
        grid->SetTextMatrix(row, 0, QString::number(row));
    }
    QCOMPARE(spy.count(), 50);
    QCOMPARE(grid->model()->rowCount(), 1);  // nothing drawn yet
    grid->SetRedraw(true);
    QCOMPARE(spy.count(), 50);
    QCOMPARE(grid->model()->rowCount(), 51);
    QCOMPARE(grid->currentIndex(), grid->model()->index(50, 0));
    QCOMPARE(grid->model()->index(50, 0).data().toString(), QStringLiteral("50"));
}

void TestFlexGrid::shrinkingMovesCurrentCellInside() {
    auto grid = MakeGrid(10, 3);
    grid->SetRow(8);
    grid->SetCol(2);
    QSignalSpy spy(grid.get(), &FlexGrid::RowColChange);
    grid->SetRows(5);
    QCOMPARE(grid->Row(), 4);
    QCOMPARE(spy.count(), 1);
    grid->SetCols(1);
    QCOMPARE(grid->Col(), 0);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(grid->currentIndex(), grid->model()->index(4, 0));
}

void TestFlexGrid::rowDataPerRow() {
    auto grid = MakeGrid(4, 2);
    grid->SetRowData(1, 7);
    grid->SetRowData(2, -1);
    grid->SetRowData(3, 2147483647);
    QCOMPARE(grid->RowData(1), 7);
    QCOMPARE(grid->RowData(2), -1);
    QCOMPARE(grid->RowData(3), 2147483647);
    QCOMPARE(grid->RowData(0), 0);
}

QTEST_MAIN(TestFlexGrid)
#include "tst_toolkit_flexgrid.moc"
