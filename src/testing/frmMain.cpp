/*
 * Builds the main window's controls and takes the program from finding its data folder to the
 * first choice of a test. The constructor creates only what is needed before a test;
 * EnsureTestSurface adds the questions, countdown and last answer later, so their pointers are
 * null until it has run. Form_Load settles the data folder and the file paths, then the first
 * Form_Activate shows the loading panel, loads the tests, fills the subject list and opens the
 * students window. That order matters: loading needs the paths, and the list needs the loaded
 * tests. Store failures are told in a message box and the program goes on.
 */
#include "testing/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>

#include "store/backups.h"
#include "store/data_folder.h"
#include "store/store.h"
#include "toolkit/busy.h"
#include "toolkit/lock_wait.h"
#include "toolkit/dialogs.h"
#include "toolkit/icons.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {

// Positions and sizes in this window are in twips, not pixels.
constexpr int kClientWidth = 10500;
constexpr int kClientHeight = 6495;
constexpr int kFrameWidth = 8820;  // the start, question and last-answer frames
// The side buttons start 90 past the right edge of those frames (90 + 8820 = 8910); at 1410 wide
// they end at 10410, 90 short of the window's edge.
constexpr int kButtonLeft = 9000;
// The score summary: captions, and the values beside them.
constexpr int kTotalsWidth = 5520;
constexpr int kCaptionWidth = 1080;
// Counted from the caption's left edge, so a gap of 30 remains between a caption 1080 wide and its
// value.
constexpr int kValueOffset = 1110;

// The 24 orders of the four choices, in lexicographic order.
constexpr int kSequence[24][4] = {
    {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1},
    {1, 0, 2, 3}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0},
    {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 1, 0, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
    {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 1, 2, 0}, {3, 2, 0, 1}, {3, 2, 1, 0},
};

QLabel* Caption(QWidget* parent, const QString& text, int left, int top, int width, int height,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    QLabel* label = MakeLabel(parent, text, left, top, width, height);
    label->setAlignment(alignment);
    return label;
}

}  // namespace

// UseDataFolder and UseConfigFile take effect only if called between construction and Form_Load,
// which reads what they set. The application object must exist already, as the body uses it.
frmMain::frmMain(const QString& programFolder, const QString& userDataFolder, QWidget* parent)
    : Form(parent), programFolder_(programFolder), userDataFolder_(userDataFolder) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Lernova"));
    if (programFolder_.isEmpty()) programFolder_ = QCoreApplication::applicationDirPath();
    // The controls come before the event filter, so that no event reaches it while cmbSubject and
    // cmdStartTest are still null.
    CreateControls();
    // Every key of this window: KeyHeldBack, and Enter on the choices starts the test.
    QCoreApplication::instance()->installEventFilter(this);
}

frmMain::~frmMain() {
    WaitForIconsReadAhead();  // it uses Qt's icon loader, which goes with the application
}

