/*
 * Lets the user edit the roster, pick a student, subject and level, and see last and high scores
 * in a grid. Form_Load reads the store into the controls. From then on handlers write changes to
 * the store's globals and call List1_Click, which refills the name, level and grid from there. A
 * list row is also the index into gStudents, so both must change together. mbFilling marks
 * controls being filled by code: List1_Click sets it and RefreshScores clears it at its end.
 * Form_QueryUnload records the current student and saves.
 */
#include "profiles/frmProfiles.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "help/frmHelp_Profiles.h"
#include "profiles/core/confirmations.h"
#include "store/backups.h"
#include "teacher/teacher_guard.h"
#include "toolkit/busy.h"
#include "toolkit/dialogs.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {

constexpr int kClientWidth = 11715;
constexpr int kClientHeight = 6765;
constexpr int kNameLength = 30;
constexpr int kFontPoints = 8;
constexpr int kGridFontPoints = 7;  // "Last" and "High" in bold fit their 490 twips

// Two heading columns and one for each level, so level n stands in column n + 2.
constexpr int kGridCols = 15;
constexpr int kNameColWidth = 1115;
// With the name column and 13 score columns the widths come to 1115 + 490 + 13 * 517 = 8326 twips,
// within the grid's 8715. Widening a column uses up the 389 left over.
constexpr int kLastHighColWidth = 490;
constexpr int kScoreColWidth = 517;
// SetTopRow scrolls once the current row is this far below the top row: the grid shows
// 18 body rows.
constexpr int kRowsBelowTop = 17;

struct Place {
    int left, top, width, height;  // twips
};

// The controls' places in the client area (11715 x 6765 twips).
// clang-format off
//                                        left   top  width height
constexpr Place kLbl4                 {    120,   15,  5400,  225};  // the Esc note, top edge
constexpr Place kLbl1                 {   7995,   15,  3600,  225};  // "(All changes ...)", top right
constexpr Place kLabel1_7             {    120,  300,  2640,  240};  // "Select a Student"
constexpr Place kList1                {    120,  570,  2640, 6150};
constexpr Place kLabel1_1             {   2880,  330,   720,  240};  // "Student:"
constexpr Place kTxtStudent           {   3600,  270,  3060,  345};
constexpr Place kCmdAddStudent        {   6780,  255,  1560,  375};
constexpr Place kCmdDelete            {   8460,  255,  1560,  375};
constexpr Place kCmdHelp              {  10500,  255,  1095,  375};
// As the button cannot be clicked out here, it works through its default and cancel roles, set in
// the constructor.
constexpr Place kCmdClose             {  12000,  255,  1095,  375};  // beyond the right edge: never seen
constexpr Place kLbl2                 {   2880,  720,   600,  240};  // "Level:"
constexpr Place kOptLevel0            {   3480,  690,   585,  300};  // then one every kOptLevelStep
// Level 12 starts at 3480 + 12 * 620 = 10920 and ends at 11505, still inside the client width of
// 11715. A wider step soon pushes the last option out.
constexpr int   kOptLevelStep         =    620;  // "10" to "12" clear of the next circle
constexpr Place kLbl3                 {   2880, 1095,  1440,  240};  // "Current Subject:"
constexpr Place kCmbSubject           {   4320, 1035,  1920,  345};
constexpr Place kCmdResetStudent      {   6360, 1020,  2565,  375};
constexpr Place kCmdResetAll          {   9030, 1020,  2565,  375};
constexpr Place kLine1                {   2880, 1455,  8715,   30};
constexpr Place kLabel1_0             {   2880, 1560,  1320,  240};  // "SCORES FOR:"
constexpr Place kLblStudentOrSubject  {   4200, 1560,  4440,  240};  // a 30-character name on one line
constexpr Place kLabel1_2             {   2880, 1830,  4560,  240};  // the 'Last' / 'High' legend
constexpr Place kFrame1               {   8700, 1500,  2895,  600};
constexpr Place kOptByStudent         {    180,  285,  1200,  270};  // inside Frame1
constexpr Place kOptBySubject         {   1500,  285,  1200,  270};  // inside Frame1
constexpr Place kGrid1                {   2880, 2130,  8715, 4590};  // heading and 18 body rows
// clang-format on

