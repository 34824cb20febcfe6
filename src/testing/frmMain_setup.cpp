// frmMain: choosing the subject and level, the score summary, and the other windows.
#include <QKeyEvent>

#include "editor/frmTests.h"
#include "help/frmHelp.h"
#include "profiles/frmProfiles.h"
#include "store/folder_lock.h"
#include "store/sharing.h"
#include "store/store.h"
#include "teacher/core/settings.h"
#include "teacher/teacher_guard.h"
#include "teacher/teacher_module.h"
#include "testing/frmMain.h"
#include "toolkit/busy.h"
#include "toolkit/dialogs.h"

namespace lernova {

void frmMain::PopulateSubjectCombo() {
    mbFilling = true;
    cmbSubject->Clear();
    for (int i = 0; i <= gnSubjectCount; ++i) cmbSubject->AddItem(OneLine(gSubjects[static_cast<size_t>(i)].Name));
    mbFilling = false;
}

void frmMain::cmbSubject_Click() {
    if (mbFilling) return;
    BusyPointer busy;
    HideLastAnswer();
    gnCurrentSubject = cmbSubject->ListIndex();
    gsCurrentSubject = gnCurrentSubject >= 0 ? gSubjects[static_cast<size_t>(gnCurrentSubject)].Name : std::string();
    lblSubject->setText(cmbSubject->Text());
    DisplayTotals();
    SaveStudentsOrSay();
    DisableLevelButtons();
    ShowDuration();
}

// The subject's time with the current student's extra time: what the next test lasts.
void frmMain::ShowDuration() {
    if (gnCurrentSubject < 0 || gnCurrentSubject >= static_cast<int>(gSubjectLevels.size())) return;
    const int32_t base = gSubjectLevels[static_cast<size_t>(gnCurrentSubject)].Duration;
    const ExtraTime extra =
        gnCurrentStudent >= 0 && gnCurrentStudent < static_cast<int>(gStudents.size())
            ? gTeacherSettings.ExtraTimeOf(gStudents[static_cast<size_t>(gnCurrentStudent)].Id, gsCurrentStudent)
            : ExtraTime::None();
    gnDuration = ExtendedDuration(base, extra);
    lblDuration->setText(Qs(DurationCaption(base, extra)));
}

void frmMain::optLevel_Click(int Index) {
    BusyPointer busy;
    gnCurrentLevel = Index;
    if (gnCurrentStudent >= 0 && gnCurrentStudent < static_cast<int>(gStudents.size()))
        gStudents[static_cast<size_t>(gnCurrentStudent)].Level = static_cast<int16_t>(Index);
    DisplayTotals();
    SaveStudentsOrSay();
    EnableStartTest();
}

// A test needs something to ask: a question at the level, or an operation.
void frmMain::EnableStartTest() {
    const bool available = LevelAvailable(gnCurrentSubject, gnCurrentLevel);
    cmdStartTest->setEnabled(available);
    lblStartTestHint->setText(QStringLiteral("No questions at this level of %1").arg(OneLine(gsCurrentSubject)));
    lblStartTestHint->setVisible(!available);
}

// Idle, with the subject or a level chosen: Enter is Start Test. A held Enter starts nothing.
bool frmMain::StartsTestOnEnter(QObject* watched, const QKeyEvent* key) const {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (key->isAutoRepeat() || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    bool choice = watched == cmbSubject;
    for (const auto& [level, option] : optLevel) choice = choice || watched == option;
    return choice && fraStartTest->isVisible() && cmdStartTest->isVisible() && cmdStartTest->isEnabled();
}

void frmMain::DisableLevelButtons() {
    int highest = 0;
    bool mustMove = false;
    for (int level = 0; level < kLevelCount; ++level) {
        const bool available = LevelAvailable(gnCurrentSubject, level);
        optLevel(level)->setEnabled(available);
        if (available) {
            highest = level;
        } else if (optLevel.Selected() == level) {
            mustMove = true;
        }
    }
    if (mustMove) optLevel.SetValue(highest);
    EnableStartTest();
}

void frmMain::DisplayTotals() {
    lblLevel->setText(Qs(LevelCaption(gnCurrentLevel)));
    if (gnCurrentStudent < 0 || gnCurrentStudent >= static_cast<int>(gStudents.size())) return;
    const Student& student = gStudents[static_cast<size_t>(gnCurrentStudent)];
    if (gnCurrentSubject < 0 || gnCurrentSubject >= static_cast<int>(student.Results.size())) return;
    const StudentResult& result = student.Results[static_cast<size_t>(gnCurrentSubject)];
    lblLastScore->setText(QString::number(result.LastScore[static_cast<size_t>(gnCurrentLevel)]));
    lblHighScore->setText(QString::number(result.HighScore[static_cast<size_t>(gnCurrentLevel)]));
}

void frmMain::cmdSelectStudent_Click() {
    Frame1->hide();
    lblTestCompleted->hide();
    HideLastAnswer();
    {
        frmProfiles form(this);
        // At start-up the test surface is built while the students window waits for the user.
        if (fraQuestion_Math == nullptr) form.AfterFirstPaint([this] { EnsureTestSurface(); });
        form.ShowModal();
    }
    RefillSubjectsIfChanged();  // the students window takes in other copies' subjects too
    LockTeacher();
    LoadTeacherSettingsOrSay(this);  // the extra time of the student now chosen, as saved
    lblStudent->setText(OneLine(gsCurrentStudent));
    optLevel.SetValue(gnCurrentLevel);
    cmbSubject->SetListIndex(gnCurrentSubject);
    lblSubject->setText(OneLine(gsCurrentSubject));
    DisplayTotals();
    ShowDuration();
    Frame1->show();
}

void frmMain::HideLastAnswer() {
    if (fraLastAnswer != nullptr) fraLastAnswer->hide();
}

void frmMain::cmdTest_Click() {
    if (!TeacherUnlocked(this)) return;
    // One copy at a time edits the tests: the tests file is written whole.
    LockAttempt editing = TryEditorLock(gsDataPath);
    if (!editing.lock.Held() && editing.owner) {
        MsgBoxStop(this,
                   QStringLiteral("The tests are being edited on %1.\r\rThey can be edited here once that "
                                  "editor is closed.")
                       .arg(Qs(DescribeOwner(*editing.owner))),
                   QStringLiteral("Tests"));
        return;
    }
    // A lock file that cannot be made at all (a read-only folder) does not keep the editor
    // closed; its saves say what is wrong.
    TakeInOtherCopies();
    Frame1->hide();
    lblTestCompleted->hide();
    HideLastAnswer();
    {
        frmTests form(this);
        form.ShowModal();
    }
    editing.lock.Release();
    ShowSurfaceAfterEditing();
}

FolderSync frmMain::TakeInOtherCopies() {
    FolderSync sync;
    {
        BusyPointer busy;
        sync = SyncWithFolder();
    }
    ShowNotes(this, sync.notes, QStringLiteral("Lernova"));
    if (sync.testsChanged) {
        PopulateSubjectCombo();
        mbFilling = true;
        cmbSubject->SetListIndex(gnCurrentSubject);
        mbFilling = false;
        lblSubject->setText(OneLine(gsCurrentSubject));
        DisableLevelButtons();
    }
    lblStudent->setText(OneLine(gsCurrentStudent));
    DisplayTotals();
    ShowDuration();
    return sync;
}

void frmMain::RefillSubjectsIfChanged() {
    bool same = cmbSubject->ListCount() == gnSubjectCount + 1;
    for (int i = 0; same && i <= gnSubjectCount; ++i)
        same = cmbSubject->ItemText(i) == OneLine(gSubjects[static_cast<size_t>(i)].Name);
    if (!same) PopulateSubjectCombo();
}

void frmMain::cmdTeacher_Click() {
    if (!TeacherUnlocked(this)) return;
    Frame1->hide();
    lblTestCompleted->hide();
    HideLastAnswer();
    OpenTeacherWindow(this);
    ShowSurfaceAfterEditing();
}

// Subjects, their times, extra time and the scores may all have changed in the window that
// just closed. The main window is idle again: the teacher's unlock ends here.
void frmMain::ShowSurfaceAfterEditing() {
    LockTeacher();
    PopulateSubjectCombo();
    mbFilling = true;
    cmbSubject->SetListIndex(gnCurrentSubject);
    optLevel.SetValue(gnCurrentLevel);
    mbFilling = false;
    cmbSubject_Click();
    lblSubject->setText(OneLine(gsCurrentSubject));
    DisplayTotals();
    DisableLevelButtons();
    Frame1->show();
}

void frmMain::cmdHelp_Click() {
    frmHelp help(this);
    help.ShowModal();
}

}  // namespace lernova
