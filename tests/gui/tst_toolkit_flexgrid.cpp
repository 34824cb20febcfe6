// The grid as the scores and the editor use it: shape, current cell and its notification,
// row values, formats, merging, heading rows that stay in view, keys.
#include <QAccessible>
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

// The colour drawn near the top left corner of a cell (clear of its text and grid lines).
QColor DrawnColour(const FlexGrid& grid, int row, int col) {
    const QImage image = grid.viewport()->grab().toImage();
    return image.pixelColor(grid.CellRect(row, col).topLeft() + QPoint(2, 2));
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
    void rowsFitTheFont();
    void columnWidthsInTwips();
    void merging_data();
    void merging();
    void mergingWaitsForRedraw();
    void mergingFollowsChangesWhileDrawing();
    void topRow_data();
    void topRow();
    void headingRowsStayInView_data();
    void headingRowsStayInView();
    void codeMovesDoNotScroll();
    void keyboardMovesAndScrolls();
    void clicksMakeBodyCellsCurrent();
    void theCurrentRowIsMarkedWithAndWithoutTheFocus();
    void keyDownCodes_data();
    void keyDownCodes();
    void manyRowsFillAndMerge();
    void screenReaderReadsCellsWithTheirHeadings();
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

// The students window sets a small font on its grid: the rows follow, the headings too.
void TestFlexGrid::rowsFitTheFont() {
    auto grid = MakeGrid(100, 3);
    const int normal = Tw(grid->RowHeightTw());
    QVERIFY(normal >= 16);
    QCOMPARE(grid->rowHeight(5), normal);
    QFont big = grid->font();
    big.setPointSize(big.pointSize() * 3);
    grid->setFont(big);
    const int tall = Tw(grid->RowHeightTw());
    QVERIFY(tall > normal);
    QVERIFY(tall >= QFontMetrics(big).height());
    QCOMPARE(grid->rowHeight(5), tall);
    QCOMPARE(grid->CellRect(1, 0).top(), tall);  // below the taller heading row
    QCOMPARE(grid->VisibleRows(), (grid->viewport()->height() - tall) / tall);
}

void TestFlexGrid::columnWidthsInTwips() {
    auto grid = MakeGrid(3, 3);
    grid->SetColWidthTw(0, 1115);
    grid->SetColWidthTw(2, 517);
    QCOMPARE(grid->ColWidthTw(0), 1115);
    QCOMPARE(grid->ColWidthTw(2), 517);
    QCOMPARE(grid->columnWidth(0), 74);
    QCOMPARE(grid->columnWidth(2), 34);
    // The heading rows are drawn with the same widths.
    QCOMPARE(grid->CellRect(0, 2).left(), grid->CellRect(1, 2).left());
    QCOMPARE(grid->CellRect(0, 2).width(), grid->CellRect(1, 2).width());
}

using Texts = QList<QStringList>;
struct SpanCase {
    int row, col, rows, cols;
};
Q_DECLARE_METATYPE(SpanCase)
Q_DECLARE_METATYPE(QList<SpanCase>)

void TestFlexGrid::merging_data() {
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<QList<int>>("mergeRows");
    QTest::addColumn<QList<int>>("mergeCols");
    QTest::addColumn<QList<SpanCase>>("expected");  // every cell not listed is 1 x 1

    // The scores grid: names in column 0, each over its two rows.
    const Texts scores = {{"Subject", ""},      {"Arithmetic", "Last"}, {"Arithmetic", "High"},
                          {"Spelling", "Last"}, {"Spelling", "High"},   {"Spelling", "Last"}};
    QTest::newRow("column: equal neighbours")
        << scores << 1 << QList<int>{} << QList<int>{0} << QList<SpanCase>{{1, 0, 2, 1}, {3, 0, 3, 1}};
    QTest::newRow("merging off") << scores << 1 << QList<int>{} << QList<int>{} << QList<SpanCase>{};
    QTest::newRow("column: unequal neighbours") << Texts{{"h", ""}, {"a", "x"}, {"b", "x"}, {"a", "x"}} << 1
                                                << QList<int>{} << QList<int>{0} << QList<SpanCase>{};
    QTest::newRow("column: empty names merge too")
        << Texts{{"Student", ""}, {"", "Last"}, {"", "High"}, {"", "Last"}, {"", "High"}} << 1 << QList<int>{}
        << QList<int>{0} << QList<SpanCase>{{1, 0, 4, 1}};
    QTest::newRow("column: heading and body stay apart")
        << Texts{{"x", ""}, {"x", ""}, {"x", ""}} << 1 << QList<int>{} << QList<int>{0}
        << QList<SpanCase>{{1, 0, 2, 1}};
    QTest::newRow("row: runs of equal texts")
        << Texts{{"Add", "Add", "Sub", "Sub", "Sub", " "}, {"1", "1", "1", "1", "1", "1"}} << 1
        << QList<int>{0} << QList<int>{} << QList<SpanCase>{{0, 0, 1, 2}, {0, 2, 1, 3}};
    // The arithmetic grid's three heading rows: rows 0 and 1 and column 0 merge.
    QTest::newRow("rows and column together")
        << Texts{{"Level", "Addition", "Addition", " ", " "},
                 {"Level", "Number 1", "Number 2", "Alternate", "Alternate"},
                 {"Level", "Low", "High", "Numbers?", "'Blank'?"},
                 {"K", "0", "0", "No", "No"},
                 {"1", "0", "0", "No", "No"}}
        << 3 << QList<int>{0, 1} << QList<int>{0}
        << QList<SpanCase>{{0, 0, 3, 1}, {0, 1, 1, 2}, {0, 3, 1, 2}, {1, 3, 1, 2}};
    // A cell merged along its row is not also merged down its column.
    QTest::newRow("row merge wins over column merge")
        << Texts{{"h", "h"}, {"a", "a"}, {"a", "b"}, {"a", "c"}} << 1 << QList<int>{1} << QList<int>{0}
        << QList<SpanCase>{{0, 0, 1, 1}, {1, 0, 1, 2}, {2, 0, 2, 1}};
}

void TestFlexGrid::merging() {
    QFETCH(Texts, texts);
    QFETCH(int, fixedRows);
    QFETCH(QList<int>, mergeRows);
    QFETCH(QList<int>, mergeCols);
    QFETCH(QList<SpanCase>, expected);

    FlexGrid grid;
    grid.SetRedraw(false);
    grid.SetRows(static_cast<int>(texts.size()));
    grid.SetCols(static_cast<int>(texts.at(0).size()));
    grid.SetFixedRows(fixedRows);
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) grid.SetTextMatrix(r, c, texts.at(r).at(c));
    }
    for (int row : mergeRows) grid.SetMergeRow(row, true);
    for (int col : mergeCols) grid.SetMergeCol(col, true);
    grid.SetRedraw(true);

    // Expected sizes per cell: the span's first cell carries it, the cells it covers 0 x 0.
    std::vector<std::vector<QSize>> sizes(grid.Rows(), std::vector<QSize>(grid.Cols(), QSize(1, 1)));
    for (const SpanCase& span : expected) {
        for (int r = span.row; r < span.row + span.rows; ++r) {
            for (int c = span.col; c < span.col + span.cols; ++c) sizes[r][c] = QSize(0, 0);
        }
        sizes[span.row][span.col] = QSize(span.cols, span.rows);
    }
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            QVERIFY2(grid.SpanAt(r, c) == sizes[r][c],
                     qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
        }
    }
    // The views draw them: body spans in the grid, heading spans also in the heading rows.
    auto* headings = grid.findChild<QTableView*>(QStringLiteral("fixedRows"));
    QVERIFY(headings != nullptr);
    for (const SpanCase& span : expected) {
        QCOMPARE(grid.rowSpan(span.row, span.col), span.rows);
        QCOMPARE(grid.columnSpan(span.row, span.col), span.cols);
        if (span.row < fixedRows) {
            QCOMPARE(headings->rowSpan(span.row, span.col), span.rows);
            QCOMPARE(headings->columnSpan(span.row, span.col), span.cols);
        }
    }
}

