// A save that waits for another copy's data lock: the window keeps painting, the pointer is
// busy, a line says who has the folder and how long this copy waits, and it goes again.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "store/folder_lock.h"
#include "store/lock_holder.h"
#include "store/store.h"
#include "support/temp_data_folder.h"
#include "testing/frmMain.h"
#include "toolkit/busy.h"
#include "toolkit/lock_wait.h"

using namespace lernova;


class tst_lock_wait : public QObject {
    Q_OBJECT
private slots:
    void aWaitingSaveSaysWhoHasTheFolderAndPaints() {
        TempDataFolder program;
        ResetAll();
        frmMain form(program.Path());
        form.Load();
        form.InitQuestions();
        gStudents = {Student{"Ann", 0, FreshResults(), true}};
        gnCurrentStudent = 0;
        form.Frame1->show();
        form.fraStartTest->show();
        form.mbActivated = true;  // shown without the start-up's students window
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        const pid_t holder = HoldLockInChild(gsDataPath + kDataLockName);
        QVERIFY(holder > 0);
        QStringList lines;
        int paints = 0;
        bool busy = true;
        // Runs inside the wait, as the window's events do.
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            lines << LockWaitLine();
            busy = busy && BusyPointerShown();
            form.repaint();
            ++paints;
        });
        look.start(250);
        QTimer::singleShot(1800, this, [holder] { ::kill(holder, SIGKILL); });
        form.optLevel(4)->setChecked(true);  // saved at once: waits for the holder
        look.stop();
        ::waitpid(holder, nullptr, 0);

        QVERIFY2(paints >= 4, qPrintable(QString::number(paints)));
        QVERIFY(busy);
        lines.removeAll(QString());
        QVERIFY(!lines.isEmpty());
        const QString first = lines.first();
        QVERIFY2(first.contains(QStringLiteral("(process %1)").arg(holder)), qPrintable(first));
        QVERIFY2(first.contains(QString::fromStdString(ThisComputer())), qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("more seconds at most")), qPrintable(first));
        QVERIFY2(lines.last() != first, "the seconds left do not count down");  // 39, then 38
        QCOMPARE(LockWaitLine(), QString());  // gone with the wait
        QVERIFY(!BusyPointerShown());
        // and the save went through once the lock was free
        const std::string data = gsDataPath;
        ResetStore();
        SetDataPaths(data);
        QVERIFY(LoadStudents().outcome == LoadOutcome::Loaded);
        QCOMPARE(gStudents.at(0).Level, 4);
    }
};

QTEST_MAIN(tst_lock_wait)
#include "tst_lock_wait.moc"