QLabel* Label(QWidget* parent, const QString& caption, const Place& p) {
    return MakeLabel(parent, caption, p.left, p.top, p.width, p.height);
}
QPushButton* Button(QWidget* parent, const QString& caption, const Place& p) {
    return MakeButton(parent, caption, p.left, p.top, p.width, p.height);
}
QRadioButton* Option(QWidget* parent, const QString& caption, const Place& p) {
    return MakeOption(parent, caption, p.left, p.top, p.width, p.height);
}

const QString kWelcomeTitle = QStringLiteral("Welcome to the Skolaro program");
const QString kWelcomePrompt = QStringLiteral(
    "Please enter the first Student's name:\r"
    "(You can add additional Students, by clicking\r"
    "the [Add Student] button on the next screen.)");

// The index is not checked: callers pass a selected list row, which must be 0 or more.
int SelectedLevel(int student) {
    return gStudents[static_cast<size_t>(student)].Level;
}

}  // namespace

// Makes and connects the controls without reading the store; Form_Load does the filling. The
// connections come last, so that setting up the controls raises no handler.
frmProfiles::frmProfiles(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmProfiles"));
    setWindowTitle(QStringLiteral("Students"));
    SetClientSizeTw(this, kClientWidth, kClientHeight);
    // A small font, so that the grid's fixed column widths hold "Last", "High" and names.
    SetFontSize(this, kFontPoints);

    // The roster: the list on the left, the name and its buttons along the top.
    lbl.Add(4, Label(this, QStringLiteral("When you are finished using this screen, press [Esc]"), kLbl4));
    lbl.Add(1, Label(this, QStringLiteral("(All changes are automatically stored)"), kLbl1));
    Label1.Add(7, Label(this, QStringLiteral("Select a Student"), kLabel1_7));
    List1 = MakeListBox(this, kList1.left, kList1.top, kList1.width, kList1.height);
    Label1.Add(1, Label(this, QStringLiteral("Student:"), kLabel1_1));
    txtStudent = MakeTextBox(this, kTxtStudent.left, kTxtStudent.top, kTxtStudent.width, kTxtStudent.height,
                             kNameLength);
    txtStudent->SetStored();
    cmdAddStudent = Button(this, QStringLiteral("Add Student"), kCmdAddStudent);
    cmdDelete = Button(this, QStringLiteral("Delete Student"), kCmdDelete);
    cmdHelp = Button(this, QStringLiteral("Help"), kCmdHelp);
    cmdClose = Button(this, QStringLiteral("Close"), kCmdClose);

    // The scores area: level, subject and resets, then the grid with its heading.
    lbl.Add(2, Label(this, QStringLiteral("Level:"), kLbl2));
    for (int level = 0; level < kLevelCount; ++level) {
        // Level 3, for example, is placed at 3480 + 3 * 620 = 5340 twips.
        const Place place{kOptLevel0.left + level * kOptLevelStep, kOptLevel0.top, kOptLevel0.width,
                          kOptLevel0.height};
        optLevel.Add(level, Option(this, Qs(LevelCaption(level)), place));
    }
    lbl.Add(3, Label(this, QStringLiteral("Current Subject:"), kLbl3));
    cmbSubject = MakeDropDown(this, kCmbSubject.left, kCmbSubject.top, kCmbSubject.width, kCmbSubject.height);
    cmdResetTotals_Student = Button(this, QStringLiteral("Reset This Student's Totals"), kCmdResetStudent);
    cmdResetTotals_All = Button(this, QStringLiteral("Reset ALL Student Totals"), kCmdResetAll);
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    PlaceTw(Line1, kLine1.left, kLine1.top, kLine1.width, kLine1.height);
    Label1.Add(0, Label(this, QStringLiteral("SCORES FOR:"), kLabel1_0));
    lblStudentOrSubject = MakeOneLineLabel(this, QString(), kLblStudentOrSubject.left, kLblStudentOrSubject.top,
                                           kLblStudentOrSubject.width, kLblStudentOrSubject.height);
    Label1.Add(2,
               Label(this, QStringLiteral("'Last' = Most Recent Score; 'High' = Highest Score"), kLabel1_2));
    Frame1 = MakeFrame(this, QStringLiteral("Show Scores for one"), kFrame1.left, kFrame1.top, kFrame1.width,
                       kFrame1.height);
    // The parent is Frame1, so these places count from the frame's corner. Sharing a parent also
    // makes the two buttons exclude each other, apart from the level options.
    optByStudent = Option(Frame1, QStringLiteral("Student"), kOptByStudent);
    optBySubject = Option(Frame1, QStringLiteral("Subject"), kOptBySubject);
    Grid1 = new FlexGrid(this);
    PlaceTw(Grid1, kGrid1.left, kGrid1.top, kGrid1.width, kGrid1.height);
    SetFontSize(Grid1, kGridFontPoints);

    SetBold(Label1(7), true);
    SetForeColour(Label1(7), kBlue);
    SetForeColour(lbl(4), kRed);
    SetForeColour(lbl(1), kDarkGreen);
    lbl(1)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetBold(cmdAddStudent, true);
    SetForeColour(lbl(3), kBlue);
    SetForeColour(Label1(0), kDarkGreen);
    SetBold(Label1(0), true);
    SetForeColour(lblStudentOrSubject, kRed);
    SetBold(lblStudentOrSubject, true);

    Grid1->SetCols(kGridCols);
    // Just the heading for now; InitGrid sets the number of body rows, which depends on the view
    // and the roster.
    Grid1->SetRows(1);
    Grid1->SetFixedRows(1);
    Grid1->SetHeadingCols(2);  // the student or subject, and "Last" or "High"

    NameBy(Label1(7), List1);
    NameBy(Label1(1), txtStudent);
    NameBy(lbl(3), cmbSubject);
    for (const auto& [level, option] : optLevel) option->setAccessibleName(QStringLiteral("Level ") + option->text());
    Grid1->setAccessibleName(QStringLiteral("Scores"));
    Grid1->setAccessibleDescription(QStringLiteral("Last and high score of each level"));

    SetDefaultButton(cmdClose);
    SetCancelButton(cmdClose);

    connect(List1, &ListBox::Click, this, &frmProfiles::List1_Click);
    connect(List1, &ListBox::KeyDown, this, &frmProfiles::List1_KeyDown);
    connect(txtStudent, &TextBox::Change, this, &frmProfiles::txtStudent_Change);
    connect(cmdAddStudent, &QPushButton::clicked, this, &frmProfiles::cmdAddStudent_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmProfiles::cmdDelete_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmProfiles::cmdHelp_Click);
    SetHelpButton(cmdHelp);
    connect(cmdClose, &QPushButton::clicked, this, &frmProfiles::cmdClose_Click);
    connect(cmbSubject, &DropDown::Click, this, &frmProfiles::cmbSubject_Click);
    connect(&optLevel, &OptionGroup::Click, this, &frmProfiles::optLevel_Click);
    // An option's click is its becoming selected, by the user or by code.
    connect(optByStudent, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optByStudent_Click();
    });
    connect(optBySubject, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optBySubject_Click();
    });
    connect(cmdResetTotals_Student, &QPushButton::clicked, this, &frmProfiles::cmdResetTotals_Student_Click);
    connect(cmdResetTotals_All, &QPushButton::clicked, this, &frmProfiles::cmdResetTotals_All_Click);
}