// Makes the loading panel, the buttons, the subject and level choice and the score summary. It
// runs once, from the constructor, and opens no file of the data folder, whose place is not yet
// known.
void frmMain::CreateControls() {
    // The two full-window frames below start at -90 and are 6585 high, so their lower edge falls
    // on the client height: 6585 - 90 = 6495.
    SetClientSizeTw(this, kClientWidth, kClientHeight);

    // The loading panel.
    fraSplash = MakeFrame(this, {}, 0, -90, kClientWidth, 6585);
    Label2.Add(0, Caption(fraSplash, QStringLiteral("Loading Program,"), 0, 2400, kClientWidth, 600,
                          Qt::AlignCenter));
    Label2.Add(1, Caption(fraSplash, QStringLiteral("Please Wait ..."), 0, 3000, kClientWidth, 600,
                          Qt::AlignCenter));
    for (const auto& [index, label] : Label2) SetFontSize(label, 20);

    // The test surface.
    Frame1 = MakeFrame(this, {}, 0, -90, kClientWidth, 6585);
    // Stays hidden behind the loading panel until DisplayMainForm swaps the two.
    Frame1->hide();

    // The first four buttons are 615 apart, which leaves 120 between them; Exit is set off by a
    // wider gap of 450 (4440 - 3990).
    cmdSelectStudent = MakeButton(Frame1, QStringLiteral("Students"), kButtonLeft, 1650, 1410, 495);
    cmdTest = MakeButton(Frame1, QStringLiteral("Tests"), kButtonLeft, 2265, 1410, 495);
    cmdHelp = MakeButton(Frame1, QStringLiteral("Help"), kButtonLeft, 2880, 1410, 495);
    cmdTeacher = MakeButton(Frame1, QStringLiteral("Teacher"), kButtonLeft, 3495, 1410, 495);
    cmdExit = MakeButton(Frame1, QStringLiteral("E&xit"), kButtonLeft, 4440, 1410, 495);

    // Subject and level choice.
    fraStartTest = MakeFrame(Frame1, {}, 90, 1560, kFrameWidth, 3450);
    fraStartTest->hide();
    // The indexes of lbl are shared with EnsureTestSurface, which adds 0, 1, 3 and 4. The others
    // up to 11 are taken here, so a new caption needs a number above 11.
    lbl.Add(10, Caption(fraStartTest, QStringLiteral("Subject:"), 180, 300, 840, 330));
    cmbSubject = MakeDropDown(fraStartTest, 1020, 285, 3300, 360);
    lbl.Add(2, Caption(fraStartTest, QStringLiteral("Level:"), 180, 960, 840, 330));
    // The level is also the option's index, which optLevel_Click receives. With steps of 600,
    // level 12 starts at 1020 + 7200 = 8220 and ends at 8805, just inside the frame's 8820; a
    // further level would not fit in the row.
    for (int level = 0; level < kLevelCount; ++level)
        optLevel.Add(level,
                     MakeOption(fraStartTest, Qs(LevelCaption(level)), 1020 + level * 600, 945, 585, 360));
    NameBy(lbl(10), cmbSubject);
    // The visible text is only "K" or a number, which says little when a screen reader speaks it
    // alone.
    for (const auto& [level, option] : optLevel) option->setAccessibleName(QStringLiteral("Level ") + option->text());
    cmdStartTest = MakeButton(fraStartTest, QStringLiteral("Start Test"), 1020, 1650, 2400, 660);
    SetFontSize(cmdStartTest, 14);
    SetBold(cmdStartTest, true);
    // Starts 120 to the right of the Start Test button (1020 + 2400 = 3420). EnableStartTest
    // writes its text and shows it when the chosen level has nothing to ask.
    lblStartTestHint = Caption(fraStartTest, {}, 3540, 1650, kFrameWidth - 3660, 660);
    SetForeColour(lblStartTestHint, kRed);
    lblStartTestHint->hide();
    lblTestCompleted = Caption(fraStartTest, {}, 240, 2610, kFrameWidth - 480, 450);
    SetFontSize(lblTestCompleted, 12);
    SetBold(lblTestCompleted, true);
    lblTestCompleted->hide();

    // Score panel: the summary on the left, the running test on the right.
    fraScore = MakeFrame(Frame1, {}, 90, 120, 10320, 1395);
    fraScore_Totals = MakeFrame(fraScore, {}, 0, 0, kTotalsWidth, 1395);
    // The student and the subject each have a row of their own, wide enough for a 30-character
    // name; the four numbers share the two rows below.
    const auto totalsTop = [](int row) { return 120 + row * 300; };
    // Adds the caption to lbl and returns the value label, which reads "-" until a student is
    // shown. The value runs from 1230 to 5400, leaving a margin of 120 in the totals frame.
    const auto nameRow = [&](int labelIndex, const QString& caption, int row) {
        lbl.Add(labelIndex, Caption(fraScore_Totals, caption, 120, totalsTop(row), kCaptionWidth, 300));
        OneLineLabel* value = MakeOneLineLabel(fraScore_Totals, QStringLiteral("-"), 120 + kValueOffset,
                                               totalsTop(row), kTotalsWidth - 240 - kValueOffset, 300);
        SetBold(value, true);
        return value;
    };
    // The left column is wide enough for a time with extra time, "45 secs (30 + 50%)"; the right
    // one holds a level or a score.
    const auto numberRow = [&](int labelIndex, const QString& caption, int column, int row) {
        // Left values run from 1230 to 3510, ending 30 before the second column at 3540. Right
        // values run from 4650 to 5460, within the frame's 5520, so widening either one needs the
        // other moved.
        const int left = column == 0 ? 120 : 3540;
        lbl.Add(labelIndex, Caption(fraScore_Totals, caption, left, totalsTop(row), kCaptionWidth, 300));
        QLabel* value = Caption(fraScore_Totals, QStringLiteral("-"), left + kValueOffset, totalsTop(row),
                                column == 0 ? 2280 : 810, 300);
        SetBold(value, true);
        return value;
    };
    lblStudent = nameRow(5, QStringLiteral("Student:"), 0);
    lblSubject = nameRow(6, QStringLiteral("Subject:"), 1);
    lblDuration = numberRow(11, QStringLiteral("Seconds:"), 0, 2);
    lblLevel = numberRow(7, QStringLiteral("Level:"), 1, 2);
    lblHighScore = numberRow(8, QStringLiteral("High Score:"), 0, 3);
    lblLastScore = numberRow(9, QStringLiteral("Last Score:"), 1, 3);

    connect(cmdSelectStudent, &QPushButton::clicked, this, &frmMain::cmdSelectStudent_Click);
    connect(cmdTest, &QPushButton::clicked, this, &frmMain::cmdTest_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmMain::cmdHelp_Click);
    connect(cmdTeacher, &QPushButton::clicked, this, &frmMain::cmdTeacher_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
    connect(cmbSubject, &DropDown::Click, this, &frmMain::cmbSubject_Click);
    connect(&optLevel, &OptionGroup::Click, this, &frmMain::optLevel_Click);
    connect(cmdStartTest, &QPushButton::clicked, this, &frmMain::cmdStartTest_Click);
    SetHelpButton(cmdHelp);
    // The desktop's Quit key is Exit, which is hidden while a test runs.
    auto* quit = new QShortcut(QKeySequence::Quit, this);
    // isVisible() is also false while a parent is hidden, so the key does nothing when Frame1 is
    // hidden behind another window's work, as well as after ButtonsInvisible.
    connect(quit, &QShortcut::activated, this, [this] {
        if (cmdExit->isVisible()) cmdExit_Click();
    });
}

// The running score, the questions and the last answer are first needed when a test starts;
// building them (and loading their large fonts) before then only delays the students window.
void frmMain::EnsureTestSurface() {
    // fraQuestion_Math doubles as the sign that the surface is built, and cmdSelectStudent_Click
    // tests it too. A second call returns here instead of adding the same controls and connections
    // again.
    if (fraQuestion_Math != nullptr) return;
    // Begins 120 past the totals frame and fills the rest of fraScore: 5640 + 4680 = 10320.
    fraScore_Test = MakeFrame(fraScore, {}, 5640, 0, 4680, 1395);
    fraScore_Test->hide();
    cmdStop = MakeButton(fraScore_Test, QStringLiteral("Stop Test"), 120, 360, 1200, 660);
    cmdStop->setFocusPolicy(Qt::NoFocus);  // for the mouse: no key may end a test
    // Makes a heading with its value below, both in one colour, and returns the value; the heading
    // goes into lbl. Column 3 starts at 1440 + 2430 = 3870 and ends at 4650, so four columns are
    // all that the frame's 4680 can hold.
    const auto counter = [this](int labelIndex, const QString& caption, int column, uint32_t colour) {
        const int left = 1440 + column * 810;
        QLabel* heading = Caption(fraScore_Test, caption, left, 180, 780, 330, Qt::AlignCenter);
        QLabel* value = Caption(fraScore_Test, QStringLiteral("0"), left, 540, 780, 600, Qt::AlignCenter);
        lbl.Add(labelIndex, heading);
        SetFontSize(value, 18);
        SetBold(value, true);
        for (QLabel* label : {heading, value}) SetForeColour(label, colour);
        return value;
    };
    lblTimeLeft = counter(4, QStringLiteral("Time"), 0, kDarkGreen);
    lblScoreRight = counter(0, QStringLiteral("Right"), 1, kBlue);
    lblScoreWrong = counter(1, QStringLiteral("Wrong"), 2, kRed);
    lblScoreTotal = counter(3, QStringLiteral("Score"), 3, kWhite);
    // The score is written in white and needs a dark ground; lbl(3) is the heading that the last
    // counter call has just added.
    for (QLabel* label : {lbl(3), lblScoreTotal}) SetBackColour(label, kBlack);

    // Arithmetic question: three boxes in one row, on black.
    fraQuestion_Math = MakeFrame(Frame1, {}, 90, 1560, kFrameWidth, 3450);
    // Both question frames and fraStartTest cover the same rectangle, so only one of the three
    // should be shown at a time.
    fraQuestion_Math->hide();
    SetBackColour(fraQuestion_Math, kBlack);
    SetForeColour(fraQuestion_Math, kWhite);
    lblInstruction.Add(0, Caption(fraQuestion_Math, QStringLiteral("Type your answer, and press [Enter]:"),
                                  240, 240, kFrameWidth - 480, 420));
    SetFontSize(lblInstruction(0), 12);
    // Boxes and signs follow each other with 60 between them, from 480 to 5880 + 2280 = 8160. A
    // change to one width shifts all that stand to its right.
    const int boxTop = 1260;
    const int boxHeight = 1020;
    txtNum1 = MakeTextBox(fraQuestion_Math, 480, boxTop, 1800, boxHeight);
    lblOp = Caption(fraQuestion_Math, QStringLiteral("+"), 2340, boxTop, 780, boxHeight, Qt::AlignCenter);
    txtNum2 = MakeTextBox(fraQuestion_Math, 3180, boxTop, 1800, boxHeight);
    lblEqual = Caption(fraQuestion_Math, QStringLiteral("="), 5040, boxTop, 780, boxHeight, Qt::AlignCenter);
    txtAnswer = MakeTextBox(fraQuestion_Math, 5880, boxTop, 2280, boxHeight);
    // The list type is spelled out because the text boxes and labels have different pointer types,
    // from which a bare braced list cannot deduce a common one.
    for (QWidget* widget : std::initializer_list<QWidget*>{txtNum1, lblOp, txtNum2, lblEqual, txtAnswer}) {
        SetFontSize(widget, 36);
        SetBold(widget, true);
    }
    // The blank box moves between the three, so each is named by its place in the equation.
    txtNum1->setAccessibleName(QStringLiteral("First number"));
    txtNum2->setAccessibleName(QStringLiteral("Second number"));
    txtAnswer->setAccessibleName(QStringLiteral("Result"));

    // Multiple-choice question: the question on the left, the four choices on the right.
    fraQuestion_Multi = MakeFrame(Frame1, {}, 90, 1560, kFrameWidth, 3450);
    fraQuestion_Multi->hide();
    SetBackColour(fraQuestion_Multi, kBlack);
    SetForeColour(fraQuestion_Multi, kWhite);
    lblInstruction_Multi = Caption(fraQuestion_Multi, {}, 240, 240, kFrameWidth - 480, 420);
    SetFontSize(lblInstruction_Multi, 12);
    lblQuestion_Multi = Caption(fraQuestion_Multi, {}, 240, 840, 3960, 2400, Qt::AlignLeft | Qt::AlignTop);
    // Questions can be longer than one line; the text starts at the top and wraps downwards within
    // its 2400.
    lblQuestion_Multi->setWordWrap(true);
    SetForeColour(lblQuestion_Multi, kLightOrange);
    SetFontSize(lblQuestion_Multi, 16);
    SetBold(lblQuestion_Multi, true);
    // Every answer the editor takes (50 characters) is read whole: it wraps, or gets smaller.
    for (int j = 0; j < 4; ++j) {
        // j is the index optAnswer_Click receives. The last choice starts at 840 + 3 * 630 = 2730
        // and ends at 3330, inside the frame's 3450.
        QRadioButton* option = MakeWholeTextOption(fraQuestion_Multi, 4440, 840 + j * 630, 4260, 600);
        SetFontSize(option, 14);
        SetForeColour(option, kWhite);
        optAnswer.Add(j, option);
    }

    // The question just answered.
    fraLastAnswer = MakeFrame(Frame1, {}, 90, 5150, kFrameWidth, 1140);
    fraLastAnswer->hide();
    lblLastAnswer = Caption(fraLastAnswer, QStringLiteral("Your last answer was "), 240, 120, 2520, 330);
    lblRightWrong = Caption(fraLastAnswer, {}, 2760, 120, 1500, 330);
    SetBold(lblRightWrong, true);
    // The five cells of the equation: the signs stand at 1 and 3, and the numbers' places 0, 2 and
    // 4 start empty.
    const QString mathTexts[5] = {{}, QStringLiteral("+"), {}, QStringLiteral("="), {}};
    for (int i = 0; i < 5; ++i) {
        QLabel* label = Caption(fraLastAnswer, mathTexts[i], 240 + i * 900, 480, 900, 480, Qt::AlignCenter);
        SetFontSize(label, 16);
        SetBold(label, true);
        // These labels and the multiple-choice ones below start at the same spot in fraLastAnswer,
        // so each is hidden by itself and showing the frame alone reveals neither set.
        label->hide();
        lblLastQuestion_Math.Add(i, label);
    }
    lblLastQuestion_Multi.Add(0, Caption(fraLastAnswer, {}, 240, 480, 3720, 480));
    lblLastQuestion_Multi.Add(1, MakeWholeTextLabel(fraLastAnswer, 4020, 480, kFrameWidth - 4260, 600));
    SetForeColour(lblLastQuestion_Multi(1), kBlue);
    for (const auto& [index, label] : lblLastQuestion_Multi) {
        SetFontSize(label, 12);
        SetBold(label, true);
        label->hide();
    }

    // Left switched off: this method can run while the students window is open, when no countdown
    // may start.
    Timer1 = new Timer(this);
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(false);

    // These connections cannot be made in CreateControls, where the controls they need do not
    // exist yet.
    connect(cmdStop, &QPushButton::clicked, this, &frmMain::cmdStop_Click);
    connect(Timer1, &Timer::Tick, this, &frmMain::Timer1_Timer);
    connect(txtNum1, &TextBox::KeyPress, this, &frmMain::txtNum1_KeyPress);
    connect(txtNum2, &TextBox::KeyPress, this, &frmMain::txtNum2_KeyPress);
    connect(txtAnswer, &TextBox::KeyPress, this, &frmMain::txtAnswer_KeyPress);
    connect(txtNum1, &TextBox::GotFocus, this, &frmMain::txtNum1_GotFocus);
    connect(txtNum2, &TextBox::GotFocus, this, &frmMain::txtNum2_GotFocus);
    connect(txtAnswer, &TextBox::GotFocus, this, &frmMain::txtAnswer_GotFocus);
    connect(&optAnswer, &OptionGroup::Click, this, &frmMain::optAnswer_Click);
    // Beside the question, over the top right of both question frames; for the mouse (Tab
    // stays on the answer during a test), F5 for the keyboard.
    cmdListen = MakeButton(Frame1, QStringLiteral("Listen"), 90 + kFrameWidth - 1500, 1560 + 150, 1320, 480);
    // Qt puts a later child of the same parent on top, so creating the button after both question
    // frames keeps it from being covered by them.
    cmdListen->setFocusPolicy(Qt::NoFocus);
    cmdListen->hide();
    connect(cmdListen, &QPushButton::clicked, this, &frmMain::cmdListen_Click);
    auto* listenKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(listenKey, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the window and outlives a test; checking the button makes F5
        // work only while listening is on offer.
        if (!cmdListen->isHidden()) cmdListen_Click();
    });
}