// While drawing is off the spans stay as drawn; turning it on merges the new texts once.
void TestFlexGrid::mergingWaitsForRedraw() {
    FlexGrid grid;
    grid.SetCols(2);
    grid.SetRows(5);
    grid.SetMergeCol(0, true);
    for (int r = 1; r < 5; ++r) grid.SetTextMatrix(r, 0, QStringLiteral("same"));
    QCOMPARE(grid.SpanAt(1, 0), QSize(1, 4));

    grid.SetRedraw(false);
    grid.SetTextMatrix(3, 0, QStringLiteral("other"));
    grid.SetRows(7);
    grid.SetTextMatrix(5, 0, QStringLiteral("new"));
    grid.SetTextMatrix(6, 0, QStringLiteral("new"));
    QCOMPARE(grid.SpanAt(1, 0), QSize(1, 4));  // not merged again yet
    grid.SetRedraw(true);
    QCOMPARE(grid.SpanAt(1, 0), QSize(1, 2));
    QCOMPARE(grid.SpanAt(3, 0), QSize(1, 1));
    QCOMPARE(grid.SpanAt(4, 0), QSize(1, 1));
    QCOMPARE(grid.SpanAt(5, 0), QSize(1, 2));
    QCOMPARE(grid.rowSpan(5, 0), 2);
    QCOMPARE(grid.rowSpan(1, 0), 2);
}