frmProfiles::~frmProfiles() {
    // The controls outlive this part of the window; nothing they emit while they go may
    // reach the handlers.
    const auto children = findChildren<QObject*>();
    // findChildren searches the whole tree, so the options inside Frame1 are covered too. The
    // lambdas connected above have this window as their context and are cut off in the same way.
    for (QObject* child : children) QObject::disconnect(child, nullptr, this, nullptr);
}

// --- the roster -------------------------------------------------------------------------------

void frmProfiles::Form_Load() {
    // The hourglass while reading and filling; a box that waits for the user has the
    // normal pointer.
    std::optional<BusyPointer> busy(std::in_place);
    CentreOnScreen(this);

    // The load comes before any filling, since the lists, the current subject and the chosen view
    // are all taken from the globals afterwards.
    const LoadResult loaded = LoadStudents();
    busy.reset();
    ShowLoadProblems(loaded);
    busy.emplace();

    // Held until the list has its selection. Without it, the first item selected could start a
    // refresh while the roster and subject list are half filled.
    mbFilling = true;
    if (gbShowByStudent) {
        // Checking the option raises its handler, which sets the caption and gbShowByStudent; the
        // refresh in it is held back by mbFilling.
        optByStudent->setChecked(true);
    } else {
        optBySubject->setChecked(true);
    }

    // Added in the order of gSubjects, because cmbSubject_Click uses the row chosen here as the
    // index into it.
    for (const Subject& subject : gSubjects) cmbSubject->AddItem(OneLine(subject.Name));

    // Taken before the welcome question below, so a first student named there is not in the set
    // and naming them needs no password.
    mNamedAtOpening.clear();
    for (const Student& student : gStudents)
        if (!student.Name.empty()) mNamedAtOpening.insert(student.Id);

    for (size_t i = 0; i < gStudents.size(); ++i) {
        List1->AddItem(OneLine(Trimmed(gStudents[i].Name)));
        // Should several students be marked current, the last one marked stays selected.
        if (gStudents[i].IsCurrent) List1->SetListIndex(static_cast<int>(i));
    }
    // No student marked current: the first one is, so that there is always a selection.
    if (List1->ListIndex() < 0) List1->SetListIndex(0);
    // Cleared before the welcome question, because txtStudent_Change ignores the entered name
    // while the flag is set.
    mbFilling = false;

    // The last student cannot be deleted: the rest of the window relies on a selected row.
    // cmdAddStudent_Click enables the button again.
    if (List1->ListCount() == 1) {
        cmdDelete->setEnabled(false);
        // A class file that is there but cannot be read, or a data folder that cannot be
        // written, is no first start.
        if (List1->Text().isEmpty() && loaded.outcome != LoadOutcome::Unreadable &&
            gsDataFolderProblem.empty()) {
            busy.reset();
            const QString name = InputBox(this, kWelcomePrompt, kWelcomeTitle);
            busy.emplace();
            // An empty answer leaves the student unnamed, and the window opens all the same.
            txtStudent->SetText(name);  // renames the student through txtStudent_Change
        }
    }

    cmbSubject->SetListIndex(gnCurrentSubject);
    // Called directly, so that the name, level and grid are filled even if choosing the subject
    // raised no event.
    List1_Click();
}

