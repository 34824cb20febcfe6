// The teacher's window: reached from the main window's button column, modal, and the main
// window showing the store as the teacher left it.
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "store/store.h"
#include "support/modal_watcher.h"
#include "support/temp_data_folder.h"
#include "teacher/frmTeacher.h"
#include "testing/frmMain.h"
#include "toolkit/twips.h"

using namespace lernova;

// Each test builds its own main window over a temporary data folder and drives the controls
// directly. ResetAll runs before each test because the tests write to global store variables such
// as gStudents and gSubjectLevels.
class tst_frmTeacher : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetAll(); }

    void teacherButtonSitsBetweenHelpAndExit() {
        TempDataFolder program;
        frmMain form(program.Path());
        form.Load();
        QCOMPARE(form.cmdTeacher->text(), QStringLiteral("Teacher"));
        QCOMPARE(form.cmdTeacher->x(), form.cmdHelp->x());
        QCOMPARE(form.cmdTeacher->size(), form.cmdHelp->size());
        // QRect::bottom() is top + height - 1, so these strict comparisons let the buttons touch
        // but not share a pixel row.
        QVERIFY(form.cmdTeacher->geometry().top() > form.cmdHelp->geometry().bottom());
        QVERIFY(form.cmdTeacher->geometry().bottom() < form.cmdExit->geometry().top());
        form.ButtonsInvisible();
        // isHidden reads the button's own state, so the result does not depend on the window being
        // on screen.
        QVERIFY(form.cmdTeacher->isHidden());
        form.ButtonsVisible();
        QVERIFY(!form.cmdTeacher->isHidden());
    }

    void opensModallyAndTheMainWindowShowsTheStoreAfterwards() {
        TempDataFolder program;
        frmMain form(program.Path());
        form.Load();
        form.InitQuestions();
        gStudents = {Student{"Ann", 0, FreshResults(), true}};
        gnCurrentStudent = 0;
        gsCurrentStudent = "Ann";
        form.Frame1->show();

        QString caption;
        bool modal = false;
        bool surfaceHidden = false;
        // The watcher must exist before the click: a modal window holds up click() until it
        // closes.
        ModalWatcher watcher([&](QWidget* window) {
            // Findings are copied out and checked later. A failing QVERIFY in here would return
            // from the lambda before Escape is sent.
            caption = window->windowTitle();
            modal = QApplication::activeModalWidget() == window;
            surfaceHidden = form.Frame1->isHidden();
            // What a tab may change: a subject's time.
            gSubjectLevels[0].Duration = 45;
            QTest::keyClick(window, Qt::Key_Escape);
        });
        form.cmdTeacher->click();
        QVERIFY(watcher.Verify());
        QCOMPARE(caption, QStringLiteral("Lernova: Teacher"));
        QVERIFY(modal);
        QVERIFY(surfaceHidden);
        QVERIFY(!form.Frame1->isHidden());
        // The callback wrote to the store alone, so this text shows that the main window read it
        // again.
        QCOMPARE(form.lblDuration->text(), QStringLiteral("45 secs"));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

QTEST_MAIN(tst_frmTeacher)
#include "tst_frmTeacher.moc"
