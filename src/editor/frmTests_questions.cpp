// frmTests: the questions of a multiple-choice subject (fraMulti, Grid1).
#include "editor/frmTests.h"

#include <algorithm>
#include <array>

#include "editor/core/confirmations.h"
#include "editor/core/editing.h"
#include "editor/frmTests_shared.h"
#include "toolkit/busy.h"
#include "toolkit/dialogs.h"
#include "toolkit/twips.h"

namespace lernova {

using namespace tests_window;

// Lists the current subject's questions in Grid1, one per row, and edits the selected one through
// the fields below. Grid1_RowColChange loads a row into the fields, and txt_Change carries typing
// back to both the grid and the store. Adding, deleting or changing a level alters the store
// first, then rebuilds the grid with PopulateGrid and selects a row again. A question is found by
// its level and its index within that level, which the grid keeps as row data.
void frmTests::InitGrid1() {
    Grid1->SetRedraw(false);
    Grid1->SetCols(kGrid1Cols);
    Grid1->SetRows(1);
    Grid1->SetFixedRows(1);
    Grid1->SetHighlightRow(true);  // the question the fields below edit
    const std::array<QString, kGrid1Cols> headings{
        QStringLiteral("Level"),         QStringLiteral("Question"),      QStringLiteral("Right Answer"),
        QStringLiteral("Wrong Answer1"), QStringLiteral("Wrong Answer2"), QStringLiteral("Wrong Answer3")};
    for (int col = 0; col < kGrid1Cols; ++col) {
        Grid1->SetColWidthTw(col, kGrid1Widths[static_cast<size_t>(col)]);
        Grid1->SetCellAlignmentAt(0, col, kAlignCentre);
        Grid1->SetCellFontBoldAt(0, col, true);
        Grid1->SetTextMatrix(0, col, headings[static_cast<size_t>(col)]);
    }
    Grid1->SetRedraw(true);
}

void frmTests::PopulateGrid() {
    // The flag keeps row changes during the rebuild from loading fields, so callers select a row
    // afterwards with SelectQuestionRow.
    Filling filling(mbFilling);
    Grid1->SetRedraw(false);
    Grid1->SetRows(1);
    const std::vector<QuestionRow> rows = QuestionRows(CurrentLevels());
    Grid1->SetRows(static_cast<int>(rows.size()) + 1);
    const QuestionTable& questions = CurrentQuestions();
    int row = 1;
    for (const QuestionRow& question : rows) {
        const Question& q = questions(question.level, question.index);
        Grid1->SetTextMatrix(row, 0, Qs(LevelCaption(question.level)));
        for (int field = 1; field <= 5; ++field)
            Grid1->SetTextMatrix(row, field, OneLine(QuestionField(q, field)));
        for (int col = 0; col < kGrid1Cols; ++col) Grid1->SetCellAlignmentAt(row, col, kAlignLeft);
        // The index counts within the level, not over the grid, and it goes stale once a question
        // is added or deleted; hence the full rebuild after both.
        Grid1->SetRowData(row, question.index);
        ++row;
    }
    Grid1->SetRedraw(true);
}

void frmTests::SetTopRow() {
    const int row = Grid1->Row();
    // With top row 5, row 24 still fits (24 - 19 = 5), while row 25 does not and becomes the top
    // row itself.
    if (row - kRowsBelowTop > Grid1->TopRow() || row < Grid1->TopRow()) Grid1->SetTopRow(row);
}

void frmTests::SelectQuestionRow(int row) {
    if (row < 1 || row >= Grid1->Rows()) return;  // a subject without questions has no row to load
    // Must be worked out before the cell is set. When the cell does not move, the grid reports no
    // change and the handler is called by hand below.
    const bool moves = Grid1->Row() != row || Grid1->Col() != 0;
    // The grid scrolls a new current row into view by itself; SetTopRow decides that here.
    const int top = Grid1->TopRow();
    Grid1->SetRow(row);
    Grid1->SetCol(0);
    Grid1->SetTopRow(top);
    if (!moves) Grid1_RowColChange();
}

void frmTests::Grid1_RowColChange() {
    if (mbFilling) return;
    // Otherwise filling cmbLevel would run cmbLevel_Click, which deletes and adds the question
    // again, and filling the fields would overwrite the stored texts with the grid's one-line
    // versions.
    Filling filling(mbFilling);
    BusyPointer busy;
    const int row = Grid1->Row();
    if (row < 1) return;
    mnLevel = cmbLevel->SelectText(Grid1->TextMatrix(row, 0));
    for (int field = 1; field <= 5; ++field) txt(field)->SetText(Grid1->TextMatrix(row, field));
}

void frmTests::Grid1_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == kKeyInsert) cmdAdd_Click();
    if (keyCode == kKeyDelete) cmdDelete_Click();
}