// Shows the selected student afresh from the store. The other handlers call it after a change, so
// it doubles as the window's refresh.
void frmProfiles::List1_Click() {
    if (mbFilling) return;
    const int i = List1->ListIndex();
    if (i < 0) return;
    // Filling the name and level would otherwise run their handlers, and optLevel_Click would call
    // back into this method. RefreshScores clears the flag, so a return added between here and its
    // end would leave the handlers dead.
    mbFilling = true;
    txtStudent->SetText(OneLine(Trimmed(gStudents[static_cast<size_t>(i)].Name)));
    optLevel.SetValue(SelectedLevel(i));
    RefreshScores();
}

void frmProfiles::List1_KeyDown(int keyCode, int /*shift*/) {
    // The key obeys the button's enabled state, which keeps the last student from being deleted
    // this way. The password and the question come in cmdDelete_Click.
    if (keyCode == kKeyDelete && cmdDelete->isEnabled()) cmdDelete_Click();
}

// Runs at each change of the text, so the store and the list follow the typing. The grid is left
// alone until the next refresh.
void frmProfiles::txtStudent_Change() {
    if (mbFilling) return;
    const int i = List1->ListIndex();
    if (i < 0) return;
    // The store gets the trimmed name while the box keeps the spaces as typed. With "Ana" stored,
    // a space typed after it still gives "Ana", and no password is asked for.
    const std::string name = Trimmed(txtStudent->Text().toStdString());
    Student& student = gStudents[static_cast<size_t>(i)];
    if (name != student.Name && !mRenameUnlocked && mNamedAtOpening.contains(student.Id)) {
        // A child at the keyboard must not rename classmates; with no password this asks nothing.
        if (!TeacherUnlocked(this)) {
            // Puts the old name back under the flag; otherwise this handler would run again for
            // its own correction.
            mbFilling = true;
            txtStudent->SetText(OneLine(student.Name));
            mbFilling = false;
            return;
        }
        // Remembered for this opening of the window, so the password is not asked for again at the
        // next letter.
        mRenameUnlocked = true;
    }
    // Reached by a permitted rename, by naming a student who had no name at opening, and by a text
    // that trims to the stored name.
    student.Name = name;
    List1->SetItemText(i, OneLine(name));
}

