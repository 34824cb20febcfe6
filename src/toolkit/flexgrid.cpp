/*
 * Shows text cells in a scrolling table view, with a second view laid over its top so the heading
 * rows stay in place. Both views read one model, which holds the real cells apart from the shape
 * the views were last told. Writes reach the cells at once, but while drawing is off the views
 * hear nothing until SetRedraw(true) passes on the shape, the current cell, the top row and the
 * merges, in that order. The current cell lives in curRow_ and curCol_; codeMove_ tells moves made
 * by code from those made by the user. Merges come from equal neighbouring texts and wait for a
 * timer, a paint or a SpanAt call.
 */
#include "toolkit/flexgrid.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <algorithm>

#include "toolkit/controls.h"
#include "toolkit/input_rules.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {
// A twip is a twentieth of a point, so 240 twips are 12 points, or 16 pixels at 96 dots per inch.
// FitRowHeight uses this as the least row height.
constexpr int kRowHeightTwips = 240;
constexpr int kDefaultColumnTwips = 960;
}  // namespace

// The cells, kept apart from what the views have been told: while drawing is off the
// views keep the shape they last saw and learn the new one when drawing resumes.
class FlexGridModel : public QAbstractTableModel {
public:
    // A new cell is empty, black on white and left aligned. The grid's setters keep only the low
    // 24 bits of a colour and take alignment codes 0 to 9, which fit in int8_t.
    struct Cell {
        QString text;
        uint32_t back = kWhite;
        uint32_t fore = kBlack;
        bool bold = false;
        int8_t align = kAlignLeft;
    };
    // Each row holds exactly `cols` cells; ResizeRows and ResizeCols keep it so, and CellRef and
    // the merge code index without checks because of it.
    struct Row {
        std::vector<Cell> cells;
        int32_t data = 0;
        bool merge = false;
    };

    std::vector<Row> rows;
    int cols = 0;
    // SetFixedRows writes this along with the grid's own fixedRows_; the two must stay equal, or
    // the spoken headings would not match the rows drawn as headings.
    int fixedRows = 1;
    int headingCols = 1;
    bool live = true;    // drawing is on: every change reaches the views at once
    int markedRow = -1;  // drawn in the mark colours across all its cells
    QBrush markBack, markFore;