void frmTests::txt_Change(int Index) {
    if (mbFilling) return;
    BusyPointer busy;
    const int row = Grid1->Row();
    if (row < 1 || cmbLevel->ListIndex() < 0) return;  // no question is selected
    const QString text = txt(Index)->Text();
    Grid1->SetTextMatrix(row, Index, text);
    // The level comes from the list and the index from the row; both describe the selected
    // question because Grid1_RowColChange set the list from that row.
    QuestionField(CurrentQuestions()(cmbLevel->ListIndex(), Grid1->RowData(row)), Index) = text.toStdString();
}

void frmTests::cmdAdd_Click() {
    DoAddQuestion();
    txt(1)->setFocus();
}

// A blank question at the end of level mnLevel, selected.
void frmTests::DoAddQuestion() {
    BusyPointer busy;
    AddQuestion(gnCurrentSubject, mnLevel);
    PopulateGrid();
    // The new question is the last row of its level.
    const QString level = Qs(LevelCaption(mnLevel));
    // The first loop stops at the level's first row, the second just past its last. If the level
    // fills rows 1 to 3, they stop at 1 and 4, and row 3 is selected.
    int row = 1;
    while (row < Grid1->Rows() && Grid1->TextMatrix(row, 0) != level) ++row;
    while (row < Grid1->Rows() && Grid1->TextMatrix(row, 0) == level) ++row;
    SelectQuestionRow(row - 1);
    SetTopRow();
}

void frmTests::cmdDelete_Click() {
    // The heading counts as a row, so 2 rows mean a single question, which has to stay.
    if (Grid1->Rows() <= 2) {
        MsgBoxStop(this, QStringLiteral("Each Subject must contain at least one Question."),
                   QStringLiteral("Unable to Delete Question"));
        return;
    }
    if (Grid1->Row() < 1) return;  // no question is selected
    if (MsgBoxOkCancel(this, Qs(DeleteQuestionPrompt(gnCurrentSubject, mnLevel, Grid1->RowData(Grid1->Row()))),
                       QStringLiteral("Confirm Delete Question")) != MsgAnswer::Ok)
        return;
    BusyPointer busy;
    const int row = Grid1->Row();
    DoDeleteQuestion();
    PopulateGrid();
    // The question that moved up is selected, or the new last one: after deleting row 5 of 5, row
    // 4.
    SelectQuestionRow(std::min(row, Grid1->Rows() - 1));
    SetTopRow();
    Grid1->setFocus();
}

void frmTests::DoDeleteQuestion() {
    if (Grid1->Row() < 1) return;  // a subject without questions has none to remove
    DeleteQuestion(gnCurrentSubject, mnLevel, Grid1->RowData(Grid1->Row()));
}

// Moves the selected question to another level by deleting it and adding a blank one at the end of
// the new level, then putting its texts back.
void frmTests::cmbLevel_Click() {
    if (mbFilling) return;
    BusyPointer busy;
    std::array<QString, 6> texts;
    for (int field = 1; field <= 5; ++field) texts[static_cast<size_t>(field)] = txt(field)->Text();
    // Must come before mnLevel changes, since the deletion looks in the old level.
    DoDeleteQuestion();
    mnLevel = cmbLevel->ListIndex();
    // The keyboard stays where the person took it: on the list, or wherever they went.
    DoAddQuestion();
    // Done without the filling flag on purpose: txt_Change has to run to write the texts into the
    // new question.
    for (int field = 1; field <= 5; ++field) txt(field)->SetText(texts[static_cast<size_t>(field)]);
}

void frmTests::chkAdjacentLevels_Click() {
    if (mbFilling) return;
    // The setting belongs to the whole subject, not to the selected question's level.
    gSubjects.at(static_cast<size_t>(gnCurrentSubject)).UseAdjacentLevels = chkAdjacentLevels->isChecked();
}

}  // namespace lernova