void frmProfiles::cmdAddStudent_Click() {
    // With one more student there are at least two, so deleting is possible again.
    cmdDelete->setEnabled(true);

    // The previous student is still selected here. Emptying the box without the flag would be
    // taken as renaming that student to nothing.
    mbFilling = true;
    txtStudent->SetText(QString());
    mbFilling = false;

    const int i = AddStudent();
    List1->AddItem(QString());
    // The index from AddStudent is used as the list row, which holds as long as both add at the
    // end.
    List1->SetListIndex(i);
    txtStudent->setFocus();
}

void frmProfiles::cmdDelete_Click() {
    // The password comes first, then the selection check, then the question; nothing has changed
    // if any of them stops the deletion.
    if (!TeacherUnlocked(this)) return;
    const int i = List1->ListIndex();
    if (i < 0) return;
    if (MsgBoxOkCancel(this, Qs(DeleteStudentPrompt(gStudents.at(static_cast<size_t>(i)).Name)),
                       QStringLiteral("Confirm Delete Student")) != MsgAnswer::Ok) {
        return;
    }
    List1->RemoveItem(i);
    // Copied before DeleteStudent, after which index i no longer means this student.
    // Form_QueryUnload passes the copies on.
    mDeleted.push_back(gStudents[static_cast<size_t>(i)]);
    DeleteStudent(i);
    if (List1->ListCount() == 1) cmdDelete->setEnabled(false);
    // Row 0 exists, because deleting is disabled once a single student is left.
    List1->SetListIndex(0);
}

void frmProfiles::cmdHelp_Click() {
    frmHelp_Profiles help(this);
    help.ShowModal();
}

void frmProfiles::cmdClose_Click() {
    Unload();
}

void frmProfiles::Form_QueryUnload() {
    const int current = List1->ListIndex();
    if (current < 0) return;  // never loaded: nothing to record

    SaveResult saved;
    {
        // The block ends the hourglass before a message about the save can wait for the user.
        BusyPointer busy;
        gnCurrentStudent = current;
        // All marks are cleared before one is set, so the file holds exactly one current student
        // for Form_Load to find.
        for (Student& student : gStudents) student.IsCurrent = false;
        Student& chosen = gStudents[static_cast<size_t>(gnCurrentStudent)];
        chosen.IsCurrent = true;
        // The name and level are copied to globals beside the index, so all three describe the
        // same student.
        gsCurrentStudent = Trimmed(chosen.Name);
        gnCurrentLevel = chosen.Level;
        saved = SaveStudents();
    }
    ReportSaveFailure(saved);
    CarryExtraTime(this, mDeleted);
}