    // Gives the row count last published, not rows.size(), so the views never see a shape they
    // were not told of. A valid parent has no children because the table is flat.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : shownRows_; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : shownCols_;
    }

    // Enabled is enough for a cell to become current; leaving out the selectable and editable
    // flags keeps cells from being selected or typed into.
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

    // Checks against the real cells, not the shown shape. The pointer holds only until the rows or
    // columns are next resized.
    const Cell* CellAt(int row, int col) const {
        if (row < 0 || col < 0 || row >= static_cast<int>(rows.size()) || col >= cols) return nullptr;
        return &rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
    }
    // Does no range check: callers must have tested the position with InRange first.
    Cell& CellRef(int row, int col) { return rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)]; }

    QVariant data(const QModelIndex& index, int role) const override {
        // While drawing is off the views may still ask for cells that are gone.
        const Cell* cell = CellAt(index.row(), index.column());
        if (cell == nullptr) return {};
        switch (role) {
            case Qt::DisplayRole:
                return cell->text;
            case Qt::AccessibleDescriptionRole:
                return Headings(index.row(), index.column());
            case Qt::BackgroundRole:
                // The mark replaces the cell's own colours only in the answer; the stored ones
                // show again once the mark moves on.
                return index.row() == markedRow ? markBack : QBrush(VbColour(cell->back));
            case Qt::ForegroundRole:
                return index.row() == markedRow ? markFore : QBrush(VbColour(cell->fore));
            case Qt::TextAlignmentRole:
                return static_cast<int>(AlignmentOfCode(cell->align));
            case Qt::FontRole:
                // With no font given the view draws in its own. CutTextAt also reads an invalid
                // value here as "not bold".
                if (!cell->bold) return {};
                {
                    // Only the weight is set; the rest comes from the grid's own font.
                    QFont bold;
                    bold.setBold(true);
                    return bold;
                }
            default:
                return {};
        }
    }

    // What a screen reader says with a cell: the texts that name its row (the heading
    // columns), then those that name its column (the heading rows).
    QString Headings(int row, int col) const {
        // A heading cell would otherwise be described by its own text, so it is just called a
        // heading.
        if (row < fixedRows) return QStringLiteral("heading");
        QStringList rowNames;
        // Stops before the cell itself, so a cell in a heading column is not named by its own
        // text: with two heading columns, column 1 is named by column 0 only, and column 0 by
        // none.
        for (int c = 0; c < std::min(headingCols, col); ++c)
            if (const Cell* heading = CellAt(row, c); heading && !heading->text.isEmpty())
                rowNames << heading->text;
        QStringList colNames;
        for (int r = 0; r < fixedRows; ++r) {
            const Cell* heading = CellAt(r, col);
            // A text repeated down stacked heading rows is said once. A cell in row "Anna" under
            // "Maths" and again "Maths" reads "Anna, Maths".
            if (heading && !heading->text.isEmpty() && !colNames.contains(heading->text))
                colNames << heading->text;
        }
        QStringList parts;
        if (!rowNames.isEmpty()) parts << rowNames.join(QLatin1Char(' '));
        if (!colNames.isEmpty()) parts << colNames.join(QLatin1Char(' '));
        return parts.join(QStringLiteral(", "));
    }

    // Added rows are copies of a blank row that already has `cols` cells. Rows cut off lose their
    // texts, data and merge flag for good.
    void ResizeRows(int count) {
        Row blank;
        blank.cells.resize(static_cast<size_t>(cols));
        rows.resize(static_cast<size_t>(count), blank);
    }

    void ResizeCols(int count) {
        cols = count;
        for (Row& row : rows) row.cells.resize(static_cast<size_t>(count));
    }

    // A row the views do not know yet has no valid index to report, so the change is only noted,
    // and the next Publish refreshes all cells. The row must not be negative.
    void RowChanged(int row) {
        if (live && row < shownRows_ && shownCols_ > 0) {
            emit dataChanged(index(row, 0), index(row, shownCols_ - 1));
        } else {
            dirty_ = true;
        }
    }

    void CellChanged(int row, int col) {
        if (live && row < shownRows_ && col < shownCols_) {
            const QModelIndex at = index(row, col);
            emit dataChanged(at, at);
        } else {
            dirty_ = true;
        }
    }

    // Tells the views the present shape and, when cells changed unseen, that all of them did.
    // Returns whether the shape changed.
    bool Publish() {
        bool shapeChanged = false;
        const int actualRows = static_cast<int>(rows.size());
        if (cols > shownCols_) {
            beginInsertColumns({}, shownCols_, cols - 1);
            // The shown count changes between the begin and end calls, as Qt requires: the views
            // must still find the old count at the first and the new one at the second.
            shownCols_ = cols;
            endInsertColumns();
            shapeChanged = true;
        } else if (cols < shownCols_) {
            beginRemoveColumns({}, cols, shownCols_ - 1);
            shownCols_ = cols;
            endRemoveColumns();
            shapeChanged = true;
        }
        if (actualRows > shownRows_) {
            beginInsertRows({}, shownRows_, actualRows - 1);
            shownRows_ = actualRows;
            endInsertRows();
            shapeChanged = true;
        } else if (actualRows < shownRows_) {
            beginRemoveRows({}, actualRows, shownRows_ - 1);
            shownRows_ = actualRows;
            endRemoveRows();
            shapeChanged = true;
        }
        if (dirty_) {
            // Cleared before the signal, so that a change noted by a listener while it runs is
            // kept for the next Publish.
            dirty_ = false;
            if (shownRows_ > 0 && shownCols_ > 0) {
                emit dataChanged(index(0, 0), index(shownRows_ - 1, shownCols_ - 1));
            }
        }
        return shapeChanged;
    }

private:
    // The shape the views have been told; only Publish changes it. It differs from rows.size() and
    // cols while drawing is off.
    int shownRows_ = 0;
    int shownCols_ = 0;
    // Some cell changed without the views hearing of it, either because drawing was off or because
    // the cell was outside the shown shape.
    bool dirty_ = false;
};

namespace {

// Used for the body and the heading view alike, since their rows and columns must line up exactly.
void SetUpView(QTableView* view, int rowHeight) {
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setMinimumSectionSize(1);
    view->horizontalHeader()->setDefaultSectionSize(Tw(kDefaultColumnTwips));
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by whole rows makes the scroll bar's value a row count, and TopRow and SetTopRow
    // do their sums on that.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // In pixels, so the heading view can copy the value of the body's bar and stay aligned with
    // it.
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setWordWrap(false);
    // Tab leaves the grid for the next field instead of walking through its cells.
    view->setTabKeyNavigation(false);
}

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(std::make_unique<FlexGridModel>()) {
    const int rowHeight = Tw(kRowHeightTwips);
    SetUpView(this, rowHeight);
    setModel(model_.get());

    // A child of the grid, so Qt deletes it. It shares the whole model and shows just the heading
    // rows because UpdateFixedView cuts its height to them.
    fixedView_ = new QTableView(this);
    fixedView_->setObjectName(QStringLiteral("fixedRows"));
    SetUpView(fixedView_, rowHeight);
    fixedView_->setModel(model_.get());
    // The keyboard stays with the grid itself, whose key handling keeps out of the heading rows.
    fixedView_->setFocusPolicy(Qt::NoFocus);
    fixedView_->setFrameShape(QFrame::NoFrame);
    fixedView_->setAutoScroll(false);
    fixedView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets eventFilter take the mouse events that land on the heading rows.
    fixedView_->viewport()->installEventFilter(this);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, fixedView_->horizontalScrollBar(),
            &QScrollBar::setValue);
    // Whatever scrolls the heading view down is undone at once, since it must show the rows from
    // row 0.
    connect(fixedView_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != 0) fixedView_->verticalScrollBar()->setValue(0);
    });

    FitRowHeight();
    SetCols(2);
    SetRows(2);
    // Comes after the sizes are set, because MoveCurrent refuses a cell outside the grid.
    MoveCurrent(1, 0);
}