// --- start-up -------------------------------------------------------------------------------------

void frmMain::Form_Load() {
    // Only settles where the data lives. Loading waits for Form_Activate, when the window can show
    // that it is busy.
    CentreOnScreen(this);
    ShowLockWaits();
    DataFolderPlaces places;
    places.commandLine = dataFolderOption_.toStdString();
    places.besideProgram = QDir(programFolder_).filePath(QStringLiteral("data")).toStdString();
    places.perUser = userDataFolder_.isEmpty() ? PerUserDataFolder() : userDataFolder_.toStdString();
    places.installed = IsInstalledCopy(programFolder_.toStdString(), ThisInstallLayout());
    // isNull, unlike isEmpty above, tells "never set" from "set to an empty text": an empty but
    // non-null name is passed on as given and does not fall back to SystemConfigFile().
    places.configFile = configFile_.isNull() ? SystemConfigFile() : configFile_.toStdString();
    const DataFolderDecision decision = DecideDataFolder(places);
    const DataFolderChoice& choice = decision.choice;
    SetDataPaths(choice.folder);
    // An empty gsDataFolderProblem means that the folder can be used; Form_Activate checks it
    // before it writes there.
    gsDataFolderProblem = choice.problem;
    gbDataFolderProblemLasts = decision.problemLasts;
    if (!decision.note.empty()) MsgBoxStop(this, Qs(decision.note), QStringLiteral("Lernova"));
    // A first start asks for the first name in a box; its icons are looked up meanwhile.
    if (choice.problem.empty() && !QFileInfo::exists(Qs(gsStudentsFile))) StartIconsReadAhead();
    // A problem does not end the start: the paths already point to this folder, and the program
    // goes on with what can be read from it.
    if (!choice.problem.empty()) {
        MsgBoxStop(this,
                   QStringLiteral("The data folder \"%1\" cannot be used for saving.\r\r%2\r\r"
                                  "The students, scores and tests that are there can be seen, and tests can "
                                  "be taken, but nothing is saved until this is put right. No new class is "
                                  "started anywhere else.")
                       .arg(Qs(choice.folder), Qs(choice.problem)),
                   QStringLiteral("Lernova"));
    }
}

