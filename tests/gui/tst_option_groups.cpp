// Every option group of every window acts alike: a click selects that button alone in its
// container, leaves the other groups as they were, and a click on the selected one keeps it.
#include <QApplication>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <map>
#include <memory>

#include "editor/frmTests.h"
#include "profiles/frmProfiles.h"
#include "store/store.h"
#include "support/dialog_answers.h"
#include "support/temp_data_folder.h"
#include "teacher/core/question_file.h"
#include "teacher/frmPassword.h"
#include "teacher/frmQuestionPreview.h"
#include "teacher/frmTeacher.h"
#include "testing/frmMain.h"

using namespace lernova;

namespace {

// Taken afresh before each click, so that two moments can be compared button by button. The search
// goes through nested containers and includes hidden and disabled options.
std::map<const QRadioButton*, bool> States(const QWidget& window) {
    std::map<const QRadioButton*, bool> states;
    for (const QRadioButton* option : window.findChildren<QRadioButton*>()) states[option] = option->isChecked();
    return states;
}

// An option without an object name goes by its caption, so that a failure message can still tell
// which button it means.
QString NameOf(const QRadioButton* option) {
    return option->objectName().isEmpty() ? option->text() : option->objectName();
}

// Clicks every enabled option of `window` twice and checks what changed.
void WalkOptions(QWidget& window, const QString& what) {
    // This list is made once and its pointers are used to the end, so a click must not delete an
    // option of the window.
    const QList<QRadioButton*> options = window.findChildren<QRadioButton*>();
    for (QRadioButton* option : options) {
        // Asked when the option's turn comes, since an earlier click may have enabled or disabled
        // it. A disabled button ignores click() and would fail the check below.
        if (!option->isEnabled()) continue;
        const QString where = what + QStringLiteral(": ") + NameOf(option);
        // The first click selects the option; the second finds it already on and must leave it so.
        // The states are taken again in between, so the second click is measured against the
        // result of the first.
        for (int click = 0; click < 2; ++click) {
            const auto before = States(window);
            option->click();
            QApplication::processEvents();
            // A failed check returns from WalkOptions only: the test is marked as failed, but its
            // slot goes on.
            QVERIFY2(option->isChecked(), qPrintable(where + QStringLiteral(" is not selected after a click")));
            for (const QRadioButton* other : window.findChildren<QRadioButton*>()) {
                if (other == option) continue;
                // A group is the options with the same direct parent. With A and B in one frame
                // and C in another, a click on B must leave A off and C as it was.
                if (other->parentWidget() == option->parentWidget())
                    QVERIFY2(!other->isChecked(),
                             qPrintable(where + QStringLiteral(" left ") + NameOf(other) + QStringLiteral(" on")));
                else
                    QVERIFY2(other->isChecked() == before.at(other),
                             qPrintable(where + QStringLiteral(" changed ") + NameOf(other) +
                                        QStringLiteral(" of another group")));
            }
        }
    }
}

}  // namespace

class tst_option_groups : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ResetAll();
        folder_ = std::make_unique<TempDataFolder>();
        SetDataPaths(folder_->PathStd());
        gsOpSymbol = {"+", "-", "x", "/"};
        BuildDefaultTests();
        gStudents = {Student{"Ann", 0, FreshResults(), true}, Student{"Ben", 2, FreshResults(), false}};
        gnCurrentStudent = 0;
        gsCurrentStudent = "Ann";
    }
    // The windows are locals of the test slots, so they are gone before the store is reset and the
    // folder released.
    void cleanup() {
        ResetAll();
        folder_.reset();
    }

    void mainWindow() {
        DialogAnswers answers;
        frmMain form(folder_->Path());
        form.Load();
        form.InitQuestions();
        form.EnsureTestSurface();
        // Set before show(), so that the start-up's students window does not open over the
        // options.
        form.mbActivated = true;
        form.show();
        WalkOptions(form, QStringLiteral("frmMain"));
        QVERIFY(answers.Verify());
    }

    void studentsWindow() {
        DialogAnswers answers;
        frmProfiles form;
        form.Load();
        form.show();
        WalkOptions(form, QStringLiteral("frmProfiles"));
        QVERIFY(answers.Verify());
    }

    void testsEditor() {
        DialogAnswers answers;
        frmTests form;
        form.show();
        WalkOptions(form, QStringLiteral("frmTests"));
        QVERIFY(answers.Verify());
    }

    // Each tab as the teacher opens it.
    void teacherWindow() {
        DialogAnswers answers;
        frmTeacher form;
        form.show();
        for (int tab = 0; tab < form.tabTeacher->count(); ++tab) {
            form.tabTeacher->setCurrentIndex(tab);
            QApplication::processEvents();
            // Only this tab's page is searched, so options on the other pages are not compared
            // here.
            WalkOptions(*form.tabTeacher->widget(tab), form.tabTeacher->tabText(tab));
        }
        QVERIFY(answers.Verify());
    }

    void teacherBoxes() {
        DialogAnswers answers;
        const QuestionFile file = ReadQuestionBytes("K;Which barks;dog;cat;cow;hen\n");
        frmQuestionPreview preview(
            file, QStringLiteral("a.csv"),
            {QStringLiteral("They go into \"Spelling\"."), QStringLiteral("Import 1 Question"), {}});
        preview.show();
        WalkOptions(preview, QStringLiteral("frmQuestionPreview"));
        frmPassword password;
        password.show();
        WalkOptions(password, QStringLiteral("frmPassword"));
        QVERIFY(answers.Verify());
    }

private:
    std::unique_ptr<TempDataFolder> folder_;
};

QTEST_MAIN(tst_option_groups)
#include "tst_option_groups.moc"