FlexGrid::~FlexGrid() {
    // The views go after the model; let them drop it first.
    fixedView_->setModel(nullptr);
    setModel(nullptr);
}

// The height in use turned back into twips; it is more than the default 240 when the font needs
// taller rows.
int FlexGrid::RowHeightTw() const {
    return ToTwips(rowHeight_);
}

// Takes the larger of the default height and the font's height plus 2 pixels: at 16 pixels by
// default, a 19 pixel font gives rows of 21. The result is at least 2, so VisibleRows can divide
// by it.
void FlexGrid::FitRowHeight() {
    rowHeight_ = std::max(Tw(kRowHeightTwips), fontMetrics().height() + 2);
    verticalHeader()->setDefaultSectionSize(rowHeight_);
    fixedView_->verticalHeader()->setDefaultSectionSize(rowHeight_);
    UpdateFixedView();
}

void FlexGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // A window that sets a smaller or larger font on the grid gets rows to match.
    if (event->type() == QEvent::FontChange && fixedView_ != nullptr) {
        FitRowHeight();
    }
    // The model holds copies of the highlight brushes, so a new palette has to be read again.
    if (event->type() == QEvent::PaletteChange && highlightRow_) SetHighlightRow(true);
}

void FlexGrid::SetHighlightRow(bool highlight) {
    highlightRow_ = highlight;
    // The active colours also while the grid has no focus: the mark says which row the
    // fields beside the grid belong to.
    model_->markBack = palette().brush(QPalette::Active, QPalette::Highlight);
    model_->markFore = palette().brush(QPalette::Active, QPalette::HighlightedText);
    // The marked row needs a repaint of its own here: when the mark stays where it is,
    // MarkCurrentRow returns early and would leave the old colours on screen.
    if (model_->markedRow >= 0) model_->RowChanged(model_->markedRow);
    MarkCurrentRow();
}

int FlexGrid::MarkedRow() const {
    return model_->markedRow;
}

void FlexGrid::MarkCurrentRow() {
    // Only an existing row below the headings can carry the mark; -1 stands for none.
    const int row = highlightRow_ && curRow_ >= fixedRows_ && curRow_ < Rows() ? curRow_ : -1;
    const int old = model_->markedRow;
    if (row == old) return;
    // Set before the rows are reported, because the views answer by asking data(), which compares
    // with this value.
    model_->markedRow = row;
    if (old >= 0) model_->RowChanged(old);
    if (row >= 0) model_->RowChanged(row);
}

// --- shape -----------------------------------------------------------------------------------

int FlexGrid::Rows() const {
    return static_cast<int>(model_->rows.size());
}

// Publishing comes before ClampCurrent, as the view can only take a current cell in a shape it
// knows. Old spans no longer count as valid for the new shape. A negative or unchanged count does
// nothing and keeps the cells.
void FlexGrid::SetRows(int rows) {
    if (rows < 0 || rows == Rows()) return;
    model_->ResizeRows(rows);
    spansValid_ = false;
    if (redraw_) Publish();
    ClampCurrent();
    ScheduleMerges();
}

int FlexGrid::Cols() const {
    return model_->cols;
}

void FlexGrid::SetCols(int cols) {
    if (cols < 0 || cols == Cols()) return;
    model_->ResizeCols(cols);
    mergeCols_.resize(static_cast<size_t>(cols), false);
    // -1 means no width was set and the default applies. This list and mergeCols_ must have their
    // new length before Publish, which reads the widths through ApplyColumnWidths.
    colTwips_.resize(static_cast<size_t>(cols), -1);
    spansValid_ = false;
    if (redraw_) Publish();
    ClampCurrent();
    ScheduleMerges();
}

int FlexGrid::FixedRows() const {
    return fixedRows_;
}