// Tells the user what went wrong in loading. A refused file has been replaced by a new list,
// whereas an unreadable one is left in place; save errors and notes are shown whatever the
// outcome.
void frmProfiles::ShowLoadProblems(const LoadResult& result) {
    if (result.outcome == LoadOutcome::Refused) {
        QString kept = result.keptAs.empty()
                           ? QStringLiteral("The damaged file was left where it is.")
                           : QStringLiteral("The damaged file was kept as:\n%1").arg(Qs(result.keptAs));
        // The advice is looked up by bare file name within the data folder, and adds a paragraph
        // only when there is some.
        const std::string backup =
            BackupAdvice(gsDataPath, std::filesystem::path(gsStudentsFile).filename().string());
        if (!backup.empty()) kept += QStringLiteral("\n\n") + Qs(backup);
        // One arg call fills the three places in a single pass, so a "%1" inside a path or reason
        // is not mistaken for a place.
        MsgBoxStop(this,
                   QStringLiteral("The students file could not be read:\n%1\n\n%2\n\n%3\n\n"
                                  "A new list with one student was started.")
                       .arg(Qs(gsStudentsFile), Qs(result.reason), kept),
                   QStringLiteral("Students"));
    }
    if (result.outcome == LoadOutcome::Unreadable) {
        MsgBoxStop(this,
                   QStringLiteral("The students file could not be read:\n%1\n\n%2\n\n"
                                  "It was left as it is, and nothing is saved over it until it can be read. "
                                  "Until then tests can be taken with one unnamed student, "
                                  "but no score is saved.")
                       .arg(Qs(gsStudentsFile), Qs(result.reason)),
                   QStringLiteral("Students"));
    }
    // A failed save during loading is wrapped as a SaveResult, so that it gets the same wording as
    // one on closing.
    if (!result.saveError.empty()) ReportSaveFailure(SaveResult{false, result.saveError});
    ShowNotes(this, result.notes, QStringLiteral("Students"));
}

void frmProfiles::ReportSaveFailure(const SaveResult& result) {
    ShowNotes(this, result.notes, QStringLiteral("Students"));
    // The notes above are shown even after a good save. The error box is left out when there was
    // no failure or the user was already told at the start.
    if (result || result.toldAtStart) return;
    MsgBoxStop(this,
               QStringLiteral("The students file could not be saved:\n%1\n\n%2\n\n"
                              "The students and their scores are kept until the program ends.")
                   .arg(Qs(gsStudentsFile), Qs(result.error)),
               QStringLiteral("Students"));
}

// --- the scores -------------------------------------------------------------------------------

