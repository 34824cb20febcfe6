// The main window's start-up: data folder, blank page, the store, the students window first.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QApplication>
#include <set>

#include "store/data_folder.h"
#include "store/store.h"
#include "support/dialog_answers.h"
#include "support/modal_watcher.h"
#include "support/temp_data_folder.h"
#include "testing/command_line.h"
#include "testing/frmMain.h"
#include "toolkit/busy.h"
#include "toolkit/icons.h"

using namespace lernova;

namespace {

// A file that is missing or cannot be opened gives an empty array, so comparing it with expected
// text fails and needs no separate check for existence.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held but makes no folders, so the callers create the folder first. The
// file is closed when the function returns, before the program under test looks at it.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Closes the students window with Esc when it opens, after checking the main window hides.
struct CloseStudentsWindow {
    // The callback keeps a pointer to this object and a reference to the form, so neither may move
    // or go away while the watcher is active. Create it before Form_Activate, which does not
    // return until the students window is closed.
    explicit CloseStudentsWindow(frmMain& main)
        : watcher([&main, this](QWidget* window) {
              name = window->objectName();
              // Has to be read while the window is still open; once Esc has closed it, the main
              // window goes on and shows its surface.
              surfaceHidden = main.Frame1->isHidden();
              QTest::keyClick(window, Qt::Key_Escape);
          }) {}
    ModalWatcher watcher;
    QString name;
    bool surfaceHidden = false;
};

// Notes whether the test surface was built when the students window was shown.
struct SurfaceAtStudentsShow : QObject {
    // A filter on the application sees the events of every widget in its thread, so the students
    // window need not exist yet. Qt removes the filter when this object is destroyed.
    explicit SurfaceAtStudentsShow(frmMain& main) : main(main) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter runs before the window itself handles the event, so the surface is looked at as
        // early as the showing can be noticed.
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("frmProfiles")) {
            shown = true;
            builtBefore = main.fraQuestion_Math != nullptr;
        }
        // False lets the event go on to its receiver; true would swallow it.
        return false;
    }
    frmMain& main;
    bool shown = false;
    bool builtBefore = false;
};

}  // namespace