void FlexGrid::SetFixedRows(int rows) {
    if (rows < 0 || rows == fixedRows_) return;
    fixedRows_ = rows;
    model_->fixedRows = rows;
    spansValid_ = false;
    UpdateFixedView();
    // The current cell is moved out of rows that have just become headings, provided there is a
    // row below them to go to.
    if (curRow_ < fixedRows_ && Rows() > fixedRows_) MoveCurrent(fixedRows_, curCol_);
    ScheduleMerges();
}

void FlexGrid::SetHeadingCols(int cols) {
    model_->headingCols = std::max(0, cols);
}

// Held to the rows the views know, since fixedRows_ may be larger than the grid or than what has
// been published so far.
int FlexGrid::FixedShown() const {
    return std::min(fixedRows_, model_->rowCount());
}

int FlexGrid::FixedHeight() const {
    int height = 0;
    for (int row = 0; row < FixedShown(); ++row) height += rowHeight(row);
    return height;
}

bool FlexGrid::InRange(int row, int col) const {
    return row >= 0 && col >= 0 && row < Rows() && col < Cols();
}

void FlexGrid::Publish() {
    const bool wasCodeMove = codeMove_;
    codeMove_ = true;  // the views move their current index along with removed rows
    const bool shapeChanged = model_->Publish();
    // Put back to its former value rather than to false, as Publish may run inside another move
    // made by code.
    codeMove_ = wasCodeMove;
    if (shapeChanged) {
        // Widths set for columns not yet shown were only stored; they reach both views here.
        ApplyColumnWidths();
        UpdateFixedView();
        // Qt adjusts or drops spans itself when rows or columns come and go, so spans_ no longer
        // tells what the views hold.
        spansValid_ = false;
    }
}

void FlexGrid::ApplyColumnWidths() {
    for (int col = 0; col < model_->columnCount(); ++col) {
        const int twips = colTwips_[static_cast<size_t>(col)];
        const int width = Tw(twips >= 0 ? twips : kDefaultColumnTwips);
        setColumnWidth(col, width);
        fixedView_->setColumnWidth(col, width);
    }
}

void FlexGrid::UpdateFixedView() {
    const int fixed = FixedShown();
    if (fixed == 0) {
        fixedView_->hide();
        return;
    }
    const QRect area = viewport()->geometry();
    // The heading view is a child of the grid, not of the viewport, so it takes the viewport's
    // place in the grid's coordinates. It is never taller than the viewport.
    fixedView_->setGeometry(area.x(), area.y(), area.width(), std::min(FixedHeight(), area.height()));
    fixedView_->verticalScrollBar()->setValue(0);
    fixedView_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    fixedView_->show();
    fixedView_->raise();
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    UpdateFixedView();
}

void FlexGrid::updateGeometries() {
    QTableView::updateGeometries();
    // Qt can call this while the constructor is still setting up the base view, before the heading
    // view exists.
    if (fixedView_ != nullptr) UpdateFixedView();
}

// --- current cell and scrolling --------------------------------------------------------------

int FlexGrid::Row() const {
    return curRow_;
}
void FlexGrid::SetRow(int row) {
    MoveCurrent(row, curCol_);
}
int FlexGrid::Col() const {
    return curCol_;
}
void FlexGrid::SetCol(int col) {
    MoveCurrent(curRow_, col);
}

// Checks against the real cells, so code can move to a row the views have not been told of. The
// fields are set first and the signal goes out last, when the view and the mark already agree with
// them.
void FlexGrid::MoveCurrent(int row, int col) {
    if (!InRange(row, col)) {
        qWarning("FlexGrid: cell (%d, %d) is outside the grid (%d x %d)", row, col, Rows(), Cols());
        return;
    }
    const bool moved = row != curRow_ || col != curCol_;
    curRow_ = row;
    curCol_ = col;
    SyncViewCurrent();
    MarkCurrentRow();
    if (moved) emit RowColChange();
}

// After a cut from 10 rows to 5, a current row of 9 becomes 4 and RowColChange is sent. In a grid
// with no cells the position is left alone until there is something to clamp it to.
void FlexGrid::ClampCurrent() {
    if (Rows() == 0 || Cols() == 0) return;
    const int row = std::clamp(curRow_, 0, Rows() - 1);
    const int col = std::clamp(curCol_, 0, Cols() - 1);
    if (row != curRow_ || col != curCol_) {
        MoveCurrent(row, col);
    } else {
        // The position is unchanged, but the view may have lost its current cell or may only now
        // have learnt of this one.
        SyncViewCurrent();
        MarkCurrentRow();
    }
}