void frmMain::Form_Activate() {
    // A window is activated again whenever the user comes back to it, but the start-up must run
    // once. The flag is set before the work because DoEvents and the students window can bring
    // another activation while this call is still under way.
    if (mbActivated) return;
    mbActivated = true;
    BusyPointer busy;
    // The folder is checked first, so nothing is written into one that has a problem.
    if (gsDataFolderProblem.empty() && !WriteBlankPageIfMissing(gsBlankFile)) {
        // Only the help windows need it; they show an empty page and write their text into it.
    }
    MoveTw(Frame1, 0, -90);
    SetHeightTw(Frame1, 6585);
    MoveTw(fraSplash, 0, -90);
    DoEvents();  // paint the loading panel before the store is filled
    DisplayMainForm();
}

void frmMain::DisplayMainForm() {
    fraSplash->hide();
    Frame1->show();
    // Must come before PreStartTest, which selects a subject in the list that InitQuestions fills.
    InitQuestions();
    PreStartTest();
}

void frmMain::InitQuestions() {
    MoveTw(fraScore, 90, 120);
    gsOpSymbol = {"+", "-", "x", "/"};
    // Copies the table into gnSequence, row by row: row 0 becomes 0, 1, 2, 3 and row 23 becomes 3,
    // 2, 1, 0.
    for (int row = 0; row < 24; ++row)
        FillSequence(row, kSequence[row][0], kSequence[row][1], kSequence[row][2], kSequence[row][3]);
    // Whatever the outcome, the start goes on and the subject list is filled from gSubjects
    // afterwards; only a refused or unreadable file is reported.
    const LoadResult loaded = LoadTests();
    if (loaded.outcome == LoadOutcome::Refused || loaded.outcome == LoadOutcome::Unreadable)
        ShowStoreProblem(Qs(gsTestsFile), loaded);
    PopulateSubjectCombo();
}