class tst_frmMain_startup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and each row of data. The store and the paths
    // are globals, so without it a test would start with what the one before it left behind.
    void init() { ResetAll(); }

    void firstStartInAnEmptyFolder() {
        TempDataFolder program;
        frmMain form(program.Path(), program.FilePath(QStringLiteral("user")));
        form.Load();
        QVERIFY(IconsReadAheadPending());  // for the first-name box, while the windows are made
        const QString data = QDir(program.Path()).filePath(QStringLiteral("data"));
        QVERIFY(QDir(data).exists());
        QCOMPARE(QString::fromStdString(gsTestsFile),
                 QDir(data).filePath(QStringLiteral("Skolaro_Tests.dat")));

        DialogAnswers answers;
        // The answer has to be waiting before Form_Activate: the name box and the students window
        // both open inside that call, and it returns only after they are closed.
        answers.Input(QStringLiteral("Ann"), QStringLiteral("Welcome to the Skolaro program"));
        CloseStudentsWindow students(form);
        form.Form_Activate();

        QVERIFY(students.watcher.Verify());
        QVERIFY(answers.Verify());
        QCOMPARE(students.name, QStringLiteral("frmProfiles"));
        QVERIFY(students.surfaceHidden);  // the students window comes before the test surface
        QCOMPARE(ReadAll(QDir(data).filePath(QStringLiteral("blank.html"))), QByteArray("<HTML></HTML>\r\n"));
        QVERIFY(QFile::exists(QDir(data).filePath(QStringLiteral("Skolaro_Students.dat"))));
        // Only the students are saved at a first start. The subjects checked below are defaults
        // held in memory, with no tests file behind them.
        QVERIFY(!QFile::exists(QDir(data).filePath(QStringLiteral("Skolaro_Tests.dat"))));

        QCOMPARE(form.cmbSubject->ListCount(), 6);
        QCOMPARE(form.cmbSubject->ListIndex(), 0);
        QCOMPARE(form.cmbSubject->ItemText(5), QStringLiteral("Science"));
        QCOMPARE(form.lblStudent->text(), QStringLiteral("Ann"));
        QCOMPARE(form.lblSubject->text(), QStringLiteral("Arithmetic"));
        QCOMPARE(form.lblDuration->text(), QStringLiteral("30 secs"));
        QCOMPARE(form.lblLevel->text(), QStringLiteral("K"));
        QVERIFY(!form.Frame1->isHidden());
        QVERIFY(!form.fraStartTest->isHidden());
        // Once the students window is closed, the main window stands ready to start a test: the
        // surface and the start panel are showing and the splash is gone.
        QVERIFY(form.fraSplash->isHidden());
        QCOMPARE(gsOpSymbol, (std::array<std::string, 4>{"+", "-", "x", "/"}));
        QVERIFY(!IconsReadAheadPending());

        // A later start shows no box to begin with: nothing is looked up for one.
        frmMain later(program.Path(), program.FilePath(QStringLiteral("user")));
        // The students file now exists in this folder, which is what makes this start differ from
        // the first.
        later.Load();
        QVERIFY(!IconsReadAheadPending());
    }

    // The students window must not wait for the questions' widgets and fonts; they are ready
    // by the time the user leaves it, and a test then runs on them. The students window
    // shows the normal pointer, though the start-up around it is busy.
    void theTestSurfaceIsBuiltOnceTheStudentsWindowIsUp() {
        TempDataFolder program;
        frmMain form(program.Path());
        form.Load();
        DialogAnswers answers;
        answers.Input(QStringLiteral("Ann"), QStringLiteral("Welcome to the Skolaro program"));
        // Installed before the activation, since it has to witness the moment at which the
        // students window is shown.
        SurfaceAtStudentsShow atShow(form);
        bool builtWhileOpen = false;
        // Both flags start at the value that fails, so a callback that never ran, or stopped at
        // its first check, cannot pass for a success.
        bool waitPointer = true;
        ModalWatcher students([&](QWidget* window) {
            QVERIFY(QTest::qWaitForWindowExposed(window));
            // qWaitFor keeps the event loop running, which gives the building of the surface its
            // chance while the window stays open. It ends as soon as the surface is there, and
            // after two seconds at the latest.
            builtWhileOpen = QTest::qWaitFor([&] { return form.fraQuestion_Math != nullptr; }, 2000);
            waitPointer = BusyPointerShown();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        form.Form_Activate();
        QVERIFY(students.Verify());
        QVERIFY(atShow.shown);
        // Together with the next check this fixes the order: the window is shown first, then the
        // surface is built, and only then is the window closed.
        QVERIFY(!atShow.builtBefore);
        QVERIFY(builtWhileOpen);
        QVERIFY(!waitPointer);  // the students window waits for the person
        // Override cursors form a stack. A null pointer means that each busy cursor set during the
        // start has been taken off again.
        QCOMPARE(QApplication::overrideCursor(), nullptr);  // and the start-up is over

        form.cmdStartTest->click();
        QVERIFY(!form.fraQuestion_Math->isHidden());
        QVERIFY(!form.txtNum1->text().isEmpty() && !form.txtNum2->text().isEmpty());
        // Read right after the click, with no event loop in between, so the countdown still shows
        // the full 30 seconds.
        QCOMPARE(form.lblTimeLeft->text(), QStringLiteral("30"));
        // Ends the running test before the form is destroyed.
        form.cmdStop->click();
    }

    void theSequenceTableHoldsTheTwentyFourOrders() {
        TempDataFolder program;
        frmMain form(program.Path());
        form.Load();
        // Called directly, because this test never activates the form and needs only the table
        // filled.
        form.InitQuestions();
        QCOMPARE(gnSequence[0], (std::array<int16_t, 4>{0, 1, 2, 3}));
        QCOMPARE(gnSequence[1], (std::array<int16_t, 4>{0, 1, 3, 2}));
        QCOMPARE(gnSequence[23], (std::array<int16_t, 4>{3, 2, 1, 0}));
        // A set drops repeats, so 24 entries mean that no order occurs twice; four texts have 4 *
        // 3 * 2 * 1 = 24 orders.
        std::set<std::array<int16_t, 4>> distinct(gnSequence.begin(), gnSequence.end());
        QCOMPARE(distinct.size(), size_t{24});
        for (const auto& row : gnSequence) {
            QVERIFY(std::is_permutation(row.begin(), row.end(), gnSequence[0].begin()));
        }
        // 24 different permutations in ascending order leave only one possible table, so these
        // checks together fix each row, not just the three compared above.
        QVERIFY(std::is_sorted(gnSequence.begin(), gnSequence.end()));
    }

    void anExistingBlankPageIsLeftAlone() {
        TempDataFolder program;
        const QString data = QDir(program.Path()).filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        const QString blank = QDir(data).filePath(QStringLiteral("blank.html"));
        // Differs from what the program writes itself, so a page written anew would be noticed.
        QVERIFY(WriteAll(blank, "<p>kept</p>"));

        frmMain form(program.Path());
        form.Load();
        DialogAnswers answers;
        // Cancelling the name box does not end the start: the students window still opens and has
        // to be closed.
        answers.InputCancel(QStringLiteral("Welcome to the Skolaro program"));
        CloseStudentsWindow students(form);
        form.Form_Activate();
        QVERIFY(students.watcher.Verify());
        QCOMPARE(ReadAll(blank), QByteArray("<p>kept</p>"));
    }

    void aSecondActivationDoesNotStartAgain() {
        TempDataFolder program;
        frmMain form(program.Path());
        form.Load();
        {
            // The block ends the first start's answers and watcher, so that they cannot take a box
            // or a window meant for the strict ones below.
            DialogAnswers answers;
            answers.Input(QStringLiteral("Ann"));
            CloseStudentsWindow students(form);
            form.Form_Activate();
            QVERIFY(students.watcher.Verify());
        }
        // Changed in memory only. A second start would load the subjects again and bring the old
        // name back, which is how it would show.
        gSubjects[2].Name = "Changed in memory";
        DialogAnswers none;  // any box now would fail the test
        // Closes any window that does open, so a failure is reported instead of leaving the test
        // waiting in a modal window.
        ModalWatcher noWindow([](QWidget* window) { window->close(); });
        form.Form_Activate();
        // Gives a window that was only scheduled 50 ms to appear before its absence is checked.
        QTest::qWait(50);
        QVERIFY(!noWindow.Seen());
        QCOMPARE(gSubjects[2].Name, std::string("Changed in memory"));
        // Still 6: filling the list a second time without clearing it would give 12.
        QCOMPARE(form.cmbSubject->ListCount(), 6);
    }

    void aDamagedTestsFileIsReportedAndTheDefaultsUsed() {
        TempDataFolder program;
        const QString data = QDir(program.Path()).filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        const QString tests = QDir(data).filePath(QStringLiteral("Skolaro_Tests.dat"));
        // The length is needed because the bytes contain zeros: four and the seven of "garbage"
        // make 11. Without it the array would end at the first zero.
        QVERIFY(WriteAll(tests, QByteArray("\x05\x00\x00\x00garbage", 11)));

        frmMain form(program.Path());
        form.Load();
        DialogAnswers answers;
        // In the order in which they appear: first the message about the file, then the question
        // for a name.
        answers.StopOk().Input(QStringLiteral("Ann"));
        CloseStudentsWindow students(form);
        form.Form_Activate();
        QVERIFY(answers.Verify());
        QVERIFY(answers.Shown().front().prompt.contains(tests));
        // This is the last index, not the number of subjects: the defaults fill the list with six,
        // 0 to 5.
        QCOMPARE(gnSubjectCount, 5);
        QVERIFY(!QFile::exists(tests));  // set aside under another name, not lost
        // Exactly one file whose name begins this way is left. As the plain name is gone, it is
        // the damaged one under its new name, and no fresh tests file was saved.
        QCOMPARE(QDir(data).entryList(QStringList{QStringLiteral("Skolaro_Tests.dat*")}, QDir::Files).size(),
                 1);
    }

    void anUnwritableProgramFolderUsesTheUserFolder() {
        TempDataFolder root;
        const QString program = root.FilePath(QStringLiteral("program"));
        // Nothing can be created below a path that is a file, whatever rights the user running the
        // test has; taking away write permission would not stop root.
        QVERIFY(WriteAll(program, "a file where the program folder would be"));
        const QString user = root.FilePath(QStringLiteral("user/data"));
        frmMain form(program, user);
        form.Load();
        // gsDataPath ends in a slash, unlike the paths the tests build.
        QCOMPARE(QString::fromStdString(gsDataPath), user + QLatin1Char('/'));
        QVERIFY(QDir(user).exists());
    }

    // An installed copy (its module where installing puts it) takes the configuration file's
    // folder, or tells what is wrong with the file and keeps the data in the user's folder; it
    // never writes beside itself, though it could.
    void anInstalledCopyFollowsTheConfigurationFile() {
        TempDataFolder root;
        const QString program = root.FilePath(QStringLiteral("usr/bin"));
        // Asking the program for its layout keeps the test right when the install paths change.
        const InstallLayout layout = ThisInstallLayout();
        const QString modules = QDir(program).filePath(QString::fromStdString(layout.moduleFromBin));
        QVERIFY(QDir().mkpath(modules));
        // The file's presence under this name is enough to make the copy count as installed; its
        // content is not a real module.
        QVERIFY(WriteAll(QDir(modules).filePath(QString::fromStdString(layout.moduleName)), "module"));
        const QString config = root.FilePath(QStringLiteral("lernova.conf"));
        const QString user = root.FilePath(QStringLiteral("user/data"));
        const QString classFolder = root.FilePath(QStringLiteral("3b"));
        {
            QVERIFY(WriteAll(config, "# the class\ndata-folder = " + classFolder.toUtf8() + "\n"));
            frmMain form(program, user);
            // Must come before Load, which is where the data folder is chosen.
            form.UseConfigFile(config);
            form.Load();
            QCOMPARE(QString::fromStdString(gsDataPath), classFolder + QLatin1Char('/'));
            QCOMPARE(QString::fromStdString(gsDataFolderProblem), QString());
        }
        // init() runs only before the test function, so the second half clears the globals itself;
        // otherwise the folder chosen above would still be set.
        ResetAll();
        QVERIFY(WriteAll(config, "data_folder = " + classFolder.toUtf8() + "\n"));
        DialogAnswers answers;
        answers.StopOk(QStringLiteral("Lernova"));
        frmMain form(program, user);
        form.UseConfigFile(config);
        form.Load();
        QVERIFY(answers.Verify());
        const QString told = answers.Shown().front().prompt;
        QVERIFY2(told.contains(QStringLiteral("\"%1\" cannot be used: line 1").arg(config)), qPrintable(told));
        QVERIFY2(told.contains(user), qPrintable(told));
        // The folder named on the faulty line is not guessed at: the data goes to the user's
        // folder, and the message names it.
        QCOMPARE(QString::fromStdString(gsDataPath), user + QLatin1Char('/'));
        QVERIFY(!QFileInfo::exists(QDir(program).filePath(QStringLiteral("data"))));
    }

    // A data folder that is there but cannot be written is named at start, with what still
    // works; no class is started anywhere else, and no box asks for a first student.
    void anUnusableDataFolderIsNamedAtStart() {
        TempDataFolder root;
        const QString program = root.FilePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(program));
        const QString data = QDir(program).filePath(QStringLiteral("data"));
        // The program folder itself can be written; only the name "data" is taken. This differs
        // from the unwritable program folder above, where moving to the user's folder is right.
        QVERIFY(WriteAll(data, "a file where the data folder should be"));
        const QString user = root.FilePath(QStringLiteral("user/data"));

        DialogAnswers answers;
        answers.StopOk(QStringLiteral("Lernova"));
        frmMain form(program, user);
        form.Load();
        QVERIFY(answers.Verify());
        const QString told = answers.Shown().front().prompt;
        QVERIFY2(told.contains(QStringLiteral("\"%1\" is a file, not a folder.").arg(data)),
                 qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("tests can be taken")), qPrintable(told));
        QCOMPARE(QString::fromStdString(gsDataPath), data + QLatin1Char('/'));
        // Not even the parent of the user's folder may appear, since that would mean the fallback
        // was tried.
        QVERIFY(!QDir(root.FilePath(QStringLiteral("user"))).exists());

        DialogAnswers none;  // neither a welcome nor a failed save: it was all said at start
        CloseStudentsWindow students(form);
        form.Form_Activate();
        QVERIFY(students.watcher.Verify());
        QVERIFY(none.Verify());
        // One student is held in memory although nothing could be loaded or asked, so that tests
        // can still be taken.
        QCOMPARE(gStudents.size(), size_t{1});
        QCOMPARE(ReadAll(data), QByteArray("a file where the data folder should be"));
        // Hidden entries are listed too, so a temporary or trial file left beside "data" would be
        // found.
        QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("data")});
    }

    // Without a home folder an installed copy has no folder of its own: it says so, and
    // keeps nothing at the root of the file system.
    void withoutAHomeNoUserFolderIsChosen() {
        // Kept so that both can be put back right after Load. That comes before the checks because
        // a failing QVERIFY returns at once and would leave the tests after it without a home.
        const QByteArray home = qgetenv("HOME");
        const QByteArray xdg = qgetenv("XDG_DATA_HOME");
        qunsetenv("HOME");
        qunsetenv("XDG_DATA_HOME");
        TempDataFolder root;
        const QString program = root.FilePath(QStringLiteral("program"));
        QVERIFY(WriteAll(program, "a file where the program folder would be"));
        DialogAnswers answers;
        answers.StopOk(QStringLiteral("Lernova"));
        // No user folder is passed in, so the form has to work one out from the environment, which
        // has just been emptied.
        frmMain form(program);
        form.Load();
        qputenv("HOME", home);
        if (!xdg.isEmpty()) qputenv("XDG_DATA_HOME", xdg);
        QVERIFY(answers.Verify());
        const QString told = answers.Shown().front().prompt;
        QVERIFY2(told.contains(QStringLiteral("HOME is not set")), qPrintable(told));
        QVERIFY(QString::fromStdString(gsDataPath).startsWith(program));
    }

    // The folder named with --data-folder is the class's folder: made when missing, never
    // replaced by the one beside the program or by the per-user one, even when unusable.
    void theDataFolderOptionIsTheFolderUsed() {
        TempDataFolder root;
        const QString program = root.FilePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(program));
        const QString user = root.FilePath(QStringLiteral("user/data"));
        const QString shared = root.FilePath(QStringLiteral("share/class"));
        // Only the parent "share" exists; the last folder, "class", is left for the program to
        // make.
        QVERIFY(QDir().mkpath(root.FilePath(QStringLiteral("share"))));
        {
            frmMain form(program, user);
            form.UseDataFolder(shared);
            form.Load();
            QCOMPARE(QString::fromStdString(gsDataPath), shared + QLatin1Char('/'));
            QVERIFY(QDir(shared).exists());
        }
        // Here the parents are missing as well, as when a network drive is not mounted. Nothing is
        // created in its place: the program reports it and keeps the named path.
        const QString unmounted = root.FilePath(QStringLiteral("mnt/class/data"));
        DialogAnswers answers;
        answers.StopOk(QStringLiteral("Lernova"));
        frmMain form(program, user);
        form.UseDataFolder(unmounted);
        form.Load();
        QVERIFY(answers.Verify());
        QCOMPARE(QString::fromStdString(gsDataPath), unmounted + QLatin1Char('/'));
        QVERIFY(!QDir(program + QStringLiteral("/data")).exists());
        QVERIFY(!QDir(user).exists());
    }

    // Qt Test pairs this function with the test of the same name by the _data ending and runs that
    // test once for each row.
    void theCommandLineNamesTheDataFolder_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("exitCode");  // -1: the program goes on
        // A relative folder is resolved against the current directory, so the expected value has
        // to be worked out at run time.
        const QString here = QDir::currentPath();
        QTest::newRow("none") << QStringList{} << QString() << -1;
        // The slash at the end is dropped, so the folder has one spelling however it was typed.
        QTest::newRow("absolute") << QStringList{"--data-folder", "/mnt/class/data/"} << "/mnt/class/data" << -1;
        QTest::newRow("with =") << QStringList{"--data-folder=/srv/a b"} << "/srv/a b" << -1;
        QTest::newRow("relative") << QStringList{"--data-folder", "class"} << here + "/class" << -1;
        // Options meant for Qt must pass without an error and without being taken for a folder.
        QTest::newRow("the toolkit's own") << QStringList{"-platform", "offscreen"} << QString() << -1;
        // Exit code 2 marks a command line that cannot be used; asking for help is no error and
        // ends with 0.
        QTest::newRow("no folder") << QStringList{"--data-folder"} << QString() << 2;
        QTest::newRow("empty folder") << QStringList{"--data-folder="} << QString() << 2;
        QTest::newRow("help") << QStringList{"--help"} << QString() << 0;
    }

    void theCommandLineNamesTheDataFolder() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(int, exitCode);
        // The first argument is the program's own name, as in the list Qt hands out, so the rows
        // can leave it out.
        arguments.prepend(QStringLiteral("lernova"));
        const CommandLine line = ParseCommandLine(arguments);
        QCOMPARE(line.dataFolder, folder);
        // Folds two fields into one number, so that "goes on" (-1) cannot be confused with "ends
        // with 0", which is what --help gives.
        QCOMPARE(line.exitNow ? line.exitCode : -1, exitCode);
        // Help and mistakes alike must show how the option is written.
        if (line.exitNow) QVERIFY(line.message.contains(QStringLiteral("--data-folder DIR")));
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the event filter need. The class with
// Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included here, after the
// class.
QTEST_MAIN(tst_frmMain_startup)
#include "tst_frmMain_startup.moc"