void frmProfiles::InitGrid() {
    // Lays out headings, names, widths and colours for the chosen view, and leaves the scores to
    // RefreshScores. Drawing is off meanwhile, so the many cell changes do not show one by one.
    Grid1->SetRedraw(false);

    const bool byStudent = optByStudent->isChecked();
    // By student there is an item for each subject index from 0 to gnSubjectCount, hence the + 1;
    // by subject, one for each student.
    const int items = byStudent ? gnSubjectCount + 1 : static_cast<int>(gStudents.size());
    // Each item takes two rows, "Last" above "High". With 10 items the body is rows 1 to 20 and
    // the grid has 21 rows with the heading.
    const int lastRow = 2 * items;
    Grid1->SetRows(lastRow + 1);
    Grid1->SetMergeCol(0, true);
    Grid1->SetColWidthTw(0, kNameColWidth);
    Grid1->SetColWidthTw(1, kLastHighColWidth);
    for (int col = 2; col < kGridCols; ++col) Grid1->SetColWidthTw(col, kScoreColWidth);

    for (int row = 1; row <= lastRow; ++row) {
        Grid1->SetCellFontBoldAt(row, 0, true);
        Grid1->SetCellFontBoldAt(row, 1, true);
    }

    for (int row = 0; row <= lastRow; ++row) {
        // Rows 1 and 2 give item 0, rows 3 and 4 give item 1. The heading row does not use the
        // value.
        const int item = (row - 1) / 2;
        for (int col = 0; col < kGridCols; ++col) {
            Grid1->SetCellAlignmentAt(row, col, kAlignCentre);
            if (row == 0) {
                Grid1->SetCellFontBoldAt(row, col, true);
                if (col == 0) {
                    Grid1->SetTextMatrix(row, col,
                                         byStudent ? QStringLiteral("Subject") : QStringLiteral("Student"));
                } else if (col >= 2) {
                    Grid1->SetTextMatrix(row, col, Qs(LevelCaption(col - 2)));
                }
            } else if (col == 0) {
                const std::string& name = byStudent ? gSubjects[static_cast<size_t>(item)].Name
                                                    : gStudents[static_cast<size_t>(item)].Name;
                // Written in both rows of the pair, as column 0 is the one set to merge.
                Grid1->SetTextMatrix(row, col, OneLine(name));
                Grid1->SetCellAlignmentAt(row, col, kAlignLeft);
            } else if (row % 2 == 0) {
                // Even rows hold the high scores, so the whole row is red apart from the name,
                // including the word "High".
                Grid1->SetCellForeColourAt(row, col, kRed);
                if (col == 1) Grid1->SetTextMatrix(row, col, QStringLiteral("High"));
            } else if (col == 1) {
                Grid1->SetTextMatrix(row, col, QStringLiteral("Last"));
            }
        }
    }

    Grid1->SetRedraw(true);
}

// Rebuilds the grid for the selected student and the current subject. It needs a valid list
// selection, which List1_Click checks beforehand.
void frmProfiles::RefreshScores() {
    const int i = List1->ListIndex();
    InitGrid();
    Grid1->SetRedraw(false);

    const bool byStudent = optByStudent->isChecked();
    // The caption is set here just for the student view; by subject, cmbSubject_Click and
    // optBySubject_Click set it.
    if (byStudent) lblStudentOrSubject->setText(txtStudent->Text());
    // The item to mark is the current subject in the student view and the selected student in the
    // subject view.
    const int highlighted = byStudent ? gnCurrentSubject : i;
    const int items = byStudent ? gnSubjectCount + 1 : static_cast<int>(gStudents.size());
    const int boldCol = SelectedLevel(i) + 2;

    for (int row = 1; row <= 2 * items; ++row) {
        // With item 2 highlighted, rows 5 and 6 turn yellow, as (5 - 1) / 2 and (6 - 1) / 2 are
        // both 2. The others are set to white to remove an earlier highlight.
        const uint32_t back = (row - 1) / 2 == highlighted ? kYellow : kWhite;
        for (int col = 0; col < kGridCols; ++col) {
            Grid1->SetCellBackColourAt(row, col, back);
            // Set for the other score columns as well, to take the bold off the level chosen
            // before. Columns 0 and 1 keep the bold from InitGrid.
            if (col >= 2) Grid1->SetCellFontBoldAt(row, col, col == boldCol);
        }
    }

    for (int item = 0; item < items; ++item) {
        // By student, one student's results run over the subjects; by subject, the current
        // subject's result is taken from each student.
        const StudentResult& result =
            byStudent ? gStudents[static_cast<size_t>(i)].Results[static_cast<size_t>(item)]
                      : gStudents[static_cast<size_t>(item)].Results[static_cast<size_t>(gnCurrentSubject)];
        for (int level = 0; level < kLevelCount; ++level) {
            // Item 2 at level 3 has its last score in row 5 and its high score in row 6, both in
            // column 5.
            Grid1->SetTextMatrix(2 * item + 1, level + 2,
                                 QString::number(result.LastScore[static_cast<size_t>(level)]));
            Grid1->SetTextMatrix(2 * item + 2, level + 2,
                                 QString::number(result.HighScore[static_cast<size_t>(level)]));
        }
    }

    Grid1->SetRedraw(true);
    // The current row is the "Last" row of the highlighted item, and SetTopRow reads it, so it
    // must be set first.
    Grid1->SetRow(2 * highlighted + 1);
    SetTopRow();
    // Must come before the flag is cleared: it may move the level option, and that move must not
    // be stored as the student's choice.
    DisableLevelButtons();
    mbFilling = false;
}

