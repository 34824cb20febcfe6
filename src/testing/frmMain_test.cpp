// frmMain: a running test. Starting it, showing each question, judging the answers, the
// countdown and the end of the test. The rules live in testing/core; this file shows them.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "store/sharing.h"
#include "store/store.h"
#include "testing/core/answer_keys.h"
#include "testing/core/arithmetic.h"
#include "testing/core/judging.h"
#include "testing/core/multichoice.h"
#include "testing/core/speech_text.h"
#include "testing/core/test_record.h"
#include "testing/core/test_run.h"
#include "testing/frmMain.h"
#include "testing/read_aloud.h"
#include "teacher/core/settings.h"
#include "toolkit/busy.h"
#include "toolkit/dialogs.h"
#include "toolkit/flexgrid.h"
#include "toolkit/twips.h"

namespace lernova {

namespace {

// The two looks of an Arithmetic box. A box that shows a number cannot be typed over, so the
// question on screen is always the one that is judged, and takes no focus, so that a click on
// it leaves the answer being typed where it is.
void ShowNumberLook(TextBox* box) {
    box->SetLook(kWhite, kBlack, false, kAlignCentre);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
}
void ShowBlankLook(TextBox* box) {
    box->SetLook(kBlack, kWhite, false, kAlignLeft);
    box->setReadOnly(false);
    box->setFocusPolicy(Qt::StrongFocus);
}

void SetNormalTextColour(QWidget* widget) {
    SetForeColour(widget, ToVbColour(QApplication::palette().color(QPalette::ButtonText)));
}

}  // namespace

void frmMain::cmdStartTest_Click() {
    // Before a test: the others' changes to the tests and to this student are taken in.
    const FolderSync sync = TakeInOtherCopies();
    if (sync.studentGone) {
        MsgBoxStop(this,
                   QStringLiteral("The student \"%1\" was deleted on another computer.\r\r"
                                  "Choose a student with the Students button.")
                       .arg(Qs(sync.goneStudent)),
                   QStringLiteral("Lernova"));
        return;
    }
    if (sync.subjectGone) {
        MsgBoxStop(this,
                   QStringLiteral("The subject \"%1\" was deleted on another computer.\r\r"
                                  "Choose another subject.")
                       .arg(Qs(sync.goneSubject)),
                   QStringLiteral("Lernova"));
        return;
    }
    EnsureTestSurface();
    StartTestRun();
    StartReadingAloud();
    ButtonsInvisible();
    fraStartTest->hide();
    fraLastAnswer->hide();
    if (gnCurrentSubject == 0) {
        MoveTw(fraQuestion_Math, 90, 1560);
        fraQuestion_Math->show();
        if (!gbAlternateBlank) {
            ShowNumberLook(txtNum1);
            ShowNumberLook(txtNum2);
            ShowBlankLook(txtAnswer);
        }
    } else {
        lblInstruction_Multi->setText(gnCurrentSubject == 1
                                          ? QStringLiteral("Select the correct spelling, and press [Enter]:")
                                          : QStringLiteral("Select the correct answer, and press [Enter]:"));
        MoveTw(fraQuestion_Multi, 90, 1560);
        fraQuestion_Multi->show();
        // Option 0 is chosen and coloured as well as focused, so that what Enter judges is
        // what the screen shows, whatever the last test left chosen.
        if (optAnswer.Selected() == 0) {
            optAnswer_Click(0);
        } else {
            optAnswer.SetValue(0);
        }
        optAnswer(0)->setFocus();
    }
    ShowTally();
    lblTimeLeft->setText(QString::number(gnDuration));
    fraScore_Test->show();
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(true);
    cmdStop->show();
    ChangeQuestion();
}

void frmMain::ChangeQuestion() {
    if (gnCurrentSubject == 0) {
        const auto question = NextArithmeticQuestion();
        for (TextBox* box : {txtNum1, txtNum2, txtAnswer}) box->setVisible(question.has_value());
        lblOp->setVisible(question.has_value());
        lblEqual->setVisible(question.has_value());
        if (!question) return;  // the level has no operation: nothing to answer
        SayQuestion(SpokenArithmetic(*question));
        lblOp->setText(Qs(question->op));
        txtNum1->SetText(QString::number(gnNum1));
        txtNum2->SetText(QString::number(gnNum2));
        txtAnswer->SetText(QString::number(gnAnswer));
        if (gbAlternateBlank) {
            for (TextBox* box : {txtNum1, txtNum2, txtAnswer}) ShowNumberLook(box);
            TextBox* blank = Box(question->blankBox);
            ShowBlankLook(blank);
            blank->clear();
            blank->setFocus();
        } else {
            txtAnswer->clear();
            txtAnswer->setFocus();
        }
        return;
    }
    const auto question = NextMultipleChoiceQuestion();
    for (const auto& [index, option] : optAnswer) option->setVisible(question.has_value());
    if (!question) {  // no question at this level: nothing to answer
        lblQuestion_Multi->clear();
        return;
    }
    for (int j = 0; j < 4; ++j) SetPlainCaption(optAnswer(j), OneLine(question->captions[static_cast<size_t>(j)]));
    lblQuestion_Multi->setText(OneLine(question->line));
    gAnswerKeys.QuestionShown();
    SayQuestion(SpokenMultipleChoice(gnCurrentSubject, question->line, question->captions));
}

// --- reading aloud -----------------------------------------------------------------------------------

void frmMain::StartReadingAloud() {
    voice_ = nullptr;
    spokenQuestion_.clear();
    verdictToSay_.clear();
    if (gnCurrentStudent >= 0 && gnCurrentStudent < static_cast<int32_t>(gStudents.size()) &&
        gTeacherSettings.ReadsAloudFor(gStudents[static_cast<size_t>(gnCurrentStudent)].Id, gnCurrentLevel)) {
        std::string problem;
        voice_ = TestVoice(gTeacherSettings.speechRate, &problem);
        if (voice_ != nullptr) problem = voice_->Problem();
        if (!problem.empty()) {
            voice_ = nullptr;  // the test runs silently, and the problem is said once at its end
            if (!voiceProblemSaid_) voiceProblemToSay_ = problem;
        }
    }
    cmdListen->setVisible(voice_ != nullptr);
    cmdListen->raise();
}

// Said without waiting: the countdown and the keys go on while the voice speaks.
void frmMain::SayQuestion(const std::string& question) {
    spokenQuestion_ = question;
    if (voice_ == nullptr) return;
    const std::string text = verdictToSay_.empty() ? question : verdictToSay_ + " " + question;
    verdictToSay_.clear();
    voice_->Say(text);
}

void frmMain::SayAtEnd(const std::string& text) {
    if (voice_ != nullptr) {
        if (const std::string problem = voice_->Problem(); !problem.empty() && !voiceProblemSaid_)
            voiceProblemToSay_ = problem;
        voice_->Say(verdictToSay_.empty() ? text : verdictToSay_ + " " + text);
    }
    voice_ = nullptr;
    verdictToSay_.clear();
    cmdListen->hide();
    // A voice that could not be had or stopped working is said once, after the test.
    if (!voiceProblemToSay_.empty()) {
        voiceProblemSaid_ = true;
        MsgBoxStop(this,
                   QStringLiteral("The questions could not be read aloud: %1\r\rThe test went on without the voice.")
                       .arg(Qs(voiceProblemToSay_)),
                   QStringLiteral("Lernova"));
        voiceProblemToSay_.clear();
    }
}

void frmMain::cmdListen_Click() {
    if (voice_ != nullptr) voice_->Say(spokenQuestion_);
}

// --- answers -----------------------------------------------------------------------------------------

void frmMain::txtNum1_KeyPress(int KeyAscii) {
    if (KeyAscii == kEnterKey && !txtNum1->Text().isEmpty()) CheckAnswer();
}
void frmMain::txtNum2_KeyPress(int KeyAscii) {
    if (KeyAscii == kEnterKey && !txtNum2->Text().isEmpty()) CheckAnswer();
}
void frmMain::txtAnswer_KeyPress(int KeyAscii) {
    if (KeyAscii == kEnterKey && !txtAnswer->Text().isEmpty()) CheckAnswer();
}

void frmMain::txtNum1_GotFocus() {
    FocusBlankBox(kBoxNum1);
}
void frmMain::txtNum2_GotFocus() {
    FocusBlankBox(kBoxNum2);
}
void frmMain::txtAnswer_GotFocus() {
    FocusBlankBox(kBoxAnswer);
}

void frmMain::FocusBlankBox(int32_t box) {
    const int32_t target = BoxToFocus(box);
    if (target != box && Box(target)->isVisible()) Box(target)->setFocus();
}

TextBox* frmMain::Box(int32_t box) const {
    return box == kBoxNum1 ? txtNum1 : box == kBoxNum2 ? txtNum2 : txtAnswer;
}

void frmMain::CheckAnswer() {
    MoveTw(fraLastAnswer, 90, 5150);
    for (const auto& [index, label] : lblLastQuestion_Math) {
        SetTopTw(label, 480);
        label->show();
    }
    for (const auto& [index, label] : lblLastQuestion_Multi) label->hide();
    fraLastAnswer->show();

    lblLastQuestion_Math(0)->setText(QString::number(gnNum1));
    lblLastQuestion_Math(1)->setText(lblOp->text());
    lblLastQuestion_Math(2)->setText(QString::number(gnNum2));
    lblLastQuestion_Math(4)->setText(QString::number(gnAnswer));
    if (gbAlternateBlank) {
        for (int i : {0, 2, 4}) SetNormalTextColour(lblLastQuestion_Math(i));
        SetForeColour(lblLastQuestion_Math(2 * gnBlankPos), kBlue);
    }

    const bool right =
        EquationHolds(ReadNumber(txtNum1->Text().toStdString()), lblOp->text().toStdString(),
                      ReadNumber(txtNum2->Text().toStdString()), ReadNumber(txtAnswer->Text().toStdString()));
    ShowJudgement(right, right ? QStringLiteral("Right:") : QStringLiteral("Wrong:"));
    if (voice_ != nullptr)
        verdictToSay_ = SpokenVerdict(right, SpokenArithmeticAnswer({lblOp->text().toStdString(), gnNum1, gnNum2, gnAnswer, 0}));
    ChangeQuestion();
}

void frmMain::optAnswer_Click(int Index) {
    for (const auto& [index, option] : optAnswer) SetForeColour(option, kWhite);
    SetForeColour(optAnswer(Index), kGreen);
}

void frmMain::optAnswer_KeyPress(int Index, int KeyAscii) {
    (void)Index;  // the button Enter was pressed on does not matter
    if (KeyAscii != kEnterKey) return;
    MoveTw(fraLastAnswer, 90, 5150);
    for (const auto& [index, label] : lblLastQuestion_Multi) {
        SetTopTw(label, 480);
        label->show();
    }
    for (const auto& [index, label] : lblLastQuestion_Math) label->hide();
    fraLastAnswer->show();

    lblLastQuestion_Multi(0)->setText(gnCurrentSubject == 1 ? QStringLiteral("The correct spelling is:")
                                                            : QStringLiteral("The correct answer is:"));
    lblLastQuestion_Multi(1)->setText(OneLine(gsAnswer));
    std::array<bool, 4> selected{};
    for (int j = 0; j < 4; ++j) selected[static_cast<size_t>(j)] = optAnswer(j)->isChecked();
    const int32_t chosen = ChosenOption(selected);
    if (gQuestionOnScreen) gQuestionOnScreen->chosen = chosen;  // for the history
    const bool right = chosen == gnAnswer;
    ShowJudgement(right, right ? QStringLiteral("Right.") : QStringLiteral("Wrong."));
    if (voice_ != nullptr) verdictToSay_ = SpokenVerdict(right, gsAnswer);
    ChangeQuestion();
}

void frmMain::ShowJudgement(bool right, const QString& verdict) {
    lblRightWrong->setText(verdict);
    SetForeColour(lblRightWrong, right ? kBlue : kRed);
    CountAnswer(right);
    ShowTally();
}

void frmMain::ShowTally() {
    lblScoreRight->setText(QString::number(gTally.right));
    lblScoreWrong->setText(QString::number(gTally.wrong));
    lblScoreTotal->setText(QString::number(gTally.Score()));
}

// Every key pressed in this window passes here first (the filter is the application's).
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        mnReleasedKey = key->key();
        mnReleasedAt = key->timestamp();
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (KeyHeldBack(watched, *key)) return true;
        if (StartsTestOnEnter(watched, key)) {
            cmdStartTest->click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

bool frmMain::Repeated(const QKeyEvent& key) const {
    return key.isAutoRepeat() || (key.key() == mnReleasedKey && mnReleasedAt != 0 && key.timestamp() == mnReleasedAt);
}

bool frmMain::KeyHeldBack(QObject* watched, const QKeyEvent& key) {
    const bool repeated = Repeated(key);
    if (!gbTestRunning) {
        // A child's hands may still be on the keys as a test ends: what a held key repeats,
        // and what is pressed in the pause after the end, must not change the level or start
        // the next test.
        return repeated || gbCoolDown;
    }
    if (key.key() == Qt::Key_Escape) {
        if (!repeated) AskStopTest();
        return true;
    }
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    if (repeated) return true;  // a held Enter answers one question
    for (const auto& [index, option] : optAnswer) {
        if (option != watched) continue;
        if (gAnswerKeys.EnterJudges(repeated)) optAnswer_KeyPress(index, kEnterKey);
        return true;
    }
    return false;
}

void frmMain::AskStopTest() {
    if (mnTicking > 0) return AskAfterTheTick(TestQuestion::Stop);
    if (MsgBoxYesNo(this, QStringLiteral("Stop this test?"), QStringLiteral("Stop Test")) == MsgAnswer::Yes)
        cmdStop_Click();  // does nothing when the time ran out meanwhile
}

void frmMain::Form_QueryUnload() {
    if (!gbTestRunning) return;
    if (mnTicking > 0) {
        CancelUnload();
        return AskAfterTheTick(TestQuestion::Close);
    }
    if (MsgBoxYesNo(this, QStringLiteral("A test is running. Stop it and keep its score?"),
                    QStringLiteral("Close Lernova")) != MsgAnswer::Yes) {
        CancelUnload();
        return;
    }
    cmdStop_Click();
}

void frmMain::AskAfterTheTick(TestQuestion question) {
    if (mWaitingQuestion != TestQuestion::Close) mWaitingQuestion = question;
}

void frmMain::AskWaitingQuestion() {
    switch (std::exchange(mWaitingQuestion, TestQuestion::None)) {
        case TestQuestion::Stop:
            if (gbTestRunning) AskStopTest();
            break;
        case TestQuestion::Close:
            Unload();  // asks again, unless the test has ended meanwhile
            break;
        case TestQuestion::None:
            break;
    }
}

// --- the countdown -----------------------------------------------------------------------------------

// While a test runs, Tab and Shift+Tab keep the focus on the answer: Stop Test is for the
// mouse, and a key must not end a test.
bool frmMain::focusNextPrevChild(bool next) {
    if (fraQuestion_Math == nullptr || (fraQuestion_Math->isHidden() && fraQuestion_Multi->isHidden()))
        return Form::focusNextPrevChild(next);
    if (!fraQuestion_Math->isHidden()) {
        TextBox* blank = gbAlternateBlank ? Box(gnBlankPos) : txtAnswer;
        if (blank->isVisible()) blank->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    } else {
        const int chosen = std::max(optAnswer.Selected(), 0);
        if (optAnswer(chosen)->isVisible()) optAnswer(chosen)->setFocus();
    }
    return true;
}

void frmMain::cmdStop_Click() {
    if (RequestStop()) Timer1_Timer();
}

void frmMain::Timer1_Timer() {
    if (gbCoolDown) {  // the pause after a test that ran out of time is over
        Timer1->SetEnabled(false);
        gbCoolDown = false;
        Timer1->SetInterval(1000);
        cmdStartTest->show();
        return;
    }
    ++mnTicking;
    struct TickOver {
        frmMain& form;
        ~TickOver() {
            if (--form.mnTicking == 0 && form.mWaitingQuestion != TestQuestion::None)
                QTimer::singleShot(0, &form, [&form = form] { form.AskWaitingQuestion(); });
        }
    } tickOver{*this};
    lblTimeLeft->setText(QString::number(CountDownOneSecond()));
    DoEvents();  // paint the count; a typed answer or a Stop click is handled here
    if (!TestEndsNow()) return;

    BusyPointer busy;
    Timer1->SetEnabled(false);
    cmdStop->hide();
    fraQuestion_Math->hide();
    fraQuestion_Multi->hide();
    fraStartTest->show();
    fraScore->show();
    optLevel(gnCurrentLevel)->setFocus();

    const TestOutcome outcome = StoreTestResult(gTally.Score());
    lblTestCompleted->setText(Qs(outcome.line));
    SetForeColour(lblTestCompleted, outcome.end == TestEnd::NewHighScore ? kDarkGreen : kBlue);
    if (outcome.timeRanOut) {
        cmdStartTest->hide();
        gbCoolDown = true;
        Timer1->SetInterval(2000);
        Timer1->SetEnabled(true);
    }
    const SaveResult saved = SaveStudentsOrSay();
    const std::string historyProblem = AddFinishedTestToHistory(saved);
    if (!historyProblem.empty()) MsgBoxStop(this, Qs(historyProblem), QStringLiteral("Lernova"));
    SayAtEnd(SpokenScore(gTally.Score()));
    DisplayTotals();
    lblTestCompleted->show();
    ButtonsVisible();
}

}  // namespace lernova