void TestFlexGrid::mergingFollowsChangesWhileDrawing() {
    auto grid = MakeGrid(4, 2);
    grid->SetMergeCol(1, true);
    QCOMPARE(grid->SpanAt(1, 1), QSize(1, 1));
    grid->SetTextMatrix(2, 1, QStringLiteral("1,1"));
    QCOMPARE(grid->SpanAt(1, 1), QSize(1, 2));
    // Merged before the next paint, without anyone asking.
    grid->SetTextMatrix(3, 1, QStringLiteral("1,1"));
    QTRY_COMPARE(grid->rowSpan(1, 1), 3);
    grid->SetMergeCol(1, false);
    QTRY_COMPARE(grid->rowSpan(1, 1), 1);
    QCOMPARE(grid->SpanAt(1, 1), QSize(1, 1));
}

void TestFlexGrid::topRow_data() {
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("expected");  // -1: as far as the grid scrolls
    QTest::newRow("first body row") << 1 << 1 << 1;
    QTest::newRow("middle") << 1 << 50 << 50;
    QTest::newRow("a heading row") << 1 << 0 << 1;
    QTest::newRow("near the end") << 1 << 198 << -1;
    QTest::newRow("three heading rows") << 3 << 40 << 40;
    QTest::newRow("three heading rows, at the top") << 3 << 1 << 3;
}

void TestFlexGrid::topRow() {
    QFETCH(int, fixedRows);
    QFETCH(int, set);
    QFETCH(int, expected);
    auto grid = MakeGrid(200, 4, fixedRows);
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    QCOMPARE(grid->TopRow(), fixedRows);
    grid->SetTopRow(set);
    if (expected >= 0) {
        QCOMPARE(grid->TopRow(), expected);
    } else {
        // The last row sits at the bottom: no empty space below it.
        QVERIFY(grid->TopRow() < set);
        QCOMPARE(grid->TopRow() + grid->VisibleRows() - 1, 199);
        QVERIFY(!grid->CellRect(199, 0).isEmpty());
    }
}

void TestFlexGrid::headingRowsStayInView_data() {
    QTest::addColumn<int>("fixedRows");
    QTest::newRow("one heading row") << 1;
    QTest::newRow("three heading rows") << 3;
}

