#include "editor/frmTests.h"

#include <algorithm>
#include <array>

#include "editor/core/editing.h"
#include "editor/core/test_time.h"
#include "help/frmHelp_Tests.h"
#include "toolkit/busy.h"
#include "toolkit/dialogs.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {

constexpr int kClientWidth = 11835;
constexpr int kClientHeight = 6880;
constexpr int kFrameTop = 320;  // both lower frames, one shown at a time

// Small fonts, so that the captions fit their fixed places and the headings their columns.
constexpr int kFontPoints = 8;
constexpr int kSmallFontPoints = 7;  // the grids, and the check box beside the frame's edge

constexpr int kDurationLength = 3;
// txt(1..5): Question, Answer, Wrong1, Wrong2, Wrong3
constexpr std::array<int, 6> kFieldLength{0, 100, 40, 50, 40, 50};

constexpr int kGrid1Cols = 6;
constexpr std::array<int, kGrid1Cols> kGrid1Widths{550, 4702, 1552, 1552, 1552, 1552};
// SetTopRow keeps the current row among the 20 rows in view below the heading.
constexpr int kRowsBelowTop = 19;

constexpr int kGrid2Rows = 16;
constexpr int kGrid2Cols = 19;
constexpr int kGrid2FixedRows = 3;  // row L + 3 shows level L
constexpr int kSwitchNumbersCol = 17;
constexpr int kSwitchBlanksCol = 18;

struct Place {
    int left, top, width, height;  // twips
};

// The controls' places; the frames' children relative to their frame.
// clang-format off
//                                        left   top  width height
// the top strip
constexpr Place kLbl3                 {     60,    0,   780,  315};  // "Subject:"
constexpr Place kCmbSubject           {    900,    0,  1815,  315};
constexpr Place kLbl1                 {   2760,    0,  1770,  315};  // "Time (in Seconds):"
constexpr Place kTxtDuration          {   4560,    0,   480,  315};
constexpr Place kCmdAddSubject        {   5100,    0,  1110,  315};
constexpr Place kCmdEditSubject       {   6240,    0,  1170,  315};
constexpr Place kCmdDeleteSubject     {   7440,    0,  1230,  315};
constexpr Place kCmdRevertAll         {   8700,    0,  1890,  315};
constexpr Place kCmdHelp              {  10620,    0,   510,  315};
constexpr Place kCmdClose             {  11160,    0,   615,  315};
constexpr Place kFrame                {     60, kFrameTop, 11715, 6500};
// fraMulti
constexpr Place kGrid1                {      0,    0, 11715, 5070};  // heading and 20 rows
constexpr Place kCmdAdd               {     60, 5220,  1320,  315};
constexpr Place kCmdDelete            {   1440, 5220,  1320,  315};
constexpr Place kLbl4                 {   2820, 5220,  6300,  315};  // the hint, under the grid
constexpr Place kCmdRevert            {   9180, 5220,  2475,  315};
constexpr Place kLbl2                 {     60, 5550,   840,  285};  // "Question:"
constexpr Place kTxt1                 {    900, 5550,  6435,  285};
constexpr Place kLbl0                 {   7425, 5550,   510,  285};  // "Level:"
constexpr Place kCmbLevel             {   7935, 5550,   765,  285};
constexpr Place kChkAdjacentLevels    {   8820, 5580,  2895,  255};
constexpr Place kLeftLabel            {     60,    0,  1620,  285};  // "Answer:", "Wrong Answer #2:"
constexpr Place kLeftBox              {   1680,    0,  4020,  285};
constexpr Place kRightLabel           {   5820,    0,  1620,  285};  // "Wrong Answer #1:", "#3:"
constexpr Place kRightBox             {   7440,    0,  4215,  285};
constexpr int   kAnswerRowTop         =   5850;
constexpr int   kWrongRowTop          =   6150;
// fraMath
constexpr Place kGrid2                {      0,    0, 11715, 3900};  // 3 heading rows and 13 levels
constexpr Place kLbl9                 {     60, 4100,   540,  315};  // "Level:"
constexpr Place kCmbLevel2            {    600, 4100,   700,  315};
constexpr Place kLbl10                {   1380, 4100,  3450,  315};
constexpr Place kCmbSwitchNumbers     {   4860, 4100,   780,  315};
constexpr Place kLbl11                {   5760, 4100,  2750,  315};
constexpr Place kCmbSwitchBlanks      {   8520, 4100,   660,  315};
constexpr Place kCmdRevert2           {   9240, 4095,  2475,  315};
constexpr Place kFraMathSub           {    120, 4405,  2865, 2000};  // then one every kMathSubStep
constexpr int   kMathSubStep          =   2880;
constexpr Place kOptOn                {    240,  300,   900,  255};  // inside fraMathSub(op)
constexpr Place kOptOff               {   1320,  300,   900,  255};
constexpr Place kFraMathSub2          {     60,  600,  2745, 1340};
constexpr Place kRangeLabel           {     60,    0,  1680,  315};  // inside fraMathSub2(op)
constexpr Place kRangeList            {   1770,    0,   900,  315};
constexpr int   kRangeStep            =    330;
// clang-format on