void FlexGrid::SyncViewCurrent() {
    // A cell the view cannot show yet is skipped without harm to curRow_ and curCol_; SetRedraw
    // calls this again once the shape is published.
    if (!redraw_ || curRow_ >= model_->rowCount() || curCol_ >= model_->columnCount()) return;
    const QModelIndex index = model_->index(curRow_, curCol_);
    if (currentIndex() == index) return;
    const bool wasCodeMove = codeMove_;
    // Tells currentChanged that the position is already recorded, so it neither scrolls nor sends
    // RowColChange a second time.
    codeMove_ = true;
    setCurrentIndex(index);
    codeMove_ = wasCodeMove;
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (codeMove_) {
        // Code that moves the current cell scrolls the grid itself when it wants to.
        const bool autoScroll = hasAutoScroll();
        setAutoScroll(false);
        QTableView::currentChanged(current, previous);
        setAutoScroll(autoScroll);
        return;
    }
    QTableView::currentChanged(current, previous);
    // From here on the move came from the user, so the view's position is copied into the fields.
    // An invalid index, as when the view loses its current cell, leaves them as they were.
    if (!current.isValid() || (current.row() == curRow_ && current.column() == curCol_)) return;
    curRow_ = current.row();
    curCol_ = current.column();
    MarkCurrentRow();
    emit RowColChange();
}

QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    QModelIndex next = QTableView::moveCursor(action, modifiers);
    const int fixed = FixedShown();
    if (next.isValid() && next.row() < fixed) {
        // The keyboard never enters the heading rows.
        if (model_->rowCount() <= fixed) return currentIndex();
        // With one heading row, Up from row 1 gives row 0, which is turned back into row 1, so the
        // cell stays put. Page and Home moves that land in the headings end on the first body row
        // too.
        next = model_->index(fixed, next.column());
    }
    return next;
}

// The base view does not know that its first rows lie under the headings. With one heading row and
// the bar at 5, row 5 is covered and TopRow is 6; asking for row 5 sets the bar to 4, which brings
// it out just below the heading.
void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    const int fixed = FixedShown();
    // Rows hidden below the heading rows are out of view as much as rows above the top.
    if (index.row() >= fixed && (index.row() < TopRow() || hint == PositionAtTop)) SetTopRow(index.row());
    if (index.row() < fixed || index.row() <= TopRow()) {
        // Only the horizontal part is left to do: ask for a cell of the same column in view.
        const int visibleRow = std::min(TopRow(), model_->rowCount() - 1);
        if (visibleRow >= 0) QTableView::scrollTo(model_->index(visibleRow, index.column()), EnsureVisible);
        return;
    }
    QTableView::scrollTo(index, hint);
}

int FlexGrid::TopRow() const {
    // While drawing is off the bar has not moved yet, so the row asked for is reported as if it
    // had.
    if (!redraw_ && pendingTopRow_ >= 0) return pendingTopRow_;
    const int fixed = FixedShown();
    // The rows under the headings are skipped: with 2 heading rows and the bar at 5, rows 5 and 6
    // are covered and row 7 is the first in view.
    const int top = verticalScrollBar()->value() + fixed;
    return std::clamp(top, fixed, std::max(fixed, Rows() - 1));
}

void FlexGrid::SetTopRow(int row) {
    if (!redraw_) {
        // Only the last request is kept; SetRedraw carries it out when the rows are published.
        pendingTopRow_ = row;
        return;
    }
    // A layout still pending after rows were added would leave the bar with its old maximum, and
    // the clamp below would stop too early.
    executeDelayedItemsLayout();
    QScrollBar* bar = verticalScrollBar();
    // Near the end the grid scrolls as far as it can, keeping the last row at the bottom.
    bar->setValue(std::clamp(row - FixedShown(), 0, bar->maximum()));
}

int FlexGrid::VisibleRows() const {
    // Counts whole rows only: a viewport of 200 pixels with a 16 pixel heading and 16 pixel rows
    // gives 184 / 16 = 11.
    return std::max(0, (viewport()->height() - FixedHeight()) / rowHeight_);
}

// Answers in viewport coordinates for heading and body cells alike. It is empty for a cell outside
// the grid, not yet published, or wholly hidden under the headings or below the viewport.
QRect FlexGrid::CellRect(int row, int col) const {
    if (!InRange(row, col) || row >= model_->rowCount()) return {};
    const QModelIndex index = model_->index(row, col);
    if (row < FixedShown()) {
        const QRect rect = fixedView_->visualRect(index);
        return rect.translated(fixedView_->viewport()->mapTo(this, QPoint(0, 0)) - viewport()->pos());
    }
    QRect rect = visualRect(index);
    const int fixedBottom = FixedHeight();
    if (rect.bottom() < fixedBottom || rect.top() >= viewport()->height()) return {};
    // Drops the part under the headings: a cell from 10 to 25 with headings 16 pixels high becomes
    // 16 to 25.
    if (rect.top() < fixedBottom) rect.setTop(fixedBottom);
    return rect;
}

