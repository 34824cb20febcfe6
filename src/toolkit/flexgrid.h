// The grid of the scores and the test editor: fixed heading rows that stay in view while
// the body scrolls, a current cell, per-cell text and format, a 32-bit value per row,
// merging of adjacent equal cells, and drawing that can be suspended while it is filled.
#pragma once

#include <QTableView>
#include <cstdint>
#include <memory>
#include <vector>

namespace lernova {

class FlexGridModel;

constexpr int kAlignLeft = 1;    // left, vertically centred
constexpr int kAlignCentre = 4;  // centred both ways

// A new grid has 2 rows, 2 columns and 1 fixed row, with the current cell at (1, 0).
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    int Rows() const;
    void SetRows(int rows);  // new cells are empty, white, normal colour, not bold, left
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const;
    void SetFixedRows(int rows);  // heading rows: not selectable, always in view
    // How many leading columns name a row (default 1). A screen reader reads a cell with the
    // texts of these columns and of the heading rows above it.
    void SetHeadingCols(int cols);

    // The current cell. Setting either raises RowColChange when the cell changes.
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    // The first body row in view (just below the fixed rows when scrolled to the top).
    int TopRow() const;
    void SetTopRow(int row);
    // How many body rows fit below the fixed rows.
    int VisibleRows() const;

    QString Text() const;  // the current cell
    void SetText(const QString& text);
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    int ColWidthTw(int col) const;
    void SetColWidthTw(int col, int twips);

    int32_t RowData(int row) const;
    void SetRowData(int row, int32_t value);

    // Adjacent equal texts merge: along a row switched on with SetMergeRow, down a column
    // switched on with SetMergeCol.
    void SetMergeRow(int row, bool merge);
    void SetMergeCol(int col, bool merge);

    // Format of the current cell, and of any cell.
    void SetCellBackColour(uint32_t vbColour);
    void SetCellForeColour(uint32_t vbColour);
    void SetCellFontBold(bool bold);
    void SetCellAlignment(int alignment);
    void SetCellBackColourAt(int row, int col, uint32_t vbColour);
    void SetCellForeColourAt(int row, int col, uint32_t vbColour);
    void SetCellFontBoldAt(int row, int col, bool bold);
    void SetCellAlignmentAt(int row, int col, int alignment);
    uint32_t CellBackColourAt(int row, int col) const;
    uint32_t CellForeColourAt(int row, int col) const;
    bool CellFontBoldAt(int row, int col) const;
    int CellAlignmentAt(int row, int col) const;

    // While off, changes are kept but nothing is drawn or merged; turning it on draws once.
    void SetRedraw(bool redraw);
    bool Redraw() const;

    // The cells a merged cell spans, as drawn now (for tests): rows x cols starting at (row, col),
    // as a QSize of width = columns and height = rows. A cell covered by a merged cell that
    // starts elsewhere gives 0 x 0; a plain cell 1 x 1.
    QSize SpanAt(int row, int col) const;

    // Where a cell is drawn now, in the grid's viewport coordinates; empty when it is out of
    // view or hidden below the heading rows. Heading rows stay at the top whatever TopRow is.
    QRect CellRect(int row, int col) const;
    // Draws the whole current row in the selection colours, with the focus in the grid or
    // elsewhere (off in a new grid; heading rows are never marked). MarkedRow gives the row
    // drawn so, or -1.
    void SetHighlightRow(bool highlight);
    int MarkedRow() const;

    // The height of every row: one line of the default font.
    int RowHeightTw() const;

    // A cell too narrow for its text shows it whole as its tooltip: the text of the cell at
    // `pos` (viewport coordinates) when it is cut there, else empty.
    QString CutTextAt(const QPoint& pos) const;

    void keyboardSearch(const QString& search) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    void RowColChange();
    void KeyDown(int keyCode, int shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void changeEvent(QEvent* event) override;

private:
    struct Span {
        int row, col, rows, cols;
        bool operator==(const Span&) const = default;
    };

    int FixedShown() const;
    int FixedHeight() const;
    bool InRange(int row, int col) const;
    void MoveCurrent(int row, int col);
    void ClampCurrent();
    void SyncViewCurrent();
    void Publish();
    void ApplyColumnWidths();
    void UpdateFixedView();
    void FitRowHeight();
    void CellTextChanged(int row, int col);
    void ScheduleMerges();
    void FlushMerges();
    std::vector<Span> ComputeSpans() const;
    void ApplySpans(std::vector<Span> spans);

    std::unique_ptr<FlexGridModel> model_;
    QTableView* fixedView_ = nullptr;  // the heading rows, drawn over the top of the body
    int fixedRows_ = 1;
    int rowHeight_ = 16;  // pixels, every row
    int curRow_ = 0;
    int curCol_ = 0;
    bool redraw_ = true;
    bool codeMove_ = false;  // the current index is being moved by code: no scrolling, no event
    int pendingTopRow_ = -1;
    std::vector<bool> mergeCols_;
    std::vector<int> colTwips_;  // -1 for the default width
    std::vector<Span> spans_;
    bool spansValid_ = true;
    bool mergeDirty_ = false;
    bool mergeQueued_ = false;
    bool highlightRow_ = false;
    void MarkCurrentRow();
};

}  // namespace lernova