void frmProfiles::SetTopRow() {
    const int row = Grid1->Row();
    // From top row 1, row 17 stays put with its "High" row 18 still in view, while row 19 scrolls
    // because 19 - 17 is more than 1. A row above the top one scrolls too.
    if (row - kRowsBelowTop > Grid1->TopRow() || row < Grid1->TopRow()) Grid1->SetTopRow(row);
}

// Enables the levels the current subject offers. If the checked one is not among them, the highest
// available is checked instead; the student's stored Level is untouched.
void frmProfiles::DisableLevelButtons() {
    int lastAvailable = 0;  // level K when none is available
    bool mustMove = false;
    for (int level = 0; level < kLevelCount; ++level) {
        const bool available = LevelAvailable(gnCurrentSubject, level);
        optLevel(level)->setEnabled(available);
        if (available) {
            lastAvailable = level;
        } else if (optLevel(level)->isChecked()) {
            mustMove = true;
        }
    }
    // Done after the loop, when the highest available level is known.
    if (mustMove) optLevel.SetValue(lastAvailable);
}

void frmProfiles::cmbSubject_Click() {
    if (mbFilling) return;
    gnCurrentSubject = cmbSubject->ListIndex();
    // The name is kept in step with the index, as both globals describe the current subject.
    gsCurrentSubject = gSubjects[static_cast<size_t>(gnCurrentSubject)].Name;
    List1_Click();
    // RefreshScores leaves the caption alone in the subject view, so the new subject's name is put
    // there here.
    if (!optByStudent->isChecked()) lblStudentOrSubject->setText(cmbSubject->Text());
}

void frmProfiles::optByStudent_Click() {
    lblStudentOrSubject->setText(txtStudent->Text());
    gbShowByStudent = true;
    // Form_Load also gets here while filling, and does its own refresh once the lists are ready.
    if (!mbFilling) List1_Click();
}

void frmProfiles::optBySubject_Click() {
    lblStudentOrSubject->setText(cmbSubject->Text());
    gbShowByStudent = false;
    if (!mbFilling) List1_Click();
}

void frmProfiles::optLevel_Click(int Index) {
    if (mbFilling) return;
    const int i = List1->ListIndex();
    if (i < 0) return;
    // Stored first, because List1_Click reads the level back from the student to set the option
    // and the bold column.
    gStudents[static_cast<size_t>(i)].Level = static_cast<int16_t>(Index);
    List1_Click();
}

void frmProfiles::cmdResetTotals_Student_Click() {
    if (!TeacherUnlocked(this)) return;
    const int i = List1->ListIndex();
    if (i < 0) return;
    if (MsgBoxOkCancel(this, Qs(ResetStudentPrompt(gStudents.at(static_cast<size_t>(i)).Name)),
                       QStringLiteral("Confirm Reset Student's Totals")) != MsgAnswer::Ok) {
        return;
    }
    ResetStudentTotals(i);
    // The reset changes the store alone; this brings the new totals into the grid.
    List1_Click();
}

void frmProfiles::cmdResetTotals_All_Click() {
    if (!TeacherUnlocked(this)) return;
    // The list has one row per student, so its count is the number named in the question.
    if (MsgBoxOkCancel(this, Qs(ResetAllPrompt(List1->ListCount())),
                       QStringLiteral("Confirm Reset ALL Student Totals")) != MsgAnswer::Ok) {
        return;
    }
    ResetAllTotals();
    List1_Click();
}

}  // namespace lernova