// --- input -----------------------------------------------------------------------------------

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    // A KeyDown listener may delete the grid, and the base class must not be called after that.
    // Listeners run before the key moves the current cell.
    QPointer<FlexGrid> self(this);
    emit KeyDown(KeyCodeOf(event->key()), ShiftStateOf(event->modifiers()));
    if (!self) return;
    QTableView::keyPressEvent(event);
}

void FlexGrid::keyboardSearch(const QString&) {
    // Typing a letter does not jump to a cell starting with it.
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // The height test also catches a press on a body row that lies hidden under the headings.
    // Accepting the event without the base call leaves the current cell where it is.
    if (index.isValid() && (index.row() < FixedShown() || event->position().y() < FixedHeight())) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    // Dragging does not carry the current cell along (and never under the heading rows).
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
    if (fixedView_ != nullptr && watched == fixedView_->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                return true;  // heading rows cannot be made current
            case QEvent::Wheel:
                // The heading view does not scroll down itself, so turning the wheel over it
                // scrolls the body.
                QCoreApplication::sendEvent(viewport(), event);
                return true;
            default:
                break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

// --- cells -----------------------------------------------------------------------------------

QString FlexGrid::Text() const {
    return TextMatrix(curRow_, curCol_);
}
void FlexGrid::SetText(const QString& text) {
    SetTextMatrix(curRow_, curCol_, text);
}

QString FlexGrid::TextMatrix(int row, int col) const {
    const FlexGridModel::Cell* cell = model_->CellAt(row, col);
    return cell != nullptr ? cell->text : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (!InRange(row, col)) {
        qWarning("FlexGrid: no cell (%d, %d) to write in a %d x %d grid", row, col, Rows(), Cols());
        return;
    }
    QString& stored = model_->CellRef(row, col).text;
    // Writing the same text again costs neither a repaint nor a new merge pass.
    if (stored == text) return;
    stored = text;
    CellTextChanged(row, col);
}

void FlexGrid::CellTextChanged(int row, int col) {
    model_->CellChanged(row, col);
    // Merges depend on texts alone, so only a change in a merging row or column can alter them;
    // colour, weight and alignment never do.
    if (model_->rows[static_cast<size_t>(row)].merge || mergeCols_[static_cast<size_t>(col)])
        ScheduleMerges();
}

int FlexGrid::ColWidthTw(int col) const {
    if (col < 0 || col >= Cols()) return 0;
    const int twips = colTwips_[static_cast<size_t>(col)];
    // The default goes to pixels and back, giving the width really used after rounding. A width
    // that was set comes back as stored.
    return twips >= 0 ? twips : ToTwips(Tw(kDefaultColumnTwips));
}

void FlexGrid::SetColWidthTw(int col, int twips) {
    if (col < 0 || col >= Cols()) return;
    colTwips_[static_cast<size_t>(col)] = std::max(0, twips);
    // For a column the views do not know yet the width is only stored, and ApplyColumnWidths sets
    // it after the next Publish.
    if (col < model_->columnCount()) {
        setColumnWidth(col, Tw(twips));
        fixedView_->setColumnWidth(col, Tw(twips));
    }
}

// A row outside the grid reads as 0, just like a row never given a value.
int32_t FlexGrid::RowData(int row) const {
    if (row < 0 || row >= Rows()) return 0;
    return model_->rows[static_cast<size_t>(row)].data;
}

void FlexGrid::SetRowData(int row, int32_t value) {
    if (row < 0 || row >= Rows()) return;
    model_->rows[static_cast<size_t>(row)].data = value;
}

void FlexGrid::SetCellBackColour(uint32_t vbColour) {
    SetCellBackColourAt(curRow_, curCol_, vbColour);
}
void FlexGrid::SetCellForeColour(uint32_t vbColour) {
    SetCellForeColourAt(curRow_, curCol_, vbColour);
}
void FlexGrid::SetCellFontBold(bool bold) {
    SetCellFontBoldAt(curRow_, curCol_, bold);
}
void FlexGrid::SetCellAlignment(int alignment) {
    SetCellAlignmentAt(curRow_, curCol_, alignment);
}

void FlexGrid::SetCellBackColourAt(int row, int col, uint32_t vbColour) {
    if (!InRange(row, col)) return;
    uint32_t& stored = model_->CellRef(row, col).back;
    // Compared after masking, as only the low 24 bits are stored: 0x010000FF and 0x000000FF are
    // the same colour here. Without the mask the first would count as a change each time.
    if (stored == (vbColour & 0xFFFFFFu)) return;
    stored = vbColour & 0xFFFFFFu;
    model_->CellChanged(row, col);
}

void FlexGrid::SetCellForeColourAt(int row, int col, uint32_t vbColour) {
    if (!InRange(row, col)) return;
    uint32_t& stored = model_->CellRef(row, col).fore;
    if (stored == (vbColour & 0xFFFFFFu)) return;
    stored = vbColour & 0xFFFFFFu;
    model_->CellChanged(row, col);
}

void FlexGrid::SetCellFontBoldAt(int row, int col, bool bold) {
    if (!InRange(row, col)) return;
    bool& stored = model_->CellRef(row, col).bold;
    if (stored == bold) return;
    stored = bold;
    model_->CellChanged(row, col);
}

void FlexGrid::SetCellAlignmentAt(int row, int col, int alignment) {
    // A code outside 0 to 9 is ignored and the old alignment stays.
    if (!InRange(row, col) || alignment < 0 || alignment > 9) return;
    int8_t& stored = model_->CellRef(row, col).align;
    if (stored == alignment) return;
    stored = static_cast<int8_t>(alignment);
    model_->CellChanged(row, col);
}

// Outside the grid this and the getters below give the values of a new cell.
uint32_t FlexGrid::CellBackColourAt(int row, int col) const {
    const FlexGridModel::Cell* cell = model_->CellAt(row, col);
    return cell != nullptr ? cell->back : kWhite;
}

uint32_t FlexGrid::CellForeColourAt(int row, int col) const {
    const FlexGridModel::Cell* cell = model_->CellAt(row, col);
    return cell != nullptr ? cell->fore : kBlack;
}

bool FlexGrid::CellFontBoldAt(int row, int col) const {
    const FlexGridModel::Cell* cell = model_->CellAt(row, col);
    return cell != nullptr && cell->bold;
}

int FlexGrid::CellAlignmentAt(int row, int col) const {
    const FlexGridModel::Cell* cell = model_->CellAt(row, col);
    return cell != nullptr ? cell->align : kAlignLeft;
}

// --- drawing and merging ---------------------------------------------------------------------

bool FlexGrid::Redraw() const {
    return redraw_;
}

// A switch, not a counter: one call with true ends drawing-off however often false was passed.
// Calling it with true while drawing is already on still publishes and flushes what is waiting.
void FlexGrid::SetRedraw(bool redraw) {
    if (!redraw) {
        if (!redraw_) return;
        redraw_ = false;
        model_->live = false;
        setUpdatesEnabled(false);
        return;
    }
    const bool wasOff = !redraw_;
    redraw_ = true;
    model_->live = true;
    // The order matters: the current cell and the top row need the new shape, and the spans need
    // the shown rows. Painting is let back in last, so none of the steps between is seen.
    Publish();
    SyncViewCurrent();
    if (pendingTopRow_ >= 0) {
        const int top = pendingTopRow_;
        // Cleared first, so TopRow reads the scroll bar again from here on.
        pendingTopRow_ = -1;
        SetTopRow(top);
    }
    FlushMerges();
    if (wasOff) setUpdatesEnabled(true);
}

void FlexGrid::SetMergeRow(int row, bool merge) {
    if (row < 0 || row >= Rows()) return;
    bool& stored = model_->rows[static_cast<size_t>(row)].merge;
    if (stored == merge) return;
    stored = merge;
    ScheduleMerges();
}

void FlexGrid::SetMergeCol(int col, bool merge) {
    if (col < 0 || col >= Cols() || mergeCols_[static_cast<size_t>(col)] == merge) return;
    mergeCols_[static_cast<size_t>(col)] = merge;
    ScheduleMerges();
}

void FlexGrid::ScheduleMerges() {
    mergeDirty_ = true;
    // While drawing is off the dirty mark is enough, as SetRedraw flushes it. While a timer is
    // already waiting, a second one is not started.
    if (!redraw_ || mergeQueued_) return;
    mergeQueued_ = true;
    // Changes made one cell at a time while drawing is on merge once, before the next paint.
    QTimer::singleShot(0, this, [this] {
        mergeQueued_ = false;
        FlushMerges();
    });
}

void FlexGrid::FlushMerges() {
    if (!mergeDirty_ || !redraw_) return;
    mergeDirty_ = false;
    ApplySpans(ComputeSpans());
}

// Merges runs of equal text, first along merging rows, then down merging columns in the cells left
// over, so no two spans overlap. Empty texts are equal as well and merge like others.
std::vector<FlexGrid::Span> FlexGrid::ComputeSpans() const {
    std::vector<Span> spans;
    const int rows = Rows();
    const int cols = Cols();
    const int fixed = std::min(fixedRows_, rows);
    // Cells already merged along their row; a column merge stops at them.
    std::vector<bool> alongRow;

    for (int row = 0; row < rows; ++row) {
        const FlexGridModel::Row& cells = model_->rows[static_cast<size_t>(row)];
        if (!cells.merge) continue;
        for (int col = 0; col < cols;) {
            int end = col + 1;
            while (end < cols &&
                   cells.cells[static_cast<size_t>(end)].text == cells.cells[static_cast<size_t>(col)].text) {
                ++end;
            }
            // Texts A, A, B in row 3 give one span of row 3, column 0, 1 row and 2 columns; the
            // lone B gives none.
            if (end - col > 1) {
                spans.push_back({row, col, 1, end - col});
                // Made only when the first row merge is found; while it is empty, `merged` answers
                // no for each cell. A cell sits at row * cols + col.
                if (alongRow.empty())
                    alongRow.resize(static_cast<size_t>(rows) * static_cast<size_t>(cols), false);
                for (int c = col; c < end; ++c)
                    alongRow[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(c)] =
                        true;
            }
            col = end;
        }
    }
    auto merged = [&](int row, int col) {
        return !alongRow.empty() &&
               alongRow[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)];
    };

    for (int col = 0; col < cols; ++col) {
        if (!mergeCols_[static_cast<size_t>(col)]) continue;
        for (int row = 0; row < rows;) {
            if (merged(row, col)) {
                ++row;
                continue;
            }
            // Heading rows and body rows merge among themselves only.
            const int limit = row < fixed ? fixed : rows;
            const QString& text = model_->rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].text;
            int end = row + 1;
            while (end < limit && !merged(end, col) &&
                   model_->rows[static_cast<size_t>(end)].cells[static_cast<size_t>(col)].text == text) {
                ++end;
            }
            if (end - row > 1) spans.push_back({row, col, end - row, 1});
            row = end;
        }
    }
    return spans;
}

