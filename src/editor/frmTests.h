// The test editor: subjects, the questions of the multiple-choice subjects, the arithmetic
// settings of every level, the test times, and the way back to the built-in content.
// Every edit goes into the store at once; the files are written only when a subject is
// added or deleted, when everything is reverted (both files) and when the window closes
// (the tests file).
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "editor/core/ranges.h"
#include "store/store.h"
#include "toolkit/controls.h"
#include "toolkit/flexgrid.h"
#include "toolkit/form.h"

namespace lernova {

class frmTests : public Form {
    Q_OBJECT
public:
    explicit frmTests(QWidget* parent = nullptr);

    // The top strip.
    ControlArray<QLabel> lbl;  // 0..11: the captions of the strip and of both frames
    DropDown* cmbSubject = nullptr;
    TextBox* txtDuration = nullptr;
    QLabel* lblDurationNote = nullptr;  // what a corrected test time became
    QPushButton* cmdAddSubject = nullptr;
    QPushButton* cmdEditSubject = nullptr;
    QPushButton* cmdDeleteSubject = nullptr;
    QPushButton* cmdRevertAll = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClose = nullptr;

    // The questions of a multiple-choice subject.
    QFrame* fraMulti = nullptr;
    FlexGrid* Grid1 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdRevert = nullptr;
    ControlArray<TextBox> txt;  // 1 Question, 2 Answer, 3..5 the wrong answers
    DropDown* cmbLevel = nullptr;
    QCheckBox* chkAdjacentLevels = nullptr;

    // The arithmetic settings.
    QFrame* fraMath = nullptr;
    FlexGrid* Grid2 = nullptr;
    DropDown* cmbLevel2 = nullptr;
    DropDown* cmbSwitchNumbers = nullptr;
    DropDown* cmbSwitchBlanks = nullptr;
    QPushButton* cmdRevert2 = nullptr;
    ControlArray<QFrame> fraMathSub;   // 0 "Addition" .. 3 "Division"
    ControlArray<QFrame> fraMathSub2;  // the range lists of each operation
    OptionGroup optOn;
    OptionGroup optOff;
    ControlArray<DropDown> cmbLow1;
    ControlArray<DropDown> cmbHigh1;
    ControlArray<DropDown> cmbLow2;
    ControlArray<DropDown> cmbHigh2;
    ControlArray<QLabel> lblRange;  // 4 * op + 0..3: the captions beside the range lists

    // Subjects.
    void PopulateSubjectCombo();
    void DoSaveAndPopulate();
    void InitGrids();
    void cmbSubject_Click();
    void cmdAddSubject_Click();
    void cmdEditSubject_Click();
    void cmdDeleteSubject_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

    // Questions.
    void PopulateGrid();
    void SetTopRow();
    void DoDeleteQuestion();
    void DoAddQuestion();
    void Grid1_RowColChange();
    void Grid1_KeyDown(int keyCode, int shift);
    void txt_Change(int Index);
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmbLevel_Click();
    void chkAdjacentLevels_Click();

    // Arithmetic settings and test times.
    void PopulateGrid2();
    void DisplaySubFrame(int Index);
    void Grid2_RowColChange();
    void cmbLevel2_Click();
    void optOn_Click(int Index);
    void optOff_Click(int Index);
    void cmbLow1_Click(int Index);
    void cmbHigh1_Click(int Index);
    void cmbLow2_Click(int Index);
    void cmbHigh2_Click(int Index);
    void cmbSwitchNumbers_Click();
    void cmbSwitchBlanks_Click();
    void txtDuration_LostFocus();
    void txtDuration_KeyPress(int KeyAscii);

    // Reverts.
    void cmdRevert_Click();
    void cmdRevert2_Click();
    void cmdRevertAll_Click();

    // The level being edited: of the selected question, or of the arithmetic overview.
    int mnLevel = 0;

protected:
    void Form_Load() override;
    void Form_QueryUnload() override;

private:
    void BuildTopStrip();
    void BuildMultiFrame();
    void BuildMathFrame();
    void Connect();
    void SetTabOrder();
    void InitGrid1();
    void InitGrid2();

    // Makes a row of Grid1 current at column 0 and loads it into the fields, also when it
    // already was the current cell.
    void SelectQuestionRow(int row);
    DropDown* RangeListOf(int Index, RangeBound bound) const;
    void RangeListClick(int Index, RangeBound changed);
    // After a refused save at closing: true when the window may close all the same.
    bool MayCloseUnsaved(const SaveResult& result);

    // Set while the window fills its own controls: the handlers raised by that filling
    // must not feed back into the store.
    bool mbFilling = false;
    bool mbDurationKeyRefused = false;  // a key typed past the time box's 3 characters
};

}  // namespace lernova