void frmMain::FillSequence(int32_t row, int32_t a, int32_t b, int32_t c, int32_t d) {
    // A row outside 0 to 23 is ignored, while the four values are stored unchecked.
    if (row < 0 || row > 23) return;
    gnSequence[static_cast<size_t>(row)] = {static_cast<int16_t>(a), static_cast<int16_t>(b),
                                            static_cast<int16_t>(c), static_cast<int16_t>(d)};
}

void frmMain::PreStartTest() {
    // Set before the students window opens, since cmdSelectStudent_Click selects this subject in
    // the list when that window closes.
    gnCurrentSubject = 0;
    MoveTw(fraStartTest, 90, 1560);
    // Returns only once the students window is closed; what follows brings the focus back to the
    // main window.
    cmdSelectStudent_Click();
    fraStartTest->show();
    activateWindow();  // back from the students window: the focus belongs here now
    cmdStartTest->setFocus();
}

// Names the same five buttons as ButtonsInvisible; one added to a single list would stay shown, or
// stay hidden, after a test.
void frmMain::ButtonsVisible() {
    for (QPushButton* button : {cmdSelectStudent, cmdTest, cmdHelp, cmdTeacher, cmdExit}) button->show();
}

// Hiding cmdExit also disables the Quit shortcut, which checks that the button is visible.
void frmMain::ButtonsInvisible() {
    for (QPushButton* button : {cmdSelectStudent, cmdTest, cmdHelp, cmdTeacher, cmdExit}) button->hide();
}