void FlexGrid::ApplySpans(std::vector<Span> spans) {
    // The same spans as before need no work, provided the views still hold them; a change of shape
    // clears spansValid_ to force them to be set again.
    if (spansValid_ && spans == spans_) return;
    clearSpans();
    fixedView_->clearSpans();
    const int fixed = FixedShown();
    for (const Span& span : spans) {
        setSpan(span.row, span.col, span.rows, span.cols);
        // A span that starts in a heading row also ends in one, so the heading view can show it
        // whole.
        if (span.row < fixed) fixedView_->setSpan(span.row, span.col, span.rows, span.cols);
    }
    spans_ = std::move(spans);
    spansValid_ = true;
}

// Gives columns by rows: for a span of 3 rows at (2, 1), that cell gives 1 x 3 and (3, 1) gives 0
// x 0, as it is covered. An unmerged cell gives 1 x 1, and one outside the grid an invalid size.
QSize FlexGrid::SpanAt(int row, int col) const {
    // Brings the spans up to date before answering. While drawing is off this does nothing, and
    // the answer comes from the spans last applied.
    const_cast<FlexGrid*>(this)->FlushMerges();
    if (!InRange(row, col)) return {};
    for (const Span& span : spans_) {
        if (row >= span.row && row < span.row + span.rows && col >= span.col && col < span.col + span.cols) {
            return span.row == row && span.col == col ? QSize(span.cols, span.rows) : QSize(0, 0);
        }
    }
    return {1, 1};
}

