// The teacher password before each action it guards, the Settings tab, and extra time in the
// main window. The lock's clock is the test's own, so that ten minutes pass at once.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <optional>

#include "help/frmHelp.h"
#include "profiles/frmProfiles.h"
#include "store/identity.h"
#include "store/store.h"
#include "support/dialog_answers.h"
#include "support/modal_watcher.h"
#include "support/temp_data_folder.h"
#include "teacher/core/password.h"
#include "teacher/core/settings.h"
#include "teacher/core/teacher_lock.h"
#include "teacher/frmPassword.h"
#include "teacher/frmTeacher.h"
#include "teacher/tabSettings.h"
#include "testing/core/test_run.h"
#include "testing/frmMain.h"
#include "toolkit/controls.h"
#include "toolkit/htmlview.h"

using namespace lernova;
using namespace std::chrono_literals;

namespace {

const std::string kPassword = "apple tree";

// A missing file and an empty one both give an empty array, so isEmpty() below means that no
// settings have been written.
QByteArray SettingsBytes() {
    QFile file(QString::fromStdString(SettingsFilePath()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file behind the program's back, leaving gTeacherSettings as it was. As in the
// other helpers, a failed QVERIFY leaves only the helper: the test is marked as failed, but its
// caller runs on.
void WriteSettingsBytes(const QByteArray& bytes) {
    QFile file(QString::fromStdString(SettingsFilePath()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Stores the hash in the settings but does not open the lock, so the next guarded action still
// asks. Call it after the fixture is built, because the fixtures start with ResetAll().
void SetPassword(const std::string& password) {
    const auto hash = HashPassword(password);
    QVERIFY(hash.has_value());
    QVERIFY(UpdateTeacherSettings([&](TeacherSettings& s) { s.passwordHash = *hash; }).saved.ok);
}

// The extra time of the first student of that name.
void SetExtraTime(const std::string& name, const ExtraTime& extra) {
    // Zero means not found yet. It also keeps the first match when two students share a name, and
    // makes an unknown name fail before anything is written.
    Identity id = 0;
    for (const Student& student : gStudents)
        if (student.Name == name && id == 0) id = student.Id;
    QVERIFY(id != 0);
    QVERIFY(UpdateTeacherSettings([&](TeacherSettings& s) { s.SetExtraTime(id, name, extra, gStudents); }).saved.ok);
}

// What happened when a guarded action was asked for.
struct Outcome {
    bool asked = false;  // the password question came
    QString message;     // what the question said after the entry, when it stayed open
    QString opened;      // the window that opened after it (object name), if any
};

// Runs `click`; answers the password question with `typed` (nullopt: Cancel) when it comes,
// and closes the next modal window that opens, noting its name.
Outcome Run(const std::function<void()>& click, const std::optional<std::string>& typed) {
    // The watchers have to exist before the click, since modal windows are dealt with while it is
    // still running. The first window is either the password question or, when nothing is asked,
    // the guarded window itself.
    Outcome outcome;
    const auto closeWindow = [&outcome](QWidget* window) {
        outcome.opened = window->objectName();
        QTest::keyClick(window, Qt::Key_Escape);
    };
    // Declared ahead of `first`, whose handler fills it, so it is destroyed after it.
    std::optional<ModalWatcher> next;
    ModalWatcher first([&](QWidget* window) {
        auto* question = qobject_cast<frmPassword*>(window);
        // No question came: this is already the window that was asked for, so it is noted and
        // closed, and `asked` stays false.
        if (question == nullptr) return closeWindow(window);
        outcome.asked = true;
        // Set up before the answer is given, because accepting the password lets the guarded
        // window open before control returns to this function.
        next.emplace(closeWindow);
        if (typed) {
            question->txtPassword->setText(QString::fromStdString(*typed));
            question->cmdOK->click();
        }
        // Still open after a refused entry or when nothing was typed. The message is read before
        // Cancel, and the cancelled question ends the action without opening anything.
        if (question->isVisible()) {
            outcome.message = question->lblMessage->text();
            question->cmdCancel->click();
        }
    });
    click();
    // Delivers what the click left in the event queue before the outcome is returned and the
    // watchers are gone.
    QApplication::processEvents();
    return outcome;
}

// A main window past its start-up, with the built-in tests and the students Ann and Bo.
struct MainReady {
    // The form takes the folder's path, so `program` has to stay declared before `form`: members
    // are built in that order and destroyed in reverse, which also keeps the folder until the form
    // is gone.
    MainReady() : form(program.Path()) {
        ResetAll();
        // The lock reads `now` through `this`, so a test moves time by changing the member. The
        // object must stay at its address while the clock is in use; std::optional::emplace builds
        // it in place.
        gTeacherLock.SetClock([this] { return now; });
        form.Load();
        form.InitQuestions();
        // Replaces whatever class the start-up left. The index and the name of the current student
        // are kept separately and have to agree, hence both lines below.
        gStudents = {Student{"Ann", 0, FreshResults(), true}, Student{"Bo", 0, FreshResults(), false}};
        gnCurrentStudent = 0;
        gsCurrentStudent = "Ann";
        form.cmbSubject->SetListIndex(0);
        form.optLevel.SetValue(0);
        form.Frame1->show();
        form.fraStartTest->show();
    }
    // Only differences from this starting point matter; tests advance it by seconds or minutes and
    // never wait.
    std::chrono::steady_clock::time_point now{std::chrono::hours(100)};
    TempDataFolder program;
    frmMain form;
};

// The students window, loaded from a saved roster of three; the first one selected.
struct ProfilesReady {
    ProfilesReady() {
        ResetAll();
        gTeacherLock.SetClock([this] { return now; });
        // Has to come before SaveStudents(), so that the roster lands in the temporary folder.
        SetDataPaths(program.PathStd());
        BuildDefaultTests();
        gStudents = {Student{"Ann", 3, FreshResults(), true}, Student{"Bo", 0, FreshResults(), false},
                     Student{"Cy", 0, FreshResults(), false}};
        QVERIFY(SaveStudents().ok);
        // Empties the class in memory, so the students a test finds later were read from the saved
        // file. A test that needs them before the window opens calls LoadStudents() itself.
        gStudents.clear();
    }
    std::chrono::steady_clock::time_point now{std::chrono::hours(100)};
    TempDataFolder program;
};

// The order matters: the values from kDeleteStudent on index the list of dialog titles in
// everyGuardedAction. kResetAll is 4, and 4 - 2 = 2 picks the third title. The first two belong to
// the main window.
enum Action { kTests, kTeacher, kDeleteStudent, kResetStudent, kResetAll };

enum Scenario { kNoPassword, kRightOne, kWrongOne, kWithinTenMinutes, kAfterTenMinutes };

}  // namespace

// Test slots work on a MainReady or a ProfilesReady, so the lock's time stands still unless the
// test moves it.
class tst_teacher_settings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each data row as well as each plain test, and cleanup
    // also after a failed check, so a password or an open lock does not reach the next row.
    void init() { ResetAll(); }
    void cleanup() { ResetAll(); }

    // Crosses five actions with five scenarios into 25 rows, named like "Tests, no password". The
    // enums travel as int, which QFETCH can read without registering a type.
    void everyGuardedAction_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("scenario");
        const std::pair<const char*, Action> actions[] = {{"Tests", kTests},
                                                          {"Teacher", kTeacher},
                                                          {"Delete Student", kDeleteStudent},
                                                          {"Reset This Student's Totals", kResetStudent},
                                                          {"Reset ALL Student Totals", kResetAll}};
        const std::pair<const char*, Scenario> scenarios[] = {{"no password", kNoPassword},
                                                              {"the right one", kRightOne},
                                                              {"a wrong one", kWrongOne},
                                                              {"9:59 after an entry", kWithinTenMinutes},
                                                              {"10:00 after an entry", kAfterTenMinutes}};
        for (const auto& [actionName, action] : actions) {
            for (const auto& [scenarioName, scenario] : scenarios)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(actionName, scenarioName)))
                    << static_cast<int>(action) << static_cast<int>(scenario);
        }
    }

    void everyGuardedAction() {
        QFETCH(int, action);
        QFETCH(int, scenario);
        const bool inMain = action == kTests || action == kTeacher;
        // Only one of the two is built. Each resets the global state and puts its own clock into
        // the lock, so a second one would take the clock away from the first.
        std::optional<MainReady> main;
        std::optional<ProfilesReady> profiles;
        std::chrono::steady_clock::time_point* now = nullptr;
        if (inMain) {
            main.emplace();
            now = &main->now;
        } else {
            profiles.emplace();
            now = &profiles->now;
        }
        if (scenario != kNoPassword) SetPassword(kPassword);
        if (scenario == kWithinTenMinutes || scenario == kAfterTenMinutes) {
            // Opens the lock directly, without the question, which starts the ten minutes at the
            // current `now`. After 9:59 (599 seconds) it still has to be open, at 10:00 (600
            // seconds) closed: the limit itself is already too late.
            QCOMPARE(gTeacherLock.Unlock(gTeacherSettings.passwordHash, kPassword).outcome,
                     TeacherLock::Outcome::Right);
            *now += scenario == kWithinTenMinutes ? 9min + 59s : 10min;
        }
        // Asking and opening are independent. The right password gives both; no password or a
        // recent entry opens without asking; a wrong or expired one asks and opens nothing.
        const bool shouldAsk = scenario == kRightOne || scenario == kWrongOne || scenario == kAfterTenMinutes;
        const bool shouldOpen =
            scenario == kNoPassword || scenario == kRightOne || scenario == kWithinTenMinutes;
        // Stays empty for the expired case, so Run cancels the question there; that is why
        // kAfterTenMinutes expects no window.
        std::optional<std::string> typed;
        if (scenario == kRightOne) typed = kPassword;
        if (scenario == kWrongOne) typed = "pear tree";

        Outcome outcome;
        if (inMain) {
            QPushButton* button = action == kTests ? main->form.cmdTest : main->form.cmdTeacher;
            outcome = Run([button] { button->click(); }, typed);
            QCOMPARE(outcome.opened,
                     shouldOpen ? QString(action == kTests ? "frmTests" : "frmTeacher") : QString());
            QVERIFY(!main->form.Frame1->isHidden());  // the main window as it was, or back
        } else {
            const QString titles[] = {QStringLiteral("Confirm Delete Student"),
                                      QStringLiteral("Confirm Reset Student's Totals"),
                                      QStringLiteral("Confirm Reset ALL Student Totals")};
            const QString& title = titles[action - kDeleteStudent];
            gStudents.clear();
            frmProfiles form;
            form.Load();
            QPushButton* button = action == kDeleteStudent  ? form.cmdDelete
                                  : action == kResetStudent ? form.cmdResetTotals_Student
                                                            : form.cmdResetTotals_All;
            DialogAnswers answers;
            // A confirmation is announced only where one is due. In the other scenarios the count
            // of shown dialogs below has to be zero, so the password is asked for before the
            // confirmation, not after it.
            if (shouldOpen) answers.Cancel(title);
            outcome = Run([button] { button->click(); }, typed);
            QVERIFY(answers.Verify());
            QCOMPARE(answers.Shown().size(), shouldOpen ? size_t{1} : size_t{0});
            // Holds in all scenarios: the confirmation is cancelled wherever it appears, so nobody
            // is deleted.
            QCOMPARE(gStudents.size(), size_t{3});
        }
        QCOMPARE(outcome.asked, shouldAsk);
        if (scenario == kWrongOne)
            QCOMPARE(outcome.message, QStringLiteral("That is not the teacher password."));
    }

    void theIdleMainWindowLocksAgain() {
        MainReady ready;
        SetPassword(kPassword);
        // Goes through the real question and window, unlike the 9:59 rows, which open the lock
        // directly. Once frmTests has closed, a minute is enough for the next action to ask,
        // although the ten minutes are far from over.
        QCOMPARE(Run([&] { ready.form.cmdTest->click(); }, kPassword).opened, QStringLiteral("frmTests"));
        // Back at the main window a minute later: the next teacher action asks again.
        ready.now += 1min;
        const Outcome again = Run([&] { ready.form.cmdTeacher->click(); }, std::nullopt);
        QVERIFY(again.asked);
        QCOMPARE(again.opened, QString());
    }

    void oneEntryServesTheRestOfTheStudentsWindow() {
        ProfilesReady ready;
        SetPassword(kPassword);
        frmProfiles form;
        form.Load();
        DialogAnswers answers;
        // Both confirmations are accepted this time, so the reset and the deletion are really
        // carried out.
        answers.Ok(QStringLiteral("Confirm Reset ALL Student Totals"))
            .Ok(QStringLiteral("Confirm Delete Student"));
        QVERIFY(Run([&] { form.cmdResetTotals_All->click(); }, kPassword).asked);
        ready.now += 5min;
        // Five minutes later, in the same window, the entry still counts. Typing nothing would
        // cancel a question, so the deletion checked below could not have happened if one had
        // come.
        QVERIFY(!Run([&] { form.cmdDelete->click(); }, std::nullopt).asked);
        QVERIFY(answers.Verify());
        QCOMPARE(gStudents.size(), size_t{2});
    }

    // With a password, renaming a student who was in the class when the window opened asks for
    // it, once per opening; naming a student added in this opening does not; a refused entry
    // leaves the name as it was.
    void renamingAClassmateAsksForThePasswordOncePerOpening() {
        ProfilesReady ready;
        SetPassword(kPassword);
        {
            frmProfiles form;
            form.Load();
            form.List1->SetListIndex(1);  // Bo
            QVERIFY(Run([&] { form.txtStudent->SetText(QStringLiteral("Bob")); }, std::nullopt).asked);
            // A refusal has to restore the name in three places: the roster, the text box and the
            // list.
            QCOMPARE(gStudents[1].Name, std::string("Bo"));
            QCOMPARE(form.txtStudent->Text(), QStringLiteral("Bo"));
            QCOMPARE(form.List1->ItemText(1), QStringLiteral("Bo"));

            form.cmdAddStudent->click();
            // Adding a student also selects the new one, so this text goes to gStudents[3], behind
            // the three that were loaded.
            QVERIFY(!Run([&] { form.txtStudent->SetText(QStringLiteral("Dee")); }, std::nullopt).asked);
            QCOMPARE(gStudents[3].Name, std::string("Dee"));

            // Back to Bo, because the addition moved the selection.
            form.List1->SetListIndex(1);
            QVERIFY(Run([&] { form.txtStudent->SetText(QStringLiteral("Bob")); }, kPassword).asked);
            QCOMPARE(gStudents[1].Name, std::string("Bob"));
            // With the lock closed, the missing question for Cy can only come from the window
            // remembering its own earlier entry, not from a lock that is still open.
            gTeacherLock.Lock();  // the rest of this opening is not asked again
            form.List1->SetListIndex(2);
            QVERIFY(!Run([&] { form.txtStudent->SetText(QStringLiteral("Cyd")); }, std::nullopt).asked);
            QCOMPARE(gStudents[2].Name, std::string("Cyd"));
            form.Unload();
        }
        frmProfiles form;  // the next opening asks again
        form.Load();
        form.List1->SetListIndex(0);
        // The lock is still closed from the call above and the new window remembers no entry, so
        // the question returns and cancelling it keeps "Ann".
        QVERIFY(Run([&] { form.txtStudent->SetText(QStringLiteral("Anne")); }, std::nullopt).asked);
        QCOMPARE(gStudents[0].Name, std::string("Ann"));
        form.Unload();
    }

    void wrongEntriesWaitLongerAfterTheThird() {
        MainReady ready;
        SetPassword(kPassword);
        // Loaded but not run as a modal dialog, so the test can press OK again and again and move
        // the clock in between without Run.
        frmPassword question;
        question.Load();
        for (int i = 0; i < 2; ++i) {
            question.txtPassword->setText(QStringLiteral("guess"));
            question.cmdOK->click();
            QCOMPARE(question.lblMessage->text(), QStringLiteral("That is not the teacher password."));
            QVERIFY(question.txtPassword->text().isEmpty());
        }
        // The third wrong entry starts the wait of 5 seconds; the two before it only gave the
        // plain message and an emptied box.
        question.txtPassword->setText(QStringLiteral("guess"));
        question.cmdOK->click();
        QCOMPARE(question.lblMessage->text(),
                 QStringLiteral("That is not the teacher password. Too many wrong entries: wait 5 seconds "
                                "before the next try."));
        // At 4 of 5 seconds even the right password is refused, and the message counts down to the
        // 1 second left.
        ready.now += 4s;
        question.txtPassword->setText(QString::fromStdString(kPassword));
        question.cmdOK->click();
        QCOMPARE(question.lblMessage->text(),
                 QStringLiteral("Too many wrong entries: wait 1 second more, then try again."));
        QVERIFY(!question.Unlocked());
        // Exactly 5 seconds after the third entry the wait is over, and the same password is
        // accepted.
        ready.now += 1s;
        question.txtPassword->setText(QString::fromStdString(kPassword));
        question.cmdOK->click();
        QVERIFY(question.Unlocked());
        QVERIFY(gTeacherLock.IsOpen(gTeacherSettings.passwordHash));
    }

    // --- the Settings tab --------------------------------------------------------------------

    void theTeacherWindowHasTheSettingsTab() {
        MainReady ready;
        frmTeacher teacher;
        QTabWidget* tabs = teacher.tabTeacher;
        // Stays -1 when no tab has that title, which fails the check before the index is used.
        int index = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Settings")) index = i;
        QVERIFY(index >= 0);
        QVERIFY(qobject_cast<tabSettings*>(tabs->widget(index)) != nullptr);
    }

    // The contact the teacher sets is the one the general help names; cleared, it names none.
    void theSchoolContactIsSavedAndShownInTheHelp() {
        MainReady ready;
        // Builds a new help window for each call, so the text reflects the settings of that
        // moment.
        const auto helpText = [] {
            frmHelp help;
            help.Load();
            return help.findChild<HtmlView*>(QStringLiteral("WB"))->toPlainText();
        };
        QVERIFY(!helpText().contains(QStringLiteral("example.org")));
        // Makes sure that the word is absent without a contact; otherwise the checks after saving
        // and clearing would prove nothing.
        QVERIFY(!helpText().contains(QStringLiteral("contact")));
        {
            tabSettings tab;
            QCOMPARE(tab.txtSchoolContact->Text(), QString());
            // The blanks around the text have to be trimmed, and the & has to come through
            // unchanged both in the settings file and in the help, which is shown as HTML.
            tab.txtSchoolContact->SetText(QStringLiteral("  Mrs Berg, office 12 & berg@school.example "));
            tab.cmdSaveContact->click();
        }
        // The line breaks on both sides pin down a whole line, so a blank left at the end would
        // fail the check.
        QVERIFY(SettingsBytes().contains("\nschool-contact Mrs Berg, office 12 & berg@school.example\n"));
        QCOMPARE(gTeacherSettings.schoolContact, std::string("Mrs Berg, office 12 & berg@school.example"));
        QVERIFY(helpText().contains(QStringLiteral("please contact Mrs Berg, office 12 & berg@school.example")));
        tabSettings again;  // read back from the file
        QCOMPARE(again.txtSchoolContact->Text(), QStringLiteral("Mrs Berg, office 12 & berg@school.example"));
        again.txtSchoolContact->SetText(QString());
        again.cmdSaveContact->click();
        // Clearing the contact drops its line altogether instead of leaving a key without a value.
        QVERIFY(!SettingsBytes().contains("school-contact"));
        QVERIFY(!helpText().contains(QStringLiteral("contact")));
    }

    void settingChangingAndRemovingThePassword() {
        MainReady ready;
        tabSettings tab;
        // Without a password there is nothing to confirm, remove or lock, so the box for the
        // current one is hidden and both buttons are off.
        QVERIFY(tab.txtOldPassword->isHidden());
        QCOMPARE(tab.cmdSetPassword->text(), QStringLiteral("Set Password"));
        QVERIFY(!tab.cmdRemovePassword->isEnabled() && !tab.cmdLockNow->isEnabled());

        // Sets all three boxes each time, so nothing typed in an earlier step is left over; {}
        // empties a box.
        const auto fill = [&](const QString& old, const QString& fresh, const QString& again) {
            tab.txtOldPassword->setText(old);
            tab.txtNewPassword->setText(fresh);
            tab.txtRepeatPassword->setText(again);
        };
        // Refused: too short, and two different entries. Nothing is written.
        fill({}, QStringLiteral("abc"), QStringLiteral("abc"));
        tab.cmdSetPassword->click();
        QCOMPARE(tab.lblPasswordMessage->text(),
                 QStringLiteral("The new password needs at least 4 characters."));
        fill({}, QStringLiteral("apple tree"), QStringLiteral("apple three"));
        tab.cmdSetPassword->click();
        QVERIFY(tab.lblPasswordMessage->text().startsWith(
            QStringLiteral("The two new passwords are not the same")));
        QVERIFY(SettingsBytes().isEmpty());

        fill({}, QStringLiteral("apple tree"), QStringLiteral("apple tree"));
        tab.cmdSetPassword->click();
        QVERIFY(tab.lblPasswordMessage->text().startsWith(QStringLiteral("The password is set.")));
        // After success the typed passwords must not stay in the window.
        for (QLineEdit* box : {tab.txtOldPassword, tab.txtNewPassword, tab.txtRepeatPassword})
            QVERIFY(box->text().isEmpty());
        // Kept for comparison: the refused change further down has to leave the file identical
        // byte for byte.
        const QByteArray bytes = SettingsBytes();
        // The file holds an Argon2id hash, whose text begins with the name of the method; the
        // typed words must not appear in it.
        QVERIFY(bytes.contains("\npassword $argon2id$"));
        QVERIFY(!bytes.contains("apple"));
        QVERIFY(VerifyPassword(gTeacherSettings.passwordHash, "apple tree"));
        QVERIFY(!tab.txtOldPassword->isHidden());
        QCOMPARE(tab.cmdSetPassword->text(), QStringLiteral("Change Password"));
        QVERIFY(tab.cmdRemovePassword->isEnabled() && tab.cmdLockNow->isEnabled());

        // Changing and removing ask for the current one.
        fill(QStringLiteral("wrong"), QStringLiteral("plum tree"), QStringLiteral("plum tree"));
        tab.cmdSetPassword->click();
        QCOMPARE(tab.lblPasswordMessage->text(), QStringLiteral("The current password is not right."));
        QCOMPARE(SettingsBytes(), bytes);
        fill(QStringLiteral("apple tree"), QStringLiteral("plum tree"), QStringLiteral("plum tree"));
        tab.cmdSetPassword->click();
        QCOMPARE(tab.lblPasswordMessage->text(), QStringLiteral("The password is changed."));
        QVERIFY(VerifyPassword(gTeacherSettings.passwordHash, "plum tree"));
        QVERIFY(!SettingsBytes().contains("plum"));

        // After the change the old password no longer counts, not even for removal.
        fill(QStringLiteral("apple tree"), {}, {});
        tab.cmdRemovePassword->click();
        QCOMPARE(tab.lblPasswordMessage->text(), QStringLiteral("The current password is not right."));
        QVERIFY(gTeacherSettings.HasPassword());
        fill(QStringLiteral("plum tree"), {}, {});
        tab.cmdRemovePassword->click();
        QVERIFY(tab.lblPasswordMessage->text().startsWith(QStringLiteral("The password is removed")));
        QVERIFY(!SettingsBytes().contains("password $"));
        QVERIFY(!gTeacherSettings.HasPassword());
        QVERIFY(tab.txtOldPassword->isHidden());
    }

    void lockNowLocksAndClosesTheTeacherWindow() {
        MainReady ready;
        SetPassword(kPassword);
        const Outcome outcome = Run(
            [&] {
                // Has to exist before the click below, because the teacher window is handled while
                // that click is still running. Verify() afterwards confirms that the handler had
                // its turn.
                ModalWatcher inside([](QWidget* window) {
                    auto* teacher = qobject_cast<frmTeacher*>(window);
                    QVERIFY(teacher != nullptr);
                    auto* tab = teacher->findChild<tabSettings*>();
                    QVERIFY(tab != nullptr);
                    // The entry has opened the lock at this point, so the closed lock checked at
                    // the end is a real change.
                    QVERIFY(gTeacherLock.IsOpen(gTeacherSettings.passwordHash));
                    tab->cmdLockNow->click();
                });
                ready.form.cmdTeacher->click();
                QVERIFY(inside.Verify());
            },
            kPassword);
        QVERIFY(outcome.asked);
        QVERIFY(!gTeacherLock.IsOpen(gTeacherSettings.passwordHash));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // Through the real editors: a click opens the one editor of that cell, the choice saves.
    void extraTimeIsChosenForEachStudent() {
        MainReady ready;
        // Shares the name but has its own id, 77. The grid therefore numbers both Anns, and extra
        // time given to one must not reach the other.
        gStudents.push_back(Student{"Ann", 0, FreshResults(), false, 77});  // a second Ann
        tabSettings tab;
        tab.resize(700, 500);
        // The tab has to be on screen, since the test sends real mouse clicks to the positions of
        // the cells.
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        QTableView* grid = tab.grdExtraTime;
        QAbstractItemModel* model = grid->model();
        const auto text = [&](int row, int col) { return model->index(row, col).data().toString(); };
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(text(0, 0), QStringLiteral("Ann  (1 of 2 students)"));
        QCOMPARE(text(1, 0), QStringLiteral("Bo"));
        QCOMPARE(text(2, 0), QStringLiteral("Ann  (2 of 2 students)"));
        QVERIFY(tab.lblExtraTimeNote->text().contains(
            QStringLiteral("another student of the same name does not share it")));
        QVERIFY(tab.lblSharedFolderNote->text().contains(QStringLiteral("no protection against someone")));
        QVERIFY(tab.lblSharedFolderNote->text().contains(QStringLiteral("a class server")));
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Test Time in Arithmetic"));
        QCOMPARE(text(0, 3), QStringLiteral("30 secs"));
        QVERIFY(!(model->index(0, 2).flags() & Qt::ItemIsEditable));  // seconds only for "+ seconds"
        QVERIFY(grid->findChildren<QComboBox*>().isEmpty());
        QVERIFY(grid->findChildren<QSpinBox*>().isEmpty());

        // What the event loop does next: queued commits, then editors closed and deleted.
        const auto settle = [] {
            QApplication::processEvents();
            // processEvents() does not carry out deletions requested with deleteLater() here, so
            // they are sent explicitly. Without this, findChildren would still count editors that
            // are already closed.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // The editor open, or nothing when the cell takes no editing.
        const auto click = [&](int row, int col) -> QWidget* {
            // visualRect gives viewport coordinates, so the click goes to the viewport and not to
            // the grid around it.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(row, col)).center());
            QWidget* editor = grid->indexWidget(model->index(row, col));
            const int editors = static_cast<int>(grid->findChildren<QComboBox*>().size() +
                                                 grid->findChildren<QSpinBox*>().size());
            // QCOMPARE leaves with a plain `return;`, which does not compile in a lambda returning
            // QWidget*, so it sits in a small void one.
            [&] { QCOMPARE(editors, editor ? 1 : 0); }();
            return editor;
        };
        // Picks an entry in the choice column: of the five, the test uses 0 for none, 2 for +50%
        // and 4 for a number of seconds.
        const auto choose = [&](int row, int index) {
            auto* choice = qobject_cast<QComboBox*>(click(row, 1));
            QVERIFY(choice);
            QCOMPARE(choice->count(), 5);
            choice->setCurrentIndex(index);
            settle();
            QVERIFY(grid->findChildren<QComboBox*>().isEmpty());  // gone once chosen
        };

        // Half of 30 seconds is 15, so the row shows 45.
        choose(0, 2);
        QCOMPARE(text(0, 1), QStringLiteral("+50%"));
        QCOMPARE(text(0, 3), QStringLiteral("45 secs (30 + 50%)"));
        QCOMPARE(text(2, 3), QStringLiteral("30 secs"));  // the other Ann has none
        // The saved line names the student by id first, which is what tells the two Anns apart.
        const QByteArray ann = QByteArray::fromStdString(IdText(gStudents[0].Id));
        QVERIFY(SettingsBytes().contains("\nextra-time 50% id:" + ann + " Ann\n"));
        // A percentage leaves nothing to type, so the seconds cell opens no editor.
        QVERIFY(!click(0, 2));

        // Choosing seconds saves at once with 30 as the first value, which makes the cell in
        // column 2 editable for the next step.
        choose(1, 4);
        QCOMPARE(text(1, 2), QStringLiteral("30 secs"));
        QVERIFY(SettingsBytes().contains(" Bo\n"));
        auto* seconds = qobject_cast<QSpinBox*>(click(1, 2));
        QVERIFY(seconds);
        seconds->setValue(20);
        // Return commits the number; 30 + 20 gives the 50 seconds shown in the row.
        QTest::keyClick(seconds, Qt::Key_Return);
        settle();
        QVERIFY(grid->findChildren<QSpinBox*>().isEmpty());
        QCOMPARE(text(1, 3), QStringLiteral("50 secs (30 + 20 secs)"));
        QVERIFY(SettingsBytes().contains("\nextra-time 20s id:" + QByteArray::fromStdString(IdText(gStudents[1].Id)) +
                                         " Bo\n"));

        // Going back to no extra time deletes Ann's entry instead of storing a zero, so only Bo's
        // is left.
        choose(0, 0);
        QVERIFY(!SettingsBytes().contains("Ann"));
        QCOMPARE(gTeacherSettings.ExtraTimeOf(gStudents[1].Id, "Bo"), ExtraTime::Seconds(20));
        QCOMPARE(gTeacherSettings.extraTime.size(), 1u);
    }

    // --- extra time in the main window --------------------------------------------------------

    void aTestLastsTheStudentsTime() {
        MainReady ready;
        frmMain& form = ready.form;
        SetExtraTime("Ann", ExtraTime::Percent(50));
        // Changes the student the way a user does: the button opens the students window, the list
        // selects, Escape closes it again.
        const auto choose = [&](int student) {
            ModalWatcher watcher([student](QWidget* window) {
                auto* students = qobject_cast<frmProfiles*>(window);
                QVERIFY(students != nullptr);
                students->List1->SetListIndex(student);
                QTest::keyClick(window, Qt::Key_Escape);
            });
            form.cmdSelectStudent->click();
            QVERIFY(watcher.Verify());
        };
        // The students window loads the class from the saved roster, so the students have to be on
        // disk before choose() opens it.
        QVERIFY(SaveStudents().ok);
        // Ann has 30 + 15 = 45 seconds and Bo the plain 30. Bo comes second, so Ann's extra time
        // would show up here if it stayed behind in the window.
        for (const auto& [student, seconds, caption] :
             {std::tuple{0, 45, "45 secs (30 + 50%)"}, std::tuple{1, 30, "30 secs"}}) {
            choose(student);
            QCOMPARE(form.lblDuration->text(), QString::fromLatin1(caption));
            QVERIFY(form.lblDuration->fontMetrics().horizontalAdvance(form.lblDuration->text()) <=
                    form.lblDuration->width());  // on one line, not cut
            form.cmdStartTest->click();
            QCOMPARE(form.lblTimeLeft->text(), QString::number(seconds));
            // The countdown and the full duration both have to start from the extended time, not
            // only the label.
            QCOMPARE(gnSecondsLeft, seconds);
            QCOMPARE(gnDuration, seconds);
            // Calls the timer's handler directly for one tick, so 45 becomes 44 without waiting a
            // second.
            form.Timer1_Timer();
            QCOMPARE(form.lblTimeLeft->text(), QString::number(seconds - 1));
            // Ends the test before the next round chooses another student.
            form.cmdStop->click();
            QVERIFY(!gbTestRunning);
        }
    }

    // Extra time is the student's: a rename keeps it, twice over gains nothing, and a deletion
    // removes it.
    void renamingAndDeletingInTheStudentsWindowCarryTheExtraTime() {
        ProfilesReady ready;
        LoadStudents();  // the class as the Teacher screen would see it
        SetExtraTime("Ann", ExtraTime::Percent(50));
        SetExtraTime("Bo", ExtraTime::Percent(100));
        // The id is noted now because the name changes below, while the extra time is looked up by
        // id.
        const Identity ann = gStudents[0].Id;
        {
            frmProfiles form;
            form.Load();
            form.List1->SetListIndex(0);
            form.txtStudent->SetText(QStringLiteral("Bo"));  // Bo's name does not bring Bo's time
            // Ann is called Bo for a moment and still has her own 50%, not the 100% of the real
            // Bo.
            QCOMPARE(gTeacherSettings.ExtraTimeOf(ann, "Bo"), ExtraTime::Percent(50));
            form.txtStudent->SetText(QStringLiteral("Anna"));  // typed letter by letter or at once
            // Selects the real Bo; deleting him has to remove his entry as well, which leaves one
            // of two.
            form.List1->SetListIndex(1);
            DialogAnswers answers;
            answers.Ok(QStringLiteral("Confirm Delete Student"));
            form.cmdDelete->click();
            QVERIFY(answers.Verify());
            form.Unload();
        }
        QCOMPARE(gTeacherSettings.extraTime.size(), 1u);
        QCOMPARE(gTeacherSettings.ExtraTimeOf(ann, "Anna"), ExtraTime::Percent(50));
        const QByteArray bytes = SettingsBytes();
        // The line keeps the name it was written with, Ann, although she is now Anna; the id is
        // what links it to her.
        QVERIFY(bytes.contains("\nextra-time 50% id:" + QByteArray::fromStdString(IdText(ann)) + " Ann\n"));
        QVERIFY(!bytes.contains(" Bo\n"));
    }

    // --- the file -----------------------------------------------------------------------------

    void aDamagedSettingsFileIsReportedAndNothingIsLocked_data() {
        // Both guarded buttons of the main window are tried, since each has to carry on after the
        // message.
        QTest::addColumn<QString>("window");
        QTest::newRow("Tests") << QStringLiteral("frmTests");
        QTest::newRow("Teacher") << QStringLiteral("frmTeacher");
    }

    // The message, and then the window that was asked for: no second click.
    void aDamagedSettingsFileIsReportedAndNothingIsLocked() {
        QFETCH(QString, window);
        MainReady ready;
        // The first line is well formed and the hash in the second breaks off, so the password
        // cannot be read.
        WriteSettingsBytes("Lernova settings 1\npassword $argon2id$v=19$m=65536,t=2,p=1$cut off\n");
        DialogAnswers answers;
        answers.StopOk(QStringLiteral("Lernova"));
        QPushButton* button = window == QStringLiteral("frmTests") ? ready.form.cmdTest : ready.form.cmdTeacher;
        const Outcome outcome = Run([&] { button->click(); }, std::nullopt);
        // Comes before front(), which needs at least one shown dialog.
        QVERIFY(answers.Verify());
        const QString prompt = answers.Shown().front().prompt;
        QVERIFY(prompt.contains(QStringLiteral("could not be read")));
        QVERIFY(prompt.contains(QStringLiteral("without a teacher password")));
        // With no readable password the program does not lock the teacher out: no question comes
        // and the window opens.
        QVERIFY(!outcome.asked);
        QCOMPARE(outcome.opened, window);
        // The unreadable file is kept under a numbered name, so its contents are not lost.
        QVERIFY(QFile::exists(QString::fromStdString(SettingsFilePath() + ".damaged-1")));
    }

    // The README's way out: delete the line starting with "password" in Lernova_Settings.txt.
    void aForgottenPasswordIsRemovedWithItsLine() {
        MainReady ready;
        SetPassword(kPassword);
        // A second setting in the file shows that removing the password line leaves the others
        // usable.
        SetExtraTime("Ann", ExtraTime::Percent(25));
        // Splitting and joining on the same character restores the other lines exactly; a final
        // line break survives as an empty last element.
        QList<QByteArray> lines = SettingsBytes().split('\n');
        lines.removeIf([](const QByteArray& line) { return line.startsWith("password"); });
        WriteSettingsBytes(lines.join('\n'));

        // gTeacherSettings still held the hash before this click, so the missing question shows
        // that the action reads the file again.
        const Outcome outcome = Run([&] { ready.form.cmdTeacher->click(); }, std::nullopt);
        QVERIFY(!outcome.asked);
        QCOMPARE(outcome.opened, QStringLiteral("frmTeacher"));
        QCOMPARE(gTeacherSettings.ExtraTimeOf(gStudents[0].Id, "Ann"), ExtraTime::Percent(25));
    }
};

QTEST_MAIN(tst_teacher_settings)
#include "tst_teacher_settings.moc"