void frmMain::cmdExit_Click() {
    Unload();
}

// --- messages ---------------------------------------------------------------------------------------

void frmMain::ShowStoreProblem(const QString& file, const LoadResult& loaded) {
    // Both values go into a single arg call, so a "%2" inside a file name is not taken for a
    // placeholder.
    QString text = QStringLiteral("The file \"%1\" could not be read: %2").arg(file, Qs(loaded.reason));
    // This wording speaks of the tests, so it fits only the tests file, which InitQuestions
    // passes.
    if (loaded.outcome == LoadOutcome::Unreadable) {
        text += QStringLiteral(
            "\r\rIt was left as it is. The built-in tests are used, and the test editor saves nothing "
            "over the file; start the program again once it can be read.");
    } else if (!loaded.keptAs.empty()) {
        text += QStringLiteral("\r\rIt was kept as \"%1\"; the program goes on without it.")
                    .arg(Qs(loaded.keptAs));
    }
    if (loaded.outcome == LoadOutcome::Refused) {
        // Advice on backups is given only for a refused file; an unreadable one is still in place
        // and may be readable at the next start. An empty advice adds nothing.
        const std::string backup = BackupAdvice(gsDataPath, QFileInfo(file).fileName().toStdString());
        if (!backup.empty()) text += QStringLiteral("\r\r") + Qs(backup);
    }
    MsgBoxStop(this, text, QStringLiteral("Lernova"));
}

// Saves the students and tells the user about notes and failures. The result is returned for
// callers that need it; choosing a subject or a level goes on without looking at it.
SaveResult frmMain::SaveStudentsOrSay() {
    SaveResult saved = SaveStudents();
    // Shown whether or not the save succeeded.
    ShowNotes(this, saved.notes, QStringLiteral("Lernova"));
    // A failure already told at start-up stays silent here, or each click on a subject or level
    // would bring up the same box again.
    if (!saved && !saved.toldAtStart) {
        MsgBoxStop(this,
                   QStringLiteral("The students file \"%1\" could not be written: %2")
                       .arg(Qs(gsStudentsFile), Qs(saved.error)),
                   QStringLiteral("Lernova"));
    }
    return saved;
}

}  // namespace lernova
