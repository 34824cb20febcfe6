// The start-up window and the surface on which every test is taken.
#pragma once

#include <QString>

class QKeyEvent;

#include "store/sharing.h"
#include "store/store.h"
#include "testing/core/speaker.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/timer.h"

namespace lernova {

class frmMain : public Form {
    Q_OBJECT
public:
    // `programFolder` holds the program file; the data folder is "data" in it. Tests hand
    // in a temporary folder; `userDataFolder` is used when the program folder cannot be written.
    explicit frmMain(const QString& programFolder = {}, const QString& userDataFolder = {},
                     QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up
    void DisplayMainForm();
    // Builds what a running test shows (the questions, the countdown, the last answer) unless
    // it is there already; the start-up leaves it until the students window is up.
    void EnsureTestSurface();
    void InitQuestions();
    void FillSequence(int32_t row, int32_t a, int32_t b, int32_t c, int32_t d);
    void PreStartTest();
    void ButtonsVisible();
    void ButtonsInvisible();

    // Test set-up
    void PopulateSubjectCombo();
    void cmbSubject_Click();
    void optLevel_Click(int Index);
    void DisableLevelButtons();
    void DisplayTotals();
    void cmdStartTest_Click();

    // Questions, answers, the countdown
    void ChangeQuestion();
    void CheckAnswer();
    void txtNum1_KeyPress(int KeyAscii);
    void txtNum2_KeyPress(int KeyAscii);
    void txtAnswer_KeyPress(int KeyAscii);
    void txtNum1_GotFocus();
    void txtNum2_GotFocus();
    void txtAnswer_GotFocus();
    void optAnswer_Click(int Index);
    void optAnswer_KeyPress(int Index, int KeyAscii);
    void Timer1_Timer();
    void cmdStop_Click();
    void cmdListen_Click();

    // Buttons
    void cmdSelectStudent_Click();
    void cmdTest_Click();
    void cmdHelp_Click();
    void cmdTeacher_Click();
    void cmdExit_Click();

    bool mbActivated = false;
    bool mbFilling = false;

    // Controls, under their names.
    QFrame* fraSplash = nullptr;
    ControlArray<QLabel> Label2;
    QFrame* Frame1 = nullptr;
    QPushButton* cmdSelectStudent = nullptr;
    QPushButton* cmdTest = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdTeacher = nullptr;
    QPushButton* cmdExit = nullptr;
    QFrame* fraStartTest = nullptr;
    ControlArray<QLabel> lbl;
    DropDown* cmbSubject = nullptr;
    OptionGroup optLevel;
    QPushButton* cmdStartTest = nullptr;
    QLabel* lblStartTestHint = nullptr;  // why Start Test is greyed out
    QLabel* lblTestCompleted = nullptr;
    QFrame* fraScore = nullptr;
    QFrame* fraScore_Totals = nullptr;
    OneLineLabel* lblStudent = nullptr;
    OneLineLabel* lblSubject = nullptr;
    QLabel* lblDuration = nullptr;
    QLabel* lblLevel = nullptr;
    QLabel* lblHighScore = nullptr;
    QLabel* lblLastScore = nullptr;
    QFrame* fraScore_Test = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdListen = nullptr;  // hears the question again (F5), while a test is read aloud
    QLabel* lblTimeLeft = nullptr;
    QLabel* lblScoreRight = nullptr;
    QLabel* lblScoreWrong = nullptr;
    QLabel* lblScoreTotal = nullptr;
    QFrame* fraQuestion_Math = nullptr;
    ControlArray<QLabel> lblInstruction;
    TextBox* txtNum1 = nullptr;
    QLabel* lblOp = nullptr;
    TextBox* txtNum2 = nullptr;
    QLabel* lblEqual = nullptr;
    TextBox* txtAnswer = nullptr;
    QFrame* fraQuestion_Multi = nullptr;
    QLabel* lblInstruction_Multi = nullptr;
    QLabel* lblQuestion_Multi = nullptr;
    OptionGroup optAnswer;
    QFrame* fraLastAnswer = nullptr;
    QLabel* lblLastAnswer = nullptr;
    QLabel* lblRightWrong = nullptr;
    ControlArray<QLabel> lblLastQuestion_Math;
    ControlArray<QLabel> lblLastQuestion_Multi;
    Timer* Timer1 = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    // The data folder named on the command line, used instead of the one beside the program.
    void UseDataFolder(const QString& folder) { dataFolderOption_ = folder; }
    // The system-wide configuration file an installed copy reads, instead of the built-in one.
    void UseConfigFile(const QString& file) { configFile_ = file; }

protected:
    // During a test closing the window asks first: a running test is not dropped unseen.
    void Form_QueryUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CreateControls();
    // Keys of this window that must not reach its controls; handles those of a test's own.
    bool KeyHeldBack(QObject* watched, const QKeyEvent& key);
    // Whether a press is a held key's repeat: the X server sends each as a release and a press
    // at the same moment, which Qt does not always see as one.
    bool Repeated(const QKeyEvent& key) const;
    // Esc during a test: "Stop this test?"
    void AskStopTest();
    // A question about the running test waits until the tick is over, so that it never
    // holds the countdown up (a tick is not delivered while one is being handled).
    enum class TestQuestion { None, Stop, Close };
    void AskAfterTheTick(TestQuestion question);
    void AskWaitingQuestion();
    void ShowStoreProblem(const QString& file, const LoadResult& loaded);
    SaveResult SaveStudentsOrSay();
    void FocusBlankBox(int32_t box);
    TextBox* Box(int32_t box) const;
    void ShowJudgement(bool right, const QString& verdict);
    void ShowTally();
    void EnableStartTest();
    bool StartsTestOnEnter(QObject* watched, const QKeyEvent* key) const;
    void ShowSurfaceAfterEditing();
    void ShowDuration();
    void HideLastAnswer();
    // Reading aloud: the voice for this test (null when the student's questions are not
    // read), the question as it was last said, and what to say before the next one.
    void StartReadingAloud();
    void SayQuestion(const std::string& question);
    void SayAtEnd(const std::string& text);
    Speaker* voice_ = nullptr;
    std::string spokenQuestion_;
    std::string verdictToSay_;
    std::string voiceProblemToSay_;
    bool voiceProblemSaid_ = false;  // a voice that cannot be had is said once a run
    // The next natural moment: what other copies on the data folder did is taken in and shown.
    FolderSync TakeInOtherCopies();
    void RefillSubjectsIfChanged();

    int mnReleasedKey = 0;  // the key released last, and when (the event's time)
    unsigned long mnReleasedAt = 0;
    int mnTicking = 0;  // Timer1_Timer calls under way (a Stop runs one inside another)
    TestQuestion mWaitingQuestion = TestQuestion::None;
    QString programFolder_;
    QString userDataFolder_;
    QString dataFolderOption_;
    QString configFile_;
};

}  // namespace lernova
