// frmTests: the arithmetic settings (fraMath, Grid2) and the test time.
#include "editor/frmTests.h"

#include <array>

#include "editor/core/editing.h"
#include "editor/core/test_time.h"
#include "editor/frmTests_shared.h"
#include "toolkit/busy.h"
#include "toolkit/dialogs.h"
#include "toolkit/twips.h"

namespace lernova {

using namespace tests_window;

// Shows the arithmetic settings of the levels in Grid2 and lets the controls below it edit the
// selected level. Selecting a row runs Grid2_RowColChange, which sets mnLevel and gnCurrentLevel
// and loads the controls; an edit goes the other way, into the store first and then back to the
// grid through PopulateGrid2. InitGrid2 has to size the grid before PopulateGrid2 can fill it. The
// mbFilling flag stops controls filled by code from being taken for edits. The test time is
// separate: it belongs to the current subject and is stored when its box is left.
void frmTests::InitGrid2() {
    Grid2->SetRedraw(false);
    Grid2->SetCols(kGrid2Cols);
    Grid2->SetRows(kGrid2Rows);
    Grid2->SetFixedRows(kGrid2FixedRows);
    Grid2->SetColWidthTw(0, 550);
    Grid2->SetColWidthTw(kSwitchNumbersCol, 970);
    Grid2->SetColWidthTw(kSwitchBlanksCol, 970);
    for (int row = 0; row < kGrid2FixedRows; ++row) {
        for (int col = 0; col < kGrid2Cols; ++col) {
            Grid2->SetCellAlignmentAt(row, col, kAlignCentre);
            Grid2->SetCellFontBoldAt(row, col, true);
            // Columns 1 to 16 hold four operations with four bounds each. A width belongs to the
            // whole column, so setting it during the first heading row is enough.
            if (row == 0 && col >= 1 && col <= 16) Grid2->SetColWidthTw(col, 577);
        }
    }

    auto heading = [this](int row, int col, const QString& text, uint32_t colour) {
        Grid2->SetTextMatrix(row, col, text);
        Grid2->SetCellForeColourAt(row, col, colour);
    };
    for (int row = 0; row < kGrid2FixedRows; ++row) Grid2->SetTextMatrix(row, 0, QStringLiteral("Level"));
    for (int op = 0; op < kOperationCount; ++op) {
        const RangeNames names = RangeNamesOf(op);
        for (int i = 0; i < 4; ++i) {
            // Column 0 is the level, hence the + 1. Multiplication (op 2) and its second High (i
            // 3) give 4 * 2 + 1 + 3 = 12; PopulateGrid2 uses the same formula and must stay in
            // step.
            const int col = 4 * op + 1 + i;
            heading(0, col, kOperationNames[static_cast<size_t>(op)], kRed);
            heading(1, col, i < 2 ? names.first : names.second, kBlue);
            Grid2->SetTextMatrix(2, col, i % 2 == 0 ? QStringLiteral("Low") : QStringLiteral("High"));
        }
    }
    for (const int col : {kSwitchNumbersCol, kSwitchBlanksCol}) {
        Grid2->SetTextMatrix(0, col, QStringLiteral(" "));
        heading(1, col, QStringLiteral("Alternate position of"), kDarkGreen);
    }
    heading(2, kSwitchNumbersCol, QStringLiteral("Numbers?"), kDarkGreen);
    heading(2, kSwitchBlanksCol, QStringLiteral("'Blank'?"), kDarkGreen);

    // Merging joins neighbouring cells with equal text, which is why the headings are repeated in
    // every cell they span: "Addition" covers columns 1 to 4, and each range name covers a Low and
    // High pair.
    Grid2->SetMergeCol(0, true);
    Grid2->SetMergeRow(0, true);
    Grid2->SetMergeRow(1, true);

    for (int level = 0; level < kLevelCount; ++level) {
        Grid2->SetCellAlignmentAt(level + kGrid2FixedRows, 0, kAlignLeft);
        Grid2->SetTextMatrix(level + kGrid2FixedRows, 0, Qs(LevelCaption(level)));
    }
    Grid2->SetRedraw(true);
}

// Rewrites all level rows from the store, so callers must store a change before calling this. The
// current row is left alone and only gets its colour again.
void frmTests::PopulateGrid2() {
    Filling filling(mbFilling);
    Grid2->SetRedraw(false);
    const int selectedRow = Grid2->Row();
    for (int level = 0; level < kLevelCount; ++level) {
        const int row = level + kGrid2FixedRows;
        const auto l = static_cast<size_t>(level);
        for (int op = 0; op < kOperationCount; ++op) {
            const auto o = static_cast<size_t>(op);
            // An operation that is off shows "Off" in its four cells, while its numbers stay in
            // the store untouched.
            const bool on = IsOperationOn(gsOperations[l], gsOpSymbol[o]);
            const std::array<int32_t, 4> values{gnLow1[l][o], gnHigh1[l][o], gnLow2[l][o], gnHigh2[l][o]};
            for (int i = 0; i < 4; ++i) {
                const int col = 4 * op + 1 + i;
                Grid2->SetTextMatrix(
                    row, col, on ? QString::number(values[static_cast<size_t>(i)]) : QStringLiteral("Off"));
                Grid2->SetCellAlignmentAt(row, col, on ? kAlignCentre : kAlignLeft);
                Grid2->SetCellFontBoldAt(row, col, on);
            }
        }
        for (const int col : {kSwitchNumbersCol, kSwitchBlanksCol}) {
            // Index 0 of gbSwitch is the position of the numbers, index 1 that of the blank; the
            // two switch handlers write by the same indexes.
            const bool value = gbSwitch[l][col == kSwitchNumbersCol ? 0 : 1];
            Grid2->SetTextMatrix(row, col, value ? QStringLiteral("Yes") : QStringLiteral("No"));
            Grid2->SetCellAlignmentAt(row, col, kAlignCentre);
        }
    }
    // The selected level's row is always the yellow one.
    for (int row = kGrid2FixedRows; row < Grid2->Rows(); ++row)
        for (int col = 0; col < kGrid2Cols; ++col)
            Grid2->SetCellBackColourAt(row, col, row == selectedRow ? kYellow : kWhite);
    Grid2->SetRedraw(true);
}

void frmTests::Grid2_RowColChange() {
    if (mbFilling) return;
    // Without the flag, setting the lists and options below would raise their click handlers and
    // write half-loaded values into the store.
    Filling filling(mbFilling);
    BusyPointer busy;
    const int row = Grid2->Row();
    if (row < kGrid2FixedRows) return;

    // Addition cannot be switched on or off for level K.
    optOn(0)->setVisible(row != kGrid2FixedRows);
    optOff(0)->setVisible(row != kGrid2FixedRows);
    // mnLevel must be set before the loop below, because the operations and DisplaySubFrame are
    // looked up by it.
    mnLevel = cmbLevel2->SelectText(Grid2->TextMatrix(row, 0));
    // Both switches are read from the grid's "Yes" and "No" texts, so the grid must already match
    // the store here.
    cmbSwitchNumbers->SelectText(Grid2->TextMatrix(row, kSwitchNumbersCol));
    cmbSwitchBlanks->SelectText(Grid2->TextMatrix(row, kSwitchBlanksCol));
    for (int op = 0; op < kOperationCount; ++op) {
        if (IsOperationOn(gsOperations[static_cast<size_t>(mnLevel)], gsOpSymbol[static_cast<size_t>(op)])) {
            optOn.SetValue(op);
            DisplaySubFrame(op);
        } else {
            optOff.SetValue(op);
            fraMathSub2(op)->hide();
        }
    }
    // Row 3 is level 0, so row 7 gives level 4. The switch handlers store by gnCurrentLevel, the
    // other settings by mnLevel.
    gnCurrentLevel = row - kGrid2FixedRows;
    // Redrawn to move the yellow row. The nested Filling objects put back the value they found, so
    // the flag stays set until this handler ends.
    PopulateGrid2();
}

// Loads the stored ranges of one operation at level mnLevel into its lists. It also serves to undo
// a refused choice, since it reads only the store.
void frmTests::DisplaySubFrame(int Index) {
    Filling filling(mbFilling);
    fraMathSub2(Index)->show();
    const auto level = static_cast<size_t>(mnLevel);
    const auto op = static_cast<size_t>(Index);
    ShowNumber(cmbLow1(Index), gnLow1[level][op]);
    ShowNumber(cmbHigh1(Index), gnHigh1[level][op]);
    ShowNumber(cmbLow2(Index), gnLow2[level][op]);
    ShowNumber(cmbHigh2(Index), gnHigh2[level][op]);
}

// Only moves the grid's current cell; loading the level's settings is left to Grid2_RowColChange.
void frmTests::cmbLevel2_Click() {
    if (mbFilling) return;
    mnLevel = cmbLevel2->ListIndex();
    Grid2->SetRow(mnLevel + kGrid2FixedRows);
    Grid2->SetCol(0);
}

void frmTests::optOn_Click(int Index) {
    if (mbFilling) return;
    BusyPointer busy;
    std::string& operations = gsOperations[static_cast<size_t>(mnLevel)];
    // The level's operations are kept as a string of symbols, and it must be updated before
    // PopulateGrid2 reads it to choose between numbers and "Off".
    operations = SwitchOperationOn(operations, gsOpSymbol[static_cast<size_t>(Index)]);
    DisplaySubFrame(Index);  // the stored ranges come back
    PopulateGrid2();
}

void frmTests::optOff_Click(int Index) {
    if (mbFilling) return;
    BusyPointer busy;
    std::string& operations = gsOperations[static_cast<size_t>(mnLevel)];
    operations = SwitchOperationOff(operations, gsOpSymbol[static_cast<size_t>(Index)]);
    fraMathSub2(Index)->hide();  // the ranges stay stored
    PopulateGrid2();
}

void frmTests::cmbLow1_Click(int Index) {
    RangeListClick(Index, RangeBound::Low1);
}
void frmTests::cmbHigh1_Click(int Index) {
    RangeListClick(Index, RangeBound::High1);
}
void frmTests::cmbLow2_Click(int Index) {
    RangeListClick(Index, RangeBound::Low2);
}
void frmTests::cmbHigh2_Click(int Index) {
    RangeListClick(Index, RangeBound::High2);
}

DropDown* frmTests::RangeListOf(int Index, RangeBound bound) const {
    switch (bound) {
        case RangeBound::Low1:
            return cmbLow1(Index);
        case RangeBound::High1:
            return cmbHigh1(Index);
        case RangeBound::Low2:
            return cmbLow2(Index);
        case RangeBound::High2:
            break;
    }
    return cmbHigh2(Index);
}

// Common path of the four range lists. ChooseRangeBound checks the new bound against the stored
// settings and stores it itself when it returns Stored, so only the display is left to update
// here.
void frmTests::RangeListClick(int Index, RangeBound changed) {
    if (mbFilling) return;
    DropDown* list = RangeListOf(Index, changed);
    // ShowNumber leaves a list without a selection when the stored number is not among its items;
    // there is no choice to store then.
    if (list->ListIndex() < 0) return;
    const RangeChoice choice = ChooseRangeBound(mnLevel, Index, changed, list->Text().toInt());
    if (choice == RangeChoice::Stored) {
        BusyPointer busy;
        PopulateGrid2();
        return;
    }
    // A NotOffered choice is dropped without a message. The other refusals concern the order of
    // the pair, such as a Low of 12 against a High of 10, and the hint names the opposite bound.
    if (choice != RangeChoice::NotOffered) {
        MsgBoxStop(
            this,
            QStringLiteral("The Low number cannot be greater than the High number.\r") +
                (IsLowBound(changed) ? QStringLiteral("(You might have to change the High number first.)")
                                     : QStringLiteral("(You might have to change the Low number first.)")),
            QStringLiteral("Invalid Number"));
    }
    DisplaySubFrame(Index);  // nothing was stored: the lists show the stored pairs again
}

void frmTests::cmbSwitchNumbers_Click() {
    if (mbFilling) return;
    BusyPointer busy;
    gbSwitch[static_cast<size_t>(gnCurrentLevel)][0] = cmbSwitchNumbers->Text() == QStringLiteral("Yes");
    PopulateGrid2();
}

void frmTests::cmbSwitchBlanks_Click() {
    if (mbFilling) return;
    BusyPointer busy;
    gbSwitch[static_cast<size_t>(gnCurrentLevel)][1] = cmbSwitchBlanks->Text() == QStringLiteral("Yes");
    PopulateGrid2();
}

// Reads the typed time, shows the text that ReadTestTime made of it and stores the seconds. The
// typed text is kept aside because the note compares it with the result after the box may have
// been rewritten.
void frmTests::txtDuration_LostFocus() {
    if (gnCurrentSubject < 0 || gnCurrentSubject > gnSubjectCount) return;
    const std::string typed = txtDuration->Text().toStdString();
    const TestTime time = ReadTestTime(typed);
    const QString shown = QString::fromStdString(time.text);
    if (txtDuration->Text() != shown) txtDuration->SetText(shown);
    CurrentLevels().Duration = time.seconds;
    const std::string note = TestTimeNote(typed, time, mbDurationKeyRefused);
    // Cleared only after the note was built, so that a refused key is reported once and not again
    // at the next visit.
    mbDurationKeyRefused = false;
    lblDurationNote->setText(QString::fromStdString(note));
    lblDurationNote->setVisible(!note.empty());
}

// A digit typed into a full box is refused by the box: the note says so when it is left.
void frmTests::txtDuration_KeyPress(int KeyAscii) {
    // Control characters such as Backspace (8) add no text, and a key typed over a selection
    // replaces it, so neither counts as refused. With "120" in the box and nothing selected, a
    // further 5 sets the flag.
    if (KeyAscii < ' ' || txtDuration->hasSelectedText()) return;
    if (txtDuration->Text().size() >= kDurationLength) mbDurationKeyRefused = true;
}

}  // namespace lernova