// Scrolling moves the body under the headings: they stay at the top, drawn.
void TestFlexGrid::headingRowsStayInView() {
    QFETCH(int, fixedRows);
    auto grid = MakeGrid(200, 4, fixedRows);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < fixedRows; ++r) grid->SetCellBackColourAt(r, c, kRed);
    }
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    const int rowHeight = Tw(grid->RowHeightTw());
    QCOMPARE(grid->VisibleRows(), 12 - fixedRows);

    grid->SetTopRow(100);
    QCOMPARE(grid->TopRow(), 100);
    for (int r = 0; r < fixedRows; ++r) QCOMPARE(grid->CellRect(r, 1).top(), r * rowHeight);
    QCOMPARE(grid->CellRect(100, 1).top(), fixedRows * rowHeight);
    QVERIFY(grid->CellRect(99, 1).isEmpty());  // scrolled away under the headings

    // What is on screen: the heading colour at the top, the body's white below it.
    const QImage image = grid->grab().toImage();
    const QPoint origin = grid->viewport()->pos();
    const QRect heading = grid->CellRect(fixedRows - 1, 1);
    const QRect body = grid->CellRect(100, 1);
    QCOMPARE(QColor(image.pixel((origin + heading.center()) * image.devicePixelRatio())), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel((origin + body.center()) * image.devicePixelRatio())), QColor(Qt::white));
    QCOMPARE(grid->indexAt(body.center()), grid->model()->index(100, 1));
}

// The windows scroll by TopRow themselves; moving the current cell from code never scrolls.
void TestFlexGrid::codeMovesDoNotScroll() {
    auto grid = MakeGrid(200, 4);
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    grid->SetRow(150);
    grid->SetCol(3);
    QCOMPARE(grid->TopRow(), 1);
    grid->SetTopRow(120);
    grid->SetRow(2);
    QCOMPARE(grid->TopRow(), 120);
}

void TestFlexGrid::keyboardMovesAndScrolls() {
    auto grid = MakeGrid(200, 4);
    grid->setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    QSignalSpy spy(grid.get(), &FlexGrid::RowColChange);
    grid->SetRow(1);
    QTest::keyClick(grid.get(), Qt::Key_Up);
    QCOMPARE(grid->Row(), 1);  // the heading row is never entered
    QCOMPARE(spy.count(), 0);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_Right);
    QCOMPARE(grid->Row(), 2);
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(spy.count(), 2);

    // Going down past the last row in view scrolls it into view.
    const int last = grid->TopRow() + grid->VisibleRows() - 1;
    grid->SetRow(last);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QCOMPARE(grid->Row(), last + 1);
    QVERIFY(!grid->CellRect(last + 1, 1).isEmpty());
    // Going up to a row under the headings brings it out below them.
    grid->SetTopRow(100);
    grid->SetRow(100);
    QTest::keyClick(grid.get(), Qt::Key_Up);
    QCOMPARE(grid->Row(), 99);
    QCOMPARE(grid->TopRow(), 99);
    // Letters do not jump to a cell that starts with them.
    QTest::keyClick(grid.get(), Qt::Key_5);
    QCOMPARE(grid->Row(), 99);
}

void TestFlexGrid::clicksMakeBodyCellsCurrent() {
    auto grid = MakeGrid(50, 4);
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    grid->SetTopRow(20);
    QSignalSpy spy(grid.get(), &FlexGrid::RowColChange);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(22, 2).center());
    QCOMPARE(grid->Row(), 22);
    QCOMPARE(grid->Col(), 2);
    QCOMPARE(spy.count(), 1);
    // A click on the heading does not reach the body row hidden under it.
    auto* headings = grid->findChild<QTableView*>(QStringLiteral("fixedRows"));
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(0, 1).center());
    QCOMPARE(grid->Row(), 22);
    QCOMPARE(spy.count(), 1);
}

void TestFlexGrid::theCurrentRowIsMarkedWithAndWithoutTheFocus() {
    QWidget window;
    auto grid = MakeGrid(8, 4);
    grid->setParent(&window);
    auto* other = MakeTextBox(&window, 0, 3000, 1000, 300, 10);
    window.resize(420, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QColor mark = grid->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor white(255, 255, 255);
    auto checkMarked = [&](int marked) {
        QCOMPARE(grid->MarkedRow(), marked);
        for (int row = 1; row < 8; ++row)
            for (int col = 0; col < 4; ++col)
                if (row != grid->Row() || col != grid->Col())  // the current cell has its focus look
                    QCOMPARE(DrawnColour(*grid, row, col), row == marked ? mark : white);
    };
    checkMarked(-1);  // off in a new grid
    grid->SetHighlightRow(true);
    grid->SetRow(3);
    checkMarked(3);
    other->setFocus();
    QVERIFY(!grid->hasFocus());
    checkMarked(3);
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Down);
    checkMarked(4);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(6, 2).center());
    checkMarked(6);
    grid->SetRows(5);  // the current row went: the last one is current and marked
    QCOMPARE(grid->Row(), 4);
    QCOMPARE(grid->MarkedRow(), 4);
    grid->SetHighlightRow(false);
    QCOMPARE(grid->MarkedRow(), -1);
    QCOMPARE(DrawnColour(*grid, 4, 0), white);
}