void FlexGrid::paintEvent(QPaintEvent* event) {
    // A paint can come before the queued timer, and must not draw the old merges.
    FlushMerges();
    QTableView::paintEvent(event);
}

// Gives the cell's text only when it is too wide to be read whole; an empty result means that it
// fits or that no cell is there. The position is in viewport coordinates.
QString FlexGrid::CutTextAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return {};
    const QString text = model()->data(index, Qt::DisplayRole).toString();
    const QVariant bold = model()->data(index, Qt::FontRole);
    const QFontMetrics metrics(bold.isValid() ? bold.value<QFont>() : font());
    // The margins the style leaves on each side of a cell's text.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // With a style margin of 2, the margins come to 2 * (2 + 1) = 6: a text of 97 pixels in a
    // column of 100 needs 103 and counts as cut. For a merged cell the width is that of the whole
    // span.
    return metrics.horizontalAdvance(text) + margins > visualRect(index).width() ? text : QString();
}

bool FlexGrid::viewportEvent(QEvent* event) {
    // Qt sends tooltip events for the cells to the viewport, so they are caught here, with a
    // position CutTextAt can use as it is.
    if (event->type() == QEvent::ToolTip)
        return ShowWholeText(event, this, CutTextAt(static_cast<QHelpEvent*>(event)->pos()));
    return QTableView::viewportEvent(event);
}

}  // namespace lernova