const QString kRevertSubjectPrompt =
    QStringLiteral("Are you sure you want to Revert to the Original, Default Subject?");
const QString kRevertSubjectTitle = QStringLiteral("Confirm: Revert to Original, Default Subject");

const std::array<QString, kOperationCount> kOperationNames{
    QStringLiteral("Addition"), QStringLiteral("Subtraction"), QStringLiteral("Multiplication"),
    QStringLiteral("Division")};

// The two ranges of an operation: addition and multiplication name two numbers,
// subtraction and division the 2nd number and the result.
struct RangeNames {
    QString first, second;
};
RangeNames RangeNamesOf(int op) {
    if (op == 1 || op == 3) return {QStringLiteral("2nd Number"), QStringLiteral("Result")};
    return {QStringLiteral("Number 1"), QStringLiteral("Number 2")};
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Sets a flag for its lifetime and puts back what it was.
class Filling {
public:
    explicit Filling(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~Filling() { flag_ = saved_; }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    bool& flag_;
    bool saved_;
};

QLabel* Label(QWidget* parent, const QString& caption, const Place& p) {
    return MakeLabel(parent, caption, p.left, p.top, p.width, p.height);
}
QPushButton* Button(QWidget* parent, const QString& caption, const Place& p) {
    return MakeButton(parent, caption, p.left, p.top, p.width, p.height);
}
DropDown* List(QWidget* parent, const Place& p) {
    return MakeDropDown(parent, p.left, p.top, p.width, p.height);
}
Place AtTop(const Place& p, int top) {
    return {p.left, top, p.width, p.height};
}

void AddLevelItems(DropDown* list) {
    for (int level = 0; level < kLevelCount; ++level) list->AddItem(Q(LevelCaption(level)));
}

// Shows a stored number in a range list; a number the list does not offer shows nothing.
void ShowNumber(DropDown* list, int32_t value) {
    if (list->SelectText(QString::number(value)) < 0) list->SetListIndex(-1);
}

SubjectLevels& CurrentLevels() {
    return gSubjectLevels.at(static_cast<size_t>(gnCurrentSubject));
}
QuestionTable& CurrentQuestions() {
    return gSubjectQuestions.at(static_cast<size_t>(gnCurrentSubject)).Questions;
}

}  // namespace

frmTests::frmTests(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmTests"));
    setWindowTitle(QStringLiteral("Tests"));
    SetClientSizeTw(this, kClientWidth, kClientHeight);
    SetFontSize(this, kFontPoints);
    BuildTopStrip();
    BuildMultiFrame();
    BuildMathFrame();
    Connect();
    SetDefaultButton(cmdClose);
    SetCancelButton(cmdClose);
}

void frmTests::BuildTopStrip() {
    lbl.Add(3, Label(this, QStringLiteral("Subject:"), kLbl3));
    cmbSubject = List(this, kCmbSubject);
    lbl.Add(1, Label(this, QStringLiteral("Time (in Seconds):"), kLbl1));
    txtDuration = MakeTextBox(this, kTxtDuration.left, kTxtDuration.top, kTxtDuration.width,
                              kTxtDuration.height, kDurationLength);
    cmdAddSubject = Button(this, QStringLiteral("Add Subject"), kCmdAddSubject);
    cmdEditSubject = Button(this, QStringLiteral("Edit Subject"), kCmdEditSubject);
    cmdDeleteSubject = Button(this, QStringLiteral("Delete Subject"), kCmdDeleteSubject);
    cmdRevertAll = Button(this, QStringLiteral("Revert ALL to Default"), kCmdRevertAll);
    cmdHelp = Button(this, QStringLiteral("Help"), kCmdHelp);
    cmdClose = Button(this, QStringLiteral("Close"), kCmdClose);
    cmdEditSubject->setEnabled(false);
    cmdDeleteSubject->setEnabled(false);

    cmbSubject->setObjectName(QStringLiteral("cmbSubject"));
    txtDuration->setObjectName(QStringLiteral("txtDuration"));
    cmdAddSubject->setObjectName(QStringLiteral("cmdAddSubject"));
    cmdEditSubject->setObjectName(QStringLiteral("cmdEditSubject"));
    cmdDeleteSubject->setObjectName(QStringLiteral("cmdDeleteSubject"));
    cmdRevertAll->setObjectName(QStringLiteral("cmdRevertAll"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
}

void frmTests::BuildMultiFrame() {
    fraMulti = MakeFrame(this, QString(), kFrame.left, kFrame.top, kFrame.width, kFrame.height);
    fraMulti->setObjectName(QStringLiteral("fraMulti"));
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
    txt.Add(1, MakeTextBox(fraMulti, kTxt1.left, kTxt1.top, kTxt1.width, kTxt1.height, kFieldLength[1]));
    lbl.Add(0, Label(fraMulti, QStringLiteral("Level:"), kLbl0));
    cmbLevel = List(fraMulti, kCmbLevel);
    AddLevelItems(cmbLevel);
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

    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdRevert->setObjectName(QStringLiteral("cmdRevert"));
    cmbLevel->setObjectName(QStringLiteral("cmbLevel"));
    chkAdjacentLevels->setObjectName(QStringLiteral("chkAdjacentLevels"));
    for (const auto& [index, box] : txt) box->setObjectName(QStringLiteral("txt(%1)").arg(index));
}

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
    for (DropDown* list : {cmbSwitchNumbers, cmbSwitchBlanks}) {
        list->AddItem(QStringLiteral("Yes"));
        list->AddItem(QStringLiteral("No"));
    }
    cmdRevert2 = Button(fraMath, QStringLiteral("Revert this Subject to Default"), kCmdRevert2);

    for (int op = 0; op < kOperationCount; ++op) {
        QFrame* sub =
            MakeFrame(fraMath, kOperationNames[static_cast<size_t>(op)], kFraMathSub.left + op * kMathSubStep,
                      kFraMathSub.top, kFraMathSub.width, kFraMathSub.height);
        fraMathSub.Add(op, sub);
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
        const std::array<ControlArray<DropDown>*, 4> lists{&cmbLow1, &cmbHigh1, &cmbLow2, &cmbHigh2};
        const int lowest = op == 3 ? 1 : 0;  // nothing is divided by 0
        for (int i = 0; i < 4; ++i) {
            const int top = i * kRangeStep;
            lblRange.Add(4 * op + i,
                         Label(ranges, captions[static_cast<size_t>(i)], AtTop(kRangeLabel, top)));
            DropDown* list = List(ranges, AtTop(kRangeList, top));
            for (int n = lowest; n <= 30; ++n) list->AddItem(QString::number(n));
            lists[static_cast<size_t>(i)]->Add(op, list);
        }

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

void frmTests::Connect() {
    connect(cmbSubject, &DropDown::Click, this, &frmTests::cmbSubject_Click);
    connect(txtDuration, &TextBox::LostFocus, this, &frmTests::txtDuration_LostFocus);
    connect(cmdAddSubject, &QPushButton::clicked, this, &frmTests::cmdAddSubject_Click);
    connect(cmdEditSubject, &QPushButton::clicked, this, &frmTests::cmdEditSubject_Click);
    connect(cmdDeleteSubject, &QPushButton::clicked, this, &frmTests::cmdDeleteSubject_Click);
    connect(cmdRevertAll, &QPushButton::clicked, this, &frmTests::cmdRevertAll_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmTests::cmdHelp_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmTests::cmdClose_Click);

    connect(Grid1, &FlexGrid::RowColChange, this, &frmTests::Grid1_RowColChange);
    connect(Grid1, &FlexGrid::KeyDown, this, &frmTests::Grid1_KeyDown);
    for (const auto& [index, box] : txt) {
        const int field = index;
        connect(box, &TextBox::Change, this, [this, field] { txt_Change(field); });
    }
    connect(cmdAdd, &QPushButton::clicked, this, &frmTests::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmTests::cmdDelete_Click);
    connect(cmbLevel, &DropDown::Click, this, &frmTests::cmbLevel_Click);
    connect(chkAdjacentLevels, &QCheckBox::toggled, this, &frmTests::chkAdjacentLevels_Click);
    connect(cmdRevert, &QPushButton::clicked, this, &frmTests::cmdRevert_Click);

    connect(Grid2, &FlexGrid::RowColChange, this, &frmTests::Grid2_RowColChange);
    connect(cmbLevel2, &DropDown::Click, this, &frmTests::cmbLevel2_Click);
    connect(cmbSwitchNumbers, &DropDown::Click, this, &frmTests::cmbSwitchNumbers_Click);
    connect(cmbSwitchBlanks, &DropDown::Click, this, &frmTests::cmbSwitchBlanks_Click);
    connect(&optOn, &OptionGroup::Click, this, &frmTests::optOn_Click);
    connect(&optOff, &OptionGroup::Click, this, &frmTests::optOff_Click);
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

void frmTests::Form_QueryUnload() {
    BusyPointer busy;
    txtDuration_LostFocus();  // a test time still being typed counts
    ReportSaveFailure(SaveTests(), "tests", gsTestsFile);
}

void frmTests::InitGrids() {
    Filling filling(mbFilling);
    InitGrid1();
    InitGrid2();
}

void frmTests::PopulateSubjectCombo() {
    {
        Filling filling(mbFilling);
        cmbSubject->Clear();
        for (const Subject& subject : gSubjects) cmbSubject->AddItem(Q(subject.Name));
        gnCurrentSubject = std::clamp(gnCurrentSubject, 0, gnSubjectCount);
        cmbSubject->SetListIndex(gnCurrentSubject);
    }
    cmbSubject_Click();
}

void frmTests::cmbSubject_Click() {
    if (mbFilling) return;
    BusyPointer busy;
    gsCurrentSubject = cmbSubject->Text().toStdString();
    gnCurrentSubject = cmbSubject->ListIndex();

    if (gnCurrentSubject > 0) {
        fraMath->hide();
        SetTopTw(fraMulti, kFrameTop);
        fraMulti->show();
        PopulateGrid();
        SelectQuestionRow(1);
        SetTopRow();
        Filling filling(mbFilling);
        chkAdjacentLevels->setChecked(gSubjects.at(static_cast<size_t>(gnCurrentSubject)).UseAdjacentLevels);
    } else {
        fraMulti->hide();
        SetTopTw(fraMath, kFrameTop);
        fraMath->show();
        PopulateGrid2();
        {
            Filling filling(mbFilling);
            Grid2->SetRow(std::clamp(gnCurrentLevel, 0, kLevelCount - 1) + kGrid2FixedRows);
            Grid2->SetCol(0);
        }
        Grid2_RowColChange();
    }

    txtDuration->SetText(QString::number(CurrentLevels().Duration));

    const bool builtIn = gnCurrentSubject < kBuiltInSubjectCount;
    cmdEditSubject->setEnabled(!builtIn);
    cmdDeleteSubject->setEnabled(!builtIn);
    cmdRevert->setVisible(builtIn);
}

void frmTests::cmdAddSubject_Click() {
    if (!CanAddSubject()) {
        MsgBoxStop(this,
                   QStringLiteral("No more Subjects can be added: there are already %1 Subjects.")
                       .arg(kMaxSubjectCount),
                   QStringLiteral("Unable to Add Subject"));
        return;
    }
    const QString name = InputBox(this, QStringLiteral("Enter a name for the new Subject:"),
                                  QStringLiteral("Add New Subject"));
    if (name.isEmpty()) return;
    BusyPointer busy;
    gnCurrentSubject = AddSubject(SubjectNameFrom(name.toStdString()));
    DoSaveAndPopulate();
}

void frmTests::cmdEditSubject_Click() {
    if (gnCurrentSubject < kBuiltInSubjectCount) return;  // built-in names stay
    const QString name = InputBox(this, QStringLiteral("Enter the new name for this Subject:"),
                                  QStringLiteral("Edit Subject"), Q(gsCurrentSubject));
    if (name.isEmpty()) return;
    gSubjects.at(static_cast<size_t>(gnCurrentSubject)).Name = SubjectNameFrom(name.toStdString());
    PopulateSubjectCombo();
}

void frmTests::cmdDeleteSubject_Click() {
    if (gnCurrentSubject < kBuiltInSubjectCount) return;  // built-in subjects stay
    if (MsgBoxOkCancel(this, QStringLiteral("Are you sure you want to Delete this Subject?"),
                       QStringLiteral("Confirm Delete Subject")) != MsgAnswer::Ok)
        return;
    BusyPointer busy;
    DeleteSubject(gnCurrentSubject);
    DoSaveAndPopulate();  // the subject that followed becomes current
}

void frmTests::DoSaveAndPopulate() {
    if (gnCurrentSubject > gnSubjectCount) gnCurrentSubject = gnSubjectCount;
    ReportSaveFailure(SaveStudents(), "students", gsStudentsFile);
    ReportSaveFailure(SaveTests(), "tests", gsTestsFile);
    PopulateSubjectCombo();
}

void frmTests::cmdClose_Click() {
    Unload();
}

void frmTests::cmdHelp_Click() {
    frmHelp_Tests help(this);
    help.ShowModal();
}

void frmTests::ReportSaveFailure(const SaveResult& result, const char* what, const std::string& path) {
    if (result) return;
    MsgBoxStop(
        this,
        QStringLiteral(
            "The %1 file could not be saved:\n%2\n\n%3\n\nThe changes are kept until the program ends.")
            .arg(QString::fromLatin1(what), Q(path), Q(result.error)),
        QStringLiteral("Tests"));
}

// --- questions --------------------------------------------------------------------------------

void frmTests::InitGrid1() {
    Grid1->SetRedraw(false);
    Grid1->SetCols(kGrid1Cols);
    Grid1->SetRows(1);
    Grid1->SetFixedRows(1);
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
    Filling filling(mbFilling);
    Grid1->SetRedraw(false);
    Grid1->SetRows(1);
    const std::vector<QuestionRow> rows = QuestionRows(CurrentLevels());
    Grid1->SetRows(static_cast<int>(rows.size()) + 1);
    const QuestionTable& questions = CurrentQuestions();
    int row = 1;
    for (const QuestionRow& question : rows) {
        const Question& q = questions(question.level, question.index);
        Grid1->SetTextMatrix(row, 0, Q(LevelCaption(question.level)));
        for (int field = 1; field <= 5; ++field) Grid1->SetTextMatrix(row, field, Q(QuestionField(q, field)));
        for (int col = 0; col < kGrid1Cols; ++col) Grid1->SetCellAlignmentAt(row, col, kAlignLeft);
        Grid1->SetRowData(row, question.index);
        ++row;
    }
    Grid1->SetRedraw(true);
}

void frmTests::SetTopRow() {
    const int row = Grid1->Row();
    if (row - kRowsBelowTop > Grid1->TopRow() || row < Grid1->TopRow()) Grid1->SetTopRow(row);
}

void frmTests::SelectQuestionRow(int row) {
    if (row < 1 || row >= Grid1->Rows()) return;  // a subject without questions has no row to load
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
    QuestionField(CurrentQuestions()(cmbLevel->ListIndex(), Grid1->RowData(row)), Index) = text.toStdString();
}

void frmTests::cmdAdd_Click() {
    BusyPointer busy;
    AddQuestion(gnCurrentSubject, mnLevel);
    PopulateGrid();
    // The new question is the last row of its level.
    const QString level = Q(LevelCaption(mnLevel));
    int row = 1;
    while (row < Grid1->Rows() && Grid1->TextMatrix(row, 0) != level) ++row;
    while (row < Grid1->Rows() && Grid1->TextMatrix(row, 0) == level) ++row;
    SelectQuestionRow(row - 1);
    SetTopRow();
    txt(1)->setFocus();
}

void frmTests::cmdDelete_Click() {
    if (Grid1->Rows() <= 2) {
        MsgBoxStop(this, QStringLiteral("Each Subject must contain at least one Question."),
                   QStringLiteral("Unable to Delete Question"));
        return;
    }
    if (MsgBoxOkCancel(this, QStringLiteral("Are you sure you want to Delete this Question?"),
                       QStringLiteral("Confirm Delete Question")) != MsgAnswer::Ok)
        return;
    BusyPointer busy;
    const int row = Grid1->Row();
    DoDeleteQuestion();
    PopulateGrid();
    SelectQuestionRow(std::min(row, Grid1->Rows() - 1));
    SetTopRow();
    Grid1->setFocus();
}

void frmTests::DoDeleteQuestion() {
    if (Grid1->Row() < 1) return;  // a subject without questions has none to remove
    DeleteQuestion(gnCurrentSubject, mnLevel, Grid1->RowData(Grid1->Row()));
}

void frmTests::cmbLevel_Click() {
    if (mbFilling) return;
    BusyPointer busy;
    std::array<QString, 6> texts;
    for (int field = 1; field <= 5; ++field) texts[static_cast<size_t>(field)] = txt(field)->Text();
    DoDeleteQuestion();
    mnLevel = cmbLevel->ListIndex();
    cmdAdd_Click();  // a blank question at the end of the new level, selected
    for (int field = 1; field <= 5; ++field) txt(field)->SetText(texts[static_cast<size_t>(field)]);
}

void frmTests::chkAdjacentLevels_Click() {
    if (mbFilling) return;
    gSubjects.at(static_cast<size_t>(gnCurrentSubject)).UseAdjacentLevels = chkAdjacentLevels->isChecked();
}

// --- arithmetic settings and test times ---------------------------------------------------------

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

    Grid2->SetMergeCol(0, true);
    Grid2->SetMergeRow(0, true);
    Grid2->SetMergeRow(1, true);

    for (int level = 0; level < kLevelCount; ++level) {
        Grid2->SetCellAlignmentAt(level + kGrid2FixedRows, 0, kAlignLeft);
        Grid2->SetTextMatrix(level + kGrid2FixedRows, 0, Q(LevelCaption(level)));
    }
    Grid2->SetRedraw(true);
}

void frmTests::PopulateGrid2() {
    Filling filling(mbFilling);
    Grid2->SetRedraw(false);
    const int selectedRow = Grid2->Row();
    for (int level = 0; level < kLevelCount; ++level) {
        const int row = level + kGrid2FixedRows;
        const auto l = static_cast<size_t>(level);
        for (int op = 0; op < kOperationCount; ++op) {
            const auto o = static_cast<size_t>(op);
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
    Filling filling(mbFilling);
    BusyPointer busy;
    const int row = Grid2->Row();
    if (row < kGrid2FixedRows) return;

    // Addition cannot be switched on or off for level K.
    optOn(0)->setVisible(row != kGrid2FixedRows);
    optOff(0)->setVisible(row != kGrid2FixedRows);
    mnLevel = cmbLevel2->SelectText(Grid2->TextMatrix(row, 0));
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
    gnCurrentLevel = row - kGrid2FixedRows;
    PopulateGrid2();
}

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
    RangeListClick(Index, RangeList::Low1);
}
void frmTests::cmbHigh1_Click(int Index) {
    RangeListClick(Index, RangeList::High1);
}
void frmTests::cmbLow2_Click(int Index) {
    RangeListClick(Index, RangeList::Low2);
}
void frmTests::cmbHigh2_Click(int Index) {
    RangeListClick(Index, RangeList::High2);
}

void frmTests::RangeListClick(int Index, RangeList changed) {
    if (mbFilling) return;
    const bool firstRange = changed == RangeList::Low1 || changed == RangeList::High1;
    const bool lowChanged = changed == RangeList::Low1 || changed == RangeList::Low2;
    DropDown* low = firstRange ? cmbLow1(Index) : cmbLow2(Index);
    DropDown* high = firstRange ? cmbHigh1(Index) : cmbHigh2(Index);

    if (high->Text().toInt() >= low->Text().toInt()) {
        BusyPointer busy;
        RangeTable& table = firstRange ? (lowChanged ? gnLow1 : gnHigh1) : (lowChanged ? gnLow2 : gnHigh2);
        table[static_cast<size_t>(mnLevel)][static_cast<size_t>(Index)] =
            (lowChanged ? low : high)->Text().toInt();
        PopulateGrid2();
        return;
    }
    MsgBoxStop(this,
               QStringLiteral("The Low number cannot be greater than the High number.\r") +
                   (lowChanged ? QStringLiteral("(You might have to change the High number first.)")
                               : QStringLiteral("(You might have to change the Low number first.)")),
               QStringLiteral("Invalid Number"));
    // Not stored: the overview keeps the stored pair. The low list goes back to its first
    // item ("0", or "1" for division).
    Filling filling(mbFilling);
    low->SetListIndex(0);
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

void frmTests::txtDuration_LostFocus() {
    if (gnCurrentSubject < 0 || gnCurrentSubject > gnSubjectCount) return;
    const TestTime time = ReadTestTime(txtDuration->Text().toStdString());
    const QString shown = QString::fromStdString(time.text);
    if (txtDuration->Text() != shown) txtDuration->SetText(shown);
    CurrentLevels().Duration = time.seconds;
}

// --- reverts ------------------------------------------------------------------------------------

void frmTests::cmdRevert_Click() {
    if (MsgBoxOkCancel(this, kRevertSubjectPrompt, kRevertSubjectTitle) != MsgAnswer::Ok) return;
    BusyPointer busy;
    RevertSubjectToDefault(gnCurrentSubject);
    cmbSubject_Click();
}

void frmTests::cmdRevert2_Click() {
    if (MsgBoxOkCancel(this, kRevertSubjectPrompt, kRevertSubjectTitle) != MsgAnswer::Ok) return;
    const int row = Grid2->Row();
    BusyPointer busy;
    SetDefaultArithmetic();
    PopulateGrid2();
    {
        Filling filling(mbFilling);
        Grid2->SetRow(row);
        Grid2->SetCol(0);
    }
    cmbSubject_Click();
}

void frmTests::cmdRevertAll_Click() {
    if (MsgBoxOkCancel(
            this,
            QStringLiteral("Are you sure you want to Revert ALL Subjects to their Original, Default "
                           "state?\r(All customized Subjects will be Deleted.)"),
            QStringLiteral("Confirm Revert ALL to Default")) != MsgAnswer::Ok)
        return;
    BusyPointer busy;
    RevertAllToDefault();
    DoSaveAndPopulate();
}

}  // namespace lernova