void TestFlexGrid::keyDownCodes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::newRow("Insert") << int(Qt::Key_Insert) << int(Qt::NoModifier) << 45 << 0;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << 46 << 0;
    QTest::newRow("shift Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << 46 << 1;
    QTest::newRow("ctrl A") << int(Qt::Key_A) << int(Qt::ControlModifier) << 65 << 2;
    QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << 40 << 0;
}

void TestFlexGrid::keyDownCodes() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    QFETCH(int, shift);
    auto grid = MakeGrid(5, 2);
    QSignalSpy spy(grid.get(), &FlexGrid::KeyDown);
    QTest::keyClick(grid.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // A modifier is a key of its own and comes first (16 Shift, 17 Ctrl).
    QCOMPARE(spy.count(), modifiers == Qt::NoModifier ? 1 : 2);
    QCOMPARE(spy.last().at(0).toInt(), code);
    QCOMPARE(spy.last().at(1).toInt(), shift);
}

// The question grid of a big bank: rows added one at a time with drawing off, merging on.
void TestFlexGrid::manyRowsFillAndMerge() {
    auto grid = MakeGrid(1, 6);
    grid->SetMergeCol(0, true);
    grid->SetRedraw(false);
    for (int row = 1; row <= 10000; ++row) {
        grid->SetRows(row + 1);
        grid->SetRow(row);
        grid->SetTextMatrix(row, 0, QString::number((row - 1) / 100));
        grid->SetRowData(row, row - 1);
    }
    grid->SetRedraw(true);
    QCOMPARE(grid->model()->rowCount(), 10001);
    QCOMPARE(grid->SpanAt(1, 0), QSize(1, 100));
    QCOMPARE(grid->SpanAt(9901, 0), QSize(1, 100));
    QCOMPARE(grid->RowData(10000), 9999);
    grid->SetTopRow(9990);
    QVERIFY(!grid->CellRect(10000, 0).isEmpty());
}

QTEST_MAIN(TestFlexGrid)
#include "tst_toolkit_flexgrid.moc"

// What a screen reader gets for a cell (through Qt's accessibility interface, as AT-SPI asks):
// the text, and the texts naming its row and column.
void TestFlexGrid::screenReaderReadsCellsWithTheirHeadings() {
    auto grid = MakeGrid(6, 4, 2);
    grid->SetHeadingCols(2);
    grid->SetTextMatrix(0, 3, QStringLiteral("Level"));
    grid->SetTextMatrix(1, 3, QStringLiteral("3"));
    grid->SetTextMatrix(4, 0, QStringLiteral("Ann"));
    grid->SetTextMatrix(4, 1, QStringLiteral("High"));
    grid->SetTextMatrix(4, 3, QStringLiteral("7"));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid.get());
    QVERIFY(table && table->tableInterface());
    const auto cell = [&](int row, int col) { return table->tableInterface()->cellAt(row, col); };
    QVERIFY(cell(4, 3));
    QCOMPARE(cell(4, 3)->text(QAccessible::Name), QStringLiteral("7"));
    QCOMPARE(cell(4, 3)->text(QAccessible::Description), QStringLiteral("Ann High, Level 3"));
    // A heading column names only its column; a heading row says it is one.
    QCOMPARE(cell(4, 0)->text(QAccessible::Description), QStringLiteral("0,0 1,0"));
    QCOMPARE(cell(1, 2)->text(QAccessible::Description), QStringLiteral("heading"));
}
