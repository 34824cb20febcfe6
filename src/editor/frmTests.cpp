// frmTests: the window, its top strip and the subjects.
#include "editor/frmTests.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "editor/core/confirmations.h"
#include "editor/core/editing.h"
#include "editor/core/test_time.h"
#include "editor/frmTests_shared.h"
#include "help/frmHelp_Tests.h"
#include "toolkit/busy.h"
#include "toolkit/dialogs.h"
#include "toolkit/twips.h"

namespace lernova {

using namespace tests_window;

// Creates the widgets first, because Connect and SetTabOrder use the pointers that the Build
// methods set. Nothing is connected while the lists get their fixed items, so filling them here
// cannot run a handler of this form. The subjects themselves are filled in later, by Form_Load.
frmTests::frmTests(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmTests"));
    setWindowTitle(QStringLiteral("Tests"));
    SetClientSizeTw(this, kClientWidth, kClientHeight);
    SetFontSize(this, kFontPoints);
    BuildTopStrip();
    BuildMultiFrame();
    BuildMathFrame();
    Connect();
    SetTabOrder();
    SetDefaultButton(cmdClose);
    SetCancelButton(cmdClose);
}

// Tab follows the reading order, with a question's fields before its level, so that Tab from
// the question never lands on the list that moves it to another level.
void frmTests::SetTabOrder() {
    std::vector<QWidget*> order{cmbSubject,
                                txtDuration,
                                cmdAddSubject,
                                cmdEditSubject,
                                cmdDeleteSubject,
                                cmdRevertAll,
                                cmdHelp,
                                cmdClose,
                                Grid1,
                                cmdAdd,
                                cmdDelete,
                                cmdRevert,
                                txt(1),
                                txt(2),
                                txt(3),
                                txt(4),
                                txt(5),
                                cmbLevel,
                                chkAdjacentLevels,
                                Grid2,
                                cmbLevel2,
                                cmbSwitchNumbers,
                                cmbSwitchBlanks,
                                cmdRevert2};
    // Within an operation the order is On, Off, then low and high of the first range and of the
    // second, as they stand in its frame.
    for (int op = 0; op < kOperationCount; ++op)
        order.insert(order.end(),
                     {optOn(op), optOff(op), cmbLow1(op), cmbHigh1(op), cmbLow2(op), cmbHigh2(op)});
    // Qt links two widgets per call, so the chain is made of neighbouring pairs and a widget
    // missing from the list has no set place. Both frames share one chain because Tab passes over
    // hidden widgets.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Creates the controls that stay visible whichever frame is shown below them. The numbers given to
// lbl are keys, not positions, so they need not be in order, but lbl(3) and lbl(1) further down
// must match them.
void frmTests::BuildTopStrip() {
    lbl.Add(3, Label(this, QStringLiteral("Subject:"), kLbl3));
    cmbSubject = List(this, kCmbSubject);
    lbl.Add(1, Label(this, QStringLiteral("Time (in Seconds):"), kLbl1));
    txtDuration = MakeTextBox(this, kTxtDuration.left, kTxtDuration.top, kTxtDuration.width,
                              kTxtDuration.height, kDurationLength);
    // Starts empty and hidden, since it has something to say only after a time was typed;
    // cmbSubject_Click hides it again on a change of subject.
    lblDurationNote = Label(this, QString(), kLblDurationNote);
    SetForeColour(lblDurationNote, kRed);
    lblDurationNote->hide();
    cmdAddSubject = Button(this, QStringLiteral("Add Subject"), kCmdAddSubject);
    cmdEditSubject = Button(this, QStringLiteral("Edit Subject"), kCmdEditSubject);
    cmdDeleteSubject = Button(this, QStringLiteral("Delete Subject"), kCmdDeleteSubject);
    cmdRevertAll = Button(this, QStringLiteral("Revert ALL to Default"), kCmdRevertAll);
    cmdHelp = Button(this, QStringLiteral("Help"), kCmdHelp);
    cmdClose = Button(this, QStringLiteral("Close"), kCmdClose);
    // Both stay off until cmbSubject_Click finds an added subject selected; built-in subjects can
    // be neither renamed nor deleted.
    cmdEditSubject->setEnabled(false);
    cmdDeleteSubject->setEnabled(false);
    NameBy(lbl(3), cmbSubject);
    NameBy(lbl(1), txtDuration);

    // Object names are not shown to the user; they let code find a widget by name through Qt, so
    // changing one can break such a lookup.
    cmbSubject->setObjectName(QStringLiteral("cmbSubject"));
    txtDuration->setObjectName(QStringLiteral("txtDuration"));
    cmdAddSubject->setObjectName(QStringLiteral("cmdAddSubject"));
    cmdEditSubject->setObjectName(QStringLiteral("cmdEditSubject"));
    cmdDeleteSubject->setObjectName(QStringLiteral("cmdDeleteSubject"));
    cmdRevertAll->setObjectName(QStringLiteral("cmdRevertAll"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
}

// Builds the frame for subjects made of multiple-choice questions. It takes the same place as the
// arithmetic frame, and cmbSubject_Click shows one and hides the other. Children are placed
// relative to the frame, so moving the frame moves them along.
void frmTests::BuildMultiFrame() {
    fraMulti = MakeFrame(this, QString(), kFrame.left, kFrame.top, kFrame.width, kFrame.height);
    fraMulti->setObjectName(QStringLiteral("fraMulti"));
    // The frame is the Qt parent and deletes the grid with itself, so no delete is needed here.
    Grid1 = new FlexGrid(fraMulti);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    PlaceTw(Grid1, kGrid1.left, kGrid1.top, kGrid1.width, kGrid1.height);
    SetFontSize(Grid1, kSmallFontPoints);

    cmdAdd = Button(fraMulti, QStringLiteral("Add Question"), kCmdAdd);
    cmdDelete = Button(fraMulti, QStringLiteral("Delete Question"), kCmdDelete);
    lbl.Add(
        4,
        Label(fraMulti,
              QStringLiteral("TO EDIT A TEST: Click a Row on the Grid (above), and Edit the Fields (below)"),
              kLbl4));
    lbl(4)->setAlignment(Qt::AlignCenter);
    cmdRevert = Button(fraMulti, QStringLiteral("Revert this Subject to Default"), kCmdRevert);

    lbl.Add(2, Label(fraMulti, QStringLiteral("Question:"), kLbl2));
    // The number of a box is also the index of its length limit in kFieldLength and follows the
    // field numbers of QuestionField, so 1 is the question text.
    txt.Add(1, MakeTextBox(fraMulti, kTxt1.left, kTxt1.top, kTxt1.width, kTxt1.height, kFieldLength[1]));
    lbl.Add(0, Label(fraMulti, QStringLiteral("Level:"), kLbl0));
    cmbLevel = List(fraMulti, kCmbLevel);
    AddLevelItems(cmbLevel);
    // Each choice moves the question, so the arrow keys only show a level until it is chosen.
    cmbLevel->SetChoiceKeys(DropDown::ChoiceKeys::WhenChosen);
    chkAdjacentLevels =
        MakeCheck(fraMulti, QStringLiteral("Use Adjacent Levels (during Test)"), kChkAdjacentLevels.left,
                  kChkAdjacentLevels.top, kChkAdjacentLevels.width, kChkAdjacentLevels.height);
    SetFontSize(chkAdjacentLevels, kSmallFontPoints);

    // Answer and the wrong answers in two columns: 2 | 3 on the first row, 4 | 5 on the second.
    struct Field {
        int index, labelIndex;
        const char* caption;
        Place label, box;
    };
    // Each row ties a box number to its label number, caption and places. Boxes 2 to 5 are Answer
    // and Wrong1 to Wrong3 as in QuestionField, so box 3 has to keep the caption of the first
    // wrong answer.
    const std::array<Field, 4> fields{{
        {2, 5, "Answer:", AtTop(kLeftLabel, kAnswerRowTop), AtTop(kLeftBox, kAnswerRowTop)},
        {3, 6, "Wrong Answer #1:", AtTop(kRightLabel, kAnswerRowTop), AtTop(kRightBox, kAnswerRowTop)},
        {4, 7, "Wrong Answer #2:", AtTop(kLeftLabel, kWrongRowTop), AtTop(kLeftBox, kWrongRowTop)},
        {5, 8, "Wrong Answer #3:", AtTop(kRightLabel, kWrongRowTop), AtTop(kRightBox, kWrongRowTop)},
    }};
    for (const Field& field : fields) {
        lbl.Add(field.labelIndex, Label(fraMulti, QString::fromLatin1(field.caption), field.label));
        txt.Add(field.index, MakeTextBox(fraMulti, field.box.left, field.box.top, field.box.width,
                                         field.box.height, kFieldLength[static_cast<size_t>(field.index)]));
    }

    Grid1->setAccessibleName(QStringLiteral("Questions"));
    Grid1->setAccessibleDescription(
        QStringLiteral("The questions of the subject by level, with their answers"));
    NameBy(lbl(2), txt(1));
    NameBy(lbl(0), cmbLevel);
    // Joins each label to its box through the same table, so a new row in it needs no further line
    // here.
    for (const Field& field : fields) NameBy(lbl(field.labelIndex), txt(field.index));

    // Comes after both the question box and the table loop, so that it reaches all five boxes.
    for (const auto& [index, box] : txt) box->SetStored();  // questions and answers go into the tests file

    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdRevert->setObjectName(QStringLiteral("cmdRevert"));
    cmbLevel->setObjectName(QStringLiteral("cmbLevel"));
    chkAdjacentLevels->setObjectName(QStringLiteral("chkAdjacentLevels"));
    for (const auto& [index, box] : txt) box->setObjectName(QStringLiteral("txt(%1)").arg(index));
}

// Builds the frame for Arithmetic: a grid of settings, the choices for a whole level, and one
// sub-frame per operation holding its switch and its four range lists. It starts hidden and is
// shown by cmbSubject_Click when subject 0 is chosen.
void frmTests::BuildMathFrame() {
    fraMath = MakeFrame(this, QString(), kFrame.left, kFrame.top, kFrame.width, kFrame.height);
    fraMath->setObjectName(QStringLiteral("fraMath"));
    fraMath->hide();
    Grid2 = new FlexGrid(fraMath);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    PlaceTw(Grid2, kGrid2.left, kGrid2.top, kGrid2.width, kGrid2.height);
    SetFontSize(Grid2, kSmallFontPoints);

    lbl.Add(9, Label(fraMath, QStringLiteral("Level:"), kLbl9));
    cmbLevel2 = List(fraMath, kCmbLevel2);
    AddLevelItems(cmbLevel2);
    lbl.Add(10, Label(fraMath, QStringLiteral("Alternate (switch) Positions of Numbers?"), kLbl10));
    cmbSwitchNumbers = List(fraMath, kCmbSwitchNumbers);
    lbl.Add(11, Label(fraMath, QStringLiteral("Alternate Position of 'Blank box'?"), kLbl11));
    cmbSwitchBlanks = List(fraMath, kCmbSwitchBlanks);
    // Both lists get the same two items in the same order, Yes as item 0 and No as item 1; code
    // that works with their index relies on this.
    for (DropDown* list : {cmbSwitchNumbers, cmbSwitchBlanks}) {
        list->AddItem(QStringLiteral("Yes"));
        list->AddItem(QStringLiteral("No"));
    }
    cmdRevert2 = Button(fraMath, QStringLiteral("Revert this Subject to Default"), kCmdRevert2);
    Grid2->setAccessibleName(QStringLiteral("Arithmetic settings"));
    Grid2->setAccessibleDescription(QStringLiteral("The operations and number ranges of each level"));
    NameBy(lbl(9), cmbLevel2);
    NameBy(lbl(10), cmbSwitchNumbers);
    NameBy(lbl(11), cmbSwitchBlanks);

    for (int op = 0; op < kOperationCount; ++op) {
        // The sub-frames stand side by side, each kMathSubStep further right than the one before.
        // What is inside uses the same coordinates for each operation, because it is placed
        // relative to its own sub-frame.
        QFrame* sub =
            MakeFrame(fraMath, kOperationNames[static_cast<size_t>(op)], kFraMathSub.left + op * kMathSubStep,
                      kFraMathSub.top, kFraMathSub.width, kFraMathSub.height);
        fraMathSub.Add(op, sub);
        // The two buttons of one operation share a sub-frame, while optOn and optOff each gather
        // one button per operation, so the operation number finds either.
        optOn.Add(
            op, MakeOption(sub, QStringLiteral("On"), kOptOn.left, kOptOn.top, kOptOn.width, kOptOn.height));
        optOff.Add(op, MakeOption(sub, QStringLiteral("Off"), kOptOff.left, kOptOff.top, kOptOff.width,
                                  kOptOff.height));
        QFrame* ranges = MakeFrame(sub, QString(), kFraMathSub2.left, kFraMathSub2.top, kFraMathSub2.width,
                                   kFraMathSub2.height);
        fraMathSub2.Add(op, ranges);

        const RangeNames names = RangeNamesOf(op);
        const std::array<QString, 4> captions{
            names.first + QStringLiteral(" - Low"), names.first + QStringLiteral(" - High"),
            names.second + QStringLiteral(" - Low"), names.second + QStringLiteral(" - High")};
        // In the same order as the captions, so that index i means the same bound in both;
        // changing one alone would put numbers under the wrong label.
        const std::array<ControlArray<DropDown>*, 4> lists{&cmbLow1, &cmbHigh1, &cmbLow2, &cmbHigh2};
        for (int i = 0; i < 4; ++i) {
            const int top = i * kRangeStep;
            // Four labels per operation give each a key of its own: operation 0 has 0 to 3, and
            // the last label of operation 2 is 4 * 2 + 3 = 11.
            lblRange.Add(4 * op + i,
                         Label(ranges, captions[static_cast<size_t>(i)], AtTop(kRangeLabel, top)));
            DropDown* list = List(ranges, AtTop(kRangeList, top));
            list->SetChoiceKeys(DropDown::ChoiceKeys::TypedNumber);  // "28" is one number
            // Uses the same limits as ChooseRangeBound, so a number picked here is not refused as
            // NotOffered. The item for n is at index n - RangeLeast(op), not at n, whenever the
            // least number is not 0.
            for (int n = RangeLeast(op); n <= kRangeMost; ++n) list->AddItem(QString::number(n));
            lists[static_cast<size_t>(i)]->Add(op, list);
            NameBy(lblRange(4 * op + i), list);
            // The caption says which bound it is but not of which operation, so the spoken name
            // puts the operation in front.
            list->setAccessibleName(kOperationNames[static_cast<size_t>(op)] + QStringLiteral(", ") +
                                    captions[static_cast<size_t>(i)]);
        }
        // On and Off read the same in each sub-frame, so a screen reader needs the operation with
        // them.
        optOn(op)->setAccessibleName(kOperationNames[static_cast<size_t>(op)] + QStringLiteral(" On"));
        optOff(op)->setAccessibleName(kOperationNames[static_cast<size_t>(op)] + QStringLiteral(" Off"));

        sub->setObjectName(QStringLiteral("fraMathSub(%1)").arg(op));
        ranges->setObjectName(QStringLiteral("fraMathSub2(%1)").arg(op));
        optOn(op)->setObjectName(QStringLiteral("optOn(%1)").arg(op));
        optOff(op)->setObjectName(QStringLiteral("optOff(%1)").arg(op));
        cmbLow1(op)->setObjectName(QStringLiteral("cmbLow1(%1)").arg(op));
        cmbHigh1(op)->setObjectName(QStringLiteral("cmbHigh1(%1)").arg(op));
        cmbLow2(op)->setObjectName(QStringLiteral("cmbLow2(%1)").arg(op));
        cmbHigh2(op)->setObjectName(QStringLiteral("cmbHigh2(%1)").arg(op));
    }

    cmbLevel2->setObjectName(QStringLiteral("cmbLevel2"));
    cmbSwitchNumbers->setObjectName(QStringLiteral("cmbSwitchNumbers"));
    cmbSwitchBlanks->setObjectName(QStringLiteral("cmbSwitchBlanks"));
    cmdRevert2->setObjectName(QStringLiteral("cmdRevert2"));
}

// Ties the signals of the widgets to the handlers named after them. Several of these signals may
// also come when code sets a value, which is why filling is done under the mbFilling guard.
void frmTests::Connect() {
    connect(cmbSubject, &DropDown::Click, this, &frmTests::cmbSubject_Click);
    connect(txtDuration, &TextBox::LostFocus, this, &frmTests::txtDuration_LostFocus);
    connect(txtDuration, &TextBox::KeyPress, this, &frmTests::txtDuration_KeyPress);
    connect(cmdAddSubject, &QPushButton::clicked, this, &frmTests::cmdAddSubject_Click);
    connect(cmdEditSubject, &QPushButton::clicked, this, &frmTests::cmdEditSubject_Click);
    connect(cmdDeleteSubject, &QPushButton::clicked, this, &frmTests::cmdDeleteSubject_Click);
    connect(cmdRevertAll, &QPushButton::clicked, this, &frmTests::cmdRevertAll_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmTests::cmdHelp_Click);
    SetHelpButton(cmdHelp);
    connect(cmdClose, &QPushButton::clicked, this, &frmTests::cmdClose_Click);

    connect(Grid1, &FlexGrid::RowColChange, this, &frmTests::Grid1_RowColChange);
    connect(Grid1, &FlexGrid::KeyDown, this, &frmTests::Grid1_KeyDown);
    for (const auto& [index, box] : txt) {
        // The lambda keeps its own copy of the number, since the loop's names are gone by the time
        // a box changes.
        const int field = index;
        connect(box, &TextBox::Change, this, [this, field] { txt_Change(field); });
    }
    connect(cmdAdd, &QPushButton::clicked, this, &frmTests::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmTests::cmdDelete_Click);
    connect(cmbLevel, &DropDown::Click, this, &frmTests::cmbLevel_Click);
    // Qt sends toggled for setChecked as well as for a click, so setting the box from code reaches
    // the handler too.
    connect(chkAdjacentLevels, &QCheckBox::toggled, this, &frmTests::chkAdjacentLevels_Click);
    connect(cmdRevert, &QPushButton::clicked, this, &frmTests::cmdRevert_Click);

    connect(Grid2, &FlexGrid::RowColChange, this, &frmTests::Grid2_RowColChange);
    connect(cmbLevel2, &DropDown::Click, this, &frmTests::cmbLevel2_Click);
    connect(cmbSwitchNumbers, &DropDown::Click, this, &frmTests::cmbSwitchNumbers_Click);
    connect(cmbSwitchBlanks, &DropDown::Click, this, &frmTests::cmbSwitchBlanks_Click);
    connect(&optOn, &OptionGroup::Click, this, &frmTests::optOn_Click);
    connect(&optOff, &OptionGroup::Click, this, &frmTests::optOff_Click);
    // Each list has a signal of its own, so the operation number is captured by value; the option
    // groups above need just one connection each.
    for (int op = 0; op < kOperationCount; ++op) {
        connect(cmbLow1(op), &DropDown::Click, this, [this, op] { cmbLow1_Click(op); });
        connect(cmbHigh1(op), &DropDown::Click, this, [this, op] { cmbHigh1_Click(op); });
        connect(cmbLow2(op), &DropDown::Click, this, [this, op] { cmbLow2_Click(op); });
        connect(cmbHigh2(op), &DropDown::Click, this, [this, op] { cmbHigh2_Click(op); });
    }
    connect(cmdRevert2, &QPushButton::clicked, this, &frmTests::cmdRevert2_Click);
}

// --- the window and its subjects ------------------------------------------------------------

void frmTests::Form_Load() {
    BusyPointer busy;
    CentreOnScreen(this);
    InitGrids();
    PopulateSubjectCombo();
}

// Runs when the window is about to close: takes over entries still in progress, saves the tests,
// and keeps the window open if the save failed and MayCloseUnsaved says no.
void frmTests::Form_QueryUnload() {
    // Declared outside the block so that the result outlives the busy pointer, which is gone
    // before a message box can appear.
    SaveResult saved;
    {
        BusyPointer busy;
        // Called directly because the box may still have the focus and so has not sent LostFocus.
        // It has to come before SaveTests, or the file would get the old time.
        txtDuration_LostFocus();  // a test time still being typed counts
        // The cast gives null when the focus is elsewhere or nowhere, and then there is no choice
        // to commit.
        if (auto* list = qobject_cast<DropDown*>(focusWidget())) list->CommitChoice();  // and a level or number
        saved = SaveTests();
    }
    // The question is asked only after a failed save; a good one closes without a word.
    if (!saved && !MayCloseUnsaved(saved)) CancelUnload();
}

void frmTests::InitGrids() {
    // While this guard lives, handlers that test mbFilling return at once, so setting up rows and
    // columns is not taken for a choice by the user.
    Filling filling(mbFilling);
    InitGrid1();
    InitGrid2();
}

// Refills the list from gSubjects and selects gnCurrentSubject, so a caller sets that first and
// then calls this to bring the whole window up to date. Items are added in store order, which
// makes a list index equal to a subject index.
void frmTests::PopulateSubjectCombo() {
    {
        Filling filling(mbFilling);
        cmbSubject->Clear();
        for (const Subject& subject : gSubjects) cmbSubject->AddItem(OneLine(subject.Name));
        // The remembered subject may no longer exist. gnSubjectCount is the last valid index, so
        // an index past the end becomes the last subject and a negative one becomes Arithmetic.
        gnCurrentSubject = std::clamp(gnCurrentSubject, 0, gnSubjectCount);
        cmbSubject->SetListIndex(gnCurrentSubject);
    }
    // Called by hand once the block has ended the guard; inside it, the handler would return at
    // its first line and the window would keep the old subject.
    cmbSubject_Click();
}

// Makes the selected subject current and rebuilds what depends on it: the frame, its grid, the
// test time and the buttons. It runs both for a choice in the list and at the end of
// PopulateSubjectCombo.
void frmTests::cmbSubject_Click() {
    if (mbFilling) return;
    BusyPointer busy;
    gnCurrentSubject = cmbSubject->ListIndex();
    // With nothing selected the index is negative: the name becomes empty, at() is not reached,
    // and the arithmetic branch below is taken.
    gsCurrentSubject = gnCurrentSubject >= 0 ? gSubjects.at(static_cast<size_t>(gnCurrentSubject)).Name : std::string();

    if (gnCurrentSubject > 0) {
        fraMath->hide();
        SetTopTw(fraMulti, kFrameTop);
        fraMulti->show();
        PopulateGrid();
        // The first question is selected only after PopulateGrid, since the rows of the subject
        // shown before may be fewer or more.
        SelectQuestionRow(1);
        SetTopRow();
        // Lasts to the end of this branch, so that ticking the box from the store is marked as
        // filling and not as a change by the user.
        Filling filling(mbFilling);
        chkAdjacentLevels->setChecked(gSubjects.at(static_cast<size_t>(gnCurrentSubject)).UseAdjacentLevels);
    } else {
        fraMulti->hide();
        SetTopTw(fraMath, kFrameTop);
        fraMath->show();
        PopulateGrid2();
        {
            Filling filling(mbFilling);
            // Levels count from 0 but the grid begins with fixed rows, so the row is the level
            // plus kGrid2FixedRows. The clamp turns a level outside the table into the nearest one
            // that has a row.
            Grid2->SetRow(std::clamp(gnCurrentLevel, 0, kLevelCount - 1) + kGrid2FixedRows);
            Grid2->SetCol(0);
        }
        // Row and column are set under the guard, so the handler runs here once, with both in
        // place, instead of after each step.
        Grid2_RowColChange();
    }

    txtDuration->SetText(QString::number(CurrentLevels().Duration));
    // A note about the time typed for the subject shown before does not apply to this one.
    lblDurationNote->hide();

    // Also true for a negative index, so Edit and Delete stay off when nothing is selected. An
    // added subject has no built-in questions to go back to, so its revert button is hidden.
    const bool builtIn = gnCurrentSubject < kBuiltInSubjectCount;
    cmdEditSubject->setEnabled(!builtIn);
    cmdDeleteSubject->setEnabled(!builtIn);
    cmdRevert->setVisible(builtIn);
}

void frmTests::cmdAddSubject_Click() {
    // Asked before the name, so nobody types one that cannot be used.
    if (!CanAddSubject()) {
        MsgBoxStop(this,
                   QStringLiteral("No more Subjects can be added: there are already %1 Subjects.")
                       .arg(kMaxSubjectCount),
                   QStringLiteral("Unable to Add Subject"));
        return;
    }
    const QString name = InputBox(this, QStringLiteral("Enter a name for the new Subject:"),
                                  QStringLiteral("Add New Subject"));
    // Shortened first and tested afterwards: a text with 20 spaces before its first letter is cut
    // to blanks alone and adds nothing.
    const std::string subject = SubjectNameFrom(name.toStdString());
    if (IsBlankName(subject)) return;  // cancelled, empty or blanks only: no name
    BusyPointer busy;
    // The index returned becomes the current subject, so the refill in DoSaveAndPopulate opens the
    // new subject.
    gnCurrentSubject = AddSubject(subject);
    DoSaveAndPopulate();
}

// Renames an added subject in the store and refills the list to show it. Unlike adding and
// deleting, this does not save at once; the tests are saved when the window closes.
void frmTests::cmdEditSubject_Click() {
    // Holds even if the handler is reached some other way than through the button, which is
    // disabled for these subjects.
    if (gnCurrentSubject < kBuiltInSubjectCount) return;  // built-in names stay
    const QString name = InputBox(this, QStringLiteral("Enter the new name for this Subject:"),
                                  QStringLiteral("Edit Subject"), OneLine(gsCurrentSubject));
    const std::string subject = SubjectNameFrom(name.toStdString());
    if (IsBlankName(subject)) return;  // cancelled, empty or blanks only: the name stays
    gSubjects.at(static_cast<size_t>(gnCurrentSubject)).Name = subject;
    PopulateSubjectCombo();
}

void frmTests::cmdDeleteSubject_Click() {
    if (gnCurrentSubject < kBuiltInSubjectCount) return;  // built-in subjects stay
    // The prompt reads the name and the question count from the store, so it is built while the
    // subject still exists. Any answer but Ok leaves everything as it was.
    if (MsgBoxOkCancel(this, Qs(DeleteSubjectPrompt(gnCurrentSubject)), QStringLiteral("Confirm Delete Subject")) !=
        MsgAnswer::Ok)
        return;
    BusyPointer busy;
    DeleteSubject(gnCurrentSubject);
    DoSaveAndPopulate();  // the subject that followed becomes current
}

// Common end of adding and deleting a subject. Students and tests are saved together because
// scores are kept by subject, and a student file that does not match the list of subjects would be
// wrong. The list is refilled even after a failed save, since the store has changed either way.
void frmTests::DoSaveAndPopulate() {
    // Needed after the last subject was deleted: if 8 was last and current, gnSubjectCount is now
    // 7 and the index follows it.
    if (gnCurrentSubject > gnSubjectCount) gnCurrentSubject = gnSubjectCount;
    const BothSaved saved = SaveStudentsAndTests();
    // The two files are reported separately, so trouble with one does not hide trouble with the
    // other.
    ReportSaveFailure(this, saved.students, "students", gsStudentsFile, QStringLiteral("Tests"));
    ReportSaveFailure(this, saved.tests, "tests", gsTestsFile, QStringLiteral("Tests"));
    PopulateSubjectCombo();
}

void frmTests::cmdClose_Click() {
    // Saves nothing itself; that is left to Form_QueryUnload, which can also keep the window open.
    Unload();
}

void frmTests::cmdHelp_Click() {
    // The help window lives on the stack, so it exists just for the length of the modal call.
    frmHelp_Tests help(this);
    help.ShowModal();
}

// Decides after a failed save whether the window may close: true lets it go, false keeps it open.
// A range that the tests file would refuse can be corrected here, so that case gives no choice;
// for other failures the user is asked.
bool frmTests::MayCloseUnsaved(const SaveResult& result) {
    // Looks at the stored ranges and not at the error text, so a refused range takes this path
    // whatever the save reported.
    if (const std::optional<RangeSpot> spot = FirstRefusedRange()) {
        // Something the window can mend: stay open on it.
        MsgBoxStop(
            this,
            QStringLiteral("%1\n\nThe Tests window stays open on the problem, so that it can be mended.")
                .arg(Qs(result.error)),
            QStringLiteral("Unable to Save Tests"));
        // Both are set before the refill, because cmbSubject_Click reads the subject to choose the
        // frame and the level to choose the row in Grid2.
        gnCurrentSubject = 0;
        gnCurrentLevel = spot->level;
        PopulateSubjectCombo();  // Arithmetic, on the level of the problem
        return false;
    }
    // Nothing here can mend a file that cannot be written: the person decides.
    return MsgBoxOkCancel(
               this,
               QStringLiteral(
                   "The tests file could not be saved:\n%1\n\n%2\n\nClose the Tests window anyway? "
                   "The changes are then kept only until the program ends; they are saved when "
                   "the Tests window next closes without a problem.")
                   .arg(Qs(gsTestsFile), Qs(result.error)),
               QStringLiteral("Tests")) == MsgAnswer::Ok;
}

}  // namespace lernova
