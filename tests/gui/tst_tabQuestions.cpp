// The teacher's "Questions" tab: a file chosen, its preview (counts per level and every bad row),
// the import into an existing or a new subject with one save, and the exports.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "store/backups.h"
#include "store/folder_lock.h"
#include "store/store.h"
#include "support/dialog_answers.h"
#include "support/modal_watcher.h"
#include "support/temp_data_folder.h"
#include "teacher/core/question_file.h"
#include "teacher/frmQuestionPreview.h"
#include "teacher/frmTeacher.h"
#include "teacher/tabQuestions.h"

using namespace lernova;

namespace {

// Three good rows (levels K, 3, 3) and two bad ones, at lines 3 and 5.
const QByteArray kMixedFile =
    "Level;Question;Answer;Wrong Answer 1;Wrong Answer 2;Wrong Answer 3\r\n"
    "K;Which animal barks;dog;cat;cow;hen\r\n"
    "3;Which is a fruit;apple;;carrot;bean\r\n"
    "3;Which is blue;sky;grass;sun;snow\r\n"
    "14;Which is cold;ice;fire;sun;oven\r\n"
    "3;\"Which says \"\"moo\"\"\";cow;dog;cat;hen\r\n";

// An existing file of that name is replaced. The file is closed when the function returns, so the
// bytes are on disk before the path is used. A name with a folder in it, such as
// "all/History.csv", needs that folder to exist already.
QString WriteFile(const TempDataFolder& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.FilePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A file that cannot be opened reads as empty, so a comparison with expected contents fails
// instead of stopping the program.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Each row must have an item in this column, since the text is read from it without asking whether
// it is there.
QStringList Column(const QTableWidget* grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row) texts << grid->item(row, column)->text();
    return texts;
}

// The grid has the levels side by side in a single row, K first, so the list has thirteen entries
// and its index is the level.
QStringList LevelCounts(const QTableWidget* grid) {
    QStringList counts;
    for (int level = 0; level < grid->columnCount(); ++level) counts << grid->item(0, level)->text();
    return counts;
}

// LastQuestion is the index of the last question and not a count, so the loop includes it: 0 means
// one question, and a value below 0 gives an empty list. Subjects are numbered from 1 here, one
// more than their place in the tab's lists.
std::vector<std::string> Answers(int subject, int level) {
    std::vector<std::string> answers;
    for (int i = 0;
         i <= gSubjectLevels[static_cast<size_t>(subject)].LastQuestion[static_cast<size_t>(level)]; ++i)
        answers.push_back(gSubjectQuestions[static_cast<size_t>(subject)].Questions(level, i).Answer);
    return answers;
}

}  // namespace

class tst_tabQuestions : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test, so none sees another's subjects or files. The default
    // tests are built in memory and not saved, which lets a test take a missing tests file as
    // proof that nothing was written. The paths are set after the reset.
    void init() {
        ResetAll();
        folder_ = std::make_unique<TempDataFolder>();
        SetDataPaths(folder_->PathStd());
        BuildDefaultTests();
        gStudents = {Student{"Ann", 0, FreshResults(), true}};
    }
    void cleanup() { folder_.reset(); }

    void isATabOfTheTeacherWindow() {
        frmTeacher form;
        // After the Scores and Progress tabs.
        QCOMPARE(form.tabTeacher->tabText(2), QStringLiteral("Questions"));
        QVERIFY(qobject_cast<tabQuestions*>(form.tabTeacher->widget(2)) != nullptr);
    }

    // The preview lists what would come in; importing adds the good rows and saves once.
    void previewsThenAddsTheGoodRowsToASubject() {
        const QString path = WriteFile(*folder_, QStringLiteral("animals.csv"), kMixedFile);
        tabQuestions tab;
        QCOMPARE(tab.cmbSubject->ItemText(0), QStringLiteral("Spelling"));
        // Place 1 in the list is subject 2 in the store, which is why the answers are looked up
        // under 2 further down.
        tab.cmbSubject->SetListIndex(1);  // Geography
        DialogAnswers answers;
        answers.File(DialogKind::OpenFile, path, QStringLiteral("Import Questions"));
        QString summary, file;
        QStringList counts, lines, reasons;
        bool importEnabled = false;
        // The preview is modal, so this runs while the click on Import below is still waiting for
        // it. What it shows is copied out and checked afterwards, because a failed check in here
        // leaves this function alone and not the test.
        ModalWatcher watcher([&](QWidget* window) {
            auto* preview = qobject_cast<frmQuestionPreview*>(window);
            QVERIFY(preview);
            summary = preview->lblSummary->text();
            file = preview->lblFile->text();
            counts = LevelCounts(preview->grdLevels);
            lines = Column(preview->grdBad, 0);
            reasons = Column(preview->grdBad, 1);
            importEnabled = preview->cmdImport->isEnabled();
            QCOMPARE(preview->cmdImport->text(), QStringLiteral("Import 3 Questions"));
            QVERIFY(!QFile::exists(Qs(gsTestsFile)));  // nothing changed yet
            // Closes the preview and lets the waiting click go on to the import.
            preview->cmdImport->click();
        });
        tab.cmdImport->click();
        QVERIFY(watcher.Verify());
        QVERIFY(answers.Verify());

        QCOMPARE(file, QStringLiteral("animals.csv: UTF-8, separated by semicolons, with a header row"));
        QCOMPARE(summary,
                 QStringLiteral("3 questions can be imported; 2 rows cannot. They go into \"Geography\", "
                                "after its 78 questions."));
        // One good row for K and two for level 3; the refused rows are counted under no level.
        QCOMPARE(counts, QString("1,0,0,2,0,0,0,0,0,0,0,0,0").split(QLatin1Char(',')));
        QCOMPARE(lines, (QStringList{QStringLiteral("3"), QStringLiteral("5")}));
        // The row about fruit leaves its first wrong answer empty, so just carrot and bean count.
        QCOMPARE(reasons[0], QStringLiteral("The row has 2 wrong answers; three are needed."));
        QCOMPARE(reasons[1],
                 QStringLiteral("There is no level \"14\": the levels are K (or 0) and 1 to 12."));
        QVERIFY(importEnabled);

        QCOMPARE(Answers(2, 0).back(), std::string("dog"));
        const std::vector<std::string> level3 = Answers(2, 3);
        // Six questions were there before. The new ones follow them in the order of the file, so
        // their indexes are 6 and 7.
        QCOMPARE(level3.size(), size_t{8});
        QCOMPARE(level3[6], std::string("sky"));
        QCOMPARE(level3[7], std::string("cow"));
        QCOMPARE(tab.lblStatus->text(), QStringLiteral("Imported 3 questions into \"Geography\"."));

        // The tests file holds exactly the store.
        const auto saved = gSubjectQuestions;
        const auto levels = gSubjectLevels;
        // The reset forgets the store, so what is compared below can come from the file alone. The
        // paths have to be set again before loading.
        ResetAll();
        SetDataPaths(folder_->PathStd());
        QCOMPARE(LoadTests().outcome, LoadOutcome::Loaded);
        QVERIFY(gSubjectQuestions == saved);
        QVERIFY(gSubjectLevels == levels);
    }

    // The tests file as it was is kept as the day's backup before the import replaces it.
    void keepsTheDaysBackupBeforeTheImportSaves() {
        // There must be a tests file to back up. The backups folder is then removed, so a backup
        // found later can come from nothing but the import.
        QVERIFY(SaveTests());
        const QByteArray before = ReadFile(Qs(gsTestsFile));
        QDir(folder_->FilePath(QStringLiteral("backups"))).removeRecursively();
        const QString path = WriteFile(*folder_, QStringLiteral("animals.csv"), kMixedFile);
        tabQuestions tab;
        DialogAnswers answers;
        answers.File(DialogKind::OpenFile, path);
        ModalWatcher watcher(
            [](QWidget* window) { qobject_cast<frmQuestionPreview*>(window)->cmdImport->click(); });
        tab.cmdImport->click();
        QVERIFY(watcher.Verify());
        const QString backup = folder_->FilePath(
            QStringLiteral("backups/%1/Skolaro_Tests.dat").arg(Qs(BackupDay(std::time(nullptr)))));
        // Both comparisons are needed: the backup holds the old bytes, and the tests file no
        // longer does, which shows that the import was really saved.
        QCOMPARE(ReadFile(backup), before);
        QVERIFY(ReadFile(Qs(gsTestsFile)) != before);
    }

    // While the tests are edited in another copy, nothing is imported.
    void waitsForAnotherCopysEditor() {
        // The lock lives as long as this variable, so it is held through the whole import, as if
        // by another window editing the tests.
        LockAttempt otherEditor = TryEditorLock(gsDataPath);
        QVERIFY(otherEditor.lock.Held());
        const QString path = WriteFile(*folder_, QStringLiteral("animals.csv"), kMixedFile);
        tabQuestions tab;
        const auto before = gSubjectLevels;
        DialogAnswers answers;
        // The answers are used in this order: first the file, then the refusal. The preview still
        // opens in between, as the lock stands in the way when Import is pressed there.
        answers.File(DialogKind::OpenFile, path).StopOk(QStringLiteral("Import Questions"));
        ModalWatcher watcher(
            [](QWidget* window) { qobject_cast<frmQuestionPreview*>(window)->cmdImport->click(); });
        tab.cmdImport->click();
        QVERIFY(watcher.Verify());
        QVERIFY(answers.Verify());
        QVERIFY(answers.Shown().back().prompt.startsWith(QStringLiteral("The tests are being edited on ")));
        QVERIFY(gSubjectLevels == before);
        QVERIFY(!QFile::exists(Qs(gsTestsFile)));
    }

    void cancellingThePreviewChangesNothing() {
        const QString path = WriteFile(*folder_, QStringLiteral("animals.csv"), kMixedFile);
        tabQuestions tab;
        // Replace is the choice with the most to lose, so cancelling is tried with it. The button
        // names both figures, 156 questions going and 3 coming, before anything is done.
        tab.optReplace->setChecked(true);
        const auto before = gSubjectLevels;
        DialogAnswers answers;
        answers.File(DialogKind::OpenFile, path);
        QString summary, button;
        ModalWatcher watcher([&](QWidget* window) {
            auto* preview = qobject_cast<frmQuestionPreview*>(window);
            summary = preview->lblSummary->text();
            button = preview->cmdImport->text();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        tab.cmdImport->click();
        QVERIFY(watcher.Verify());
        QVERIFY(summary.endsWith(QStringLiteral("They replace the 156 questions of \"Spelling\".")));
        QCOMPARE(button, QStringLiteral("Replace 156 Questions of Spelling with 3"));
        QVERIFY(gSubjectLevels == before);
        QVERIFY(!QFile::exists(Qs(gsTestsFile)));
        QCOMPARE(tab.lblStatus->text(), QString());
    }

    // A second click on the chosen target keeps it: the file goes into the new subject, never
    // into the subject still shown in the list with Replace set.
    void aSecondClickOnTheTargetKeepsIt() {
        const QString path = WriteFile(*folder_, QStringLiteral("animals.csv"), kMixedFile);
        tabQuestions tab;
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        // Real mouse clicks are used, because a click on a button that is already chosen is the
        // case in question. Replace and New can both stay checked, so the import has to let New
        // win; otherwise Spelling would lose its questions.
        QTest::mouseClick(tab.optReplace, Qt::LeftButton);
        QTest::mouseClick(tab.optNew, Qt::LeftButton);
        tab.txtNewName->SetText(QStringLiteral("Birds 2"));
        QTest::mouseClick(tab.optNew, Qt::LeftButton);
        QVERIFY(tab.optNew->isChecked());
        QVERIFY(tab.optReplace->isChecked());
        // Counted before the import and compared after it: the file has a question for K, so
        // adding to Spelling or replacing it would show here.
        const int spelling = static_cast<int>(Answers(1, 0).size());
        DialogAnswers answers;
        answers.File(DialogKind::OpenFile, path);
        QString summary;
        ModalWatcher watcher([&](QWidget* window) {
            auto* preview = qobject_cast<frmQuestionPreview*>(window);
            summary = preview->lblSummary->text();
            preview->cmdImport->click();
        });
        tab.cmdImport->click();
        QVERIFY(watcher.Verify());
        QVERIFY(summary.endsWith(QStringLiteral("They go into a new subject \"Birds 2\".")));
        QCOMPARE(gSubjects.back().Name, std::string("Birds 2"));
        QCOMPARE(static_cast<int>(Answers(1, 0).size()), spelling);
    }

    // A new subject named like one there is would make two of that name: the preview refuses it.
    void aNewSubjectNamedLikeAnExistingOneIsRefusedInThePreview() {
        const QString path = WriteFile(*folder_, QStringLiteral("animals.csv"), kMixedFile);
        tabQuestions tab;
        tab.optNew->setChecked(true);
        // Written in small letters on purpose: names that differ in case alone count as the same.
        tab.txtNewName->SetText(QStringLiteral("geography"));
        DialogAnswers answers;
        answers.File(DialogKind::OpenFile, path);
        QString refusal;
        // Starts as true, so the check below also fails if the preview never came up to set it.
        bool importEnabled = true;
        ModalWatcher watcher([&](QWidget* window) {
            auto* preview = qobject_cast<frmQuestionPreview*>(window);
            // Asks whether the label would show within the preview, which does not depend on the
            // window being on the screen already.
            refusal = preview->lblRefusal->isVisibleTo(preview) ? preview->lblRefusal->text() : QString();
            importEnabled = preview->cmdImport->isEnabled();
            QTest::keyClick(window, Qt::Key_Return);  // Enter imports nothing either
            // Had Enter closed the window, there would be nothing to cancel. If it is still open
            // it must be closed here, or the click on Import would go on waiting.
            if (window->isVisible()) preview->cmdCancel->click();
        });
        tab.cmdImport->click();
        QVERIFY(watcher.Verify());
        QCOMPARE(refusal, QStringLiteral("There is already a subject named \"Geography\". Choose it under "
                                         "\"Into the subject:\", or give the new subject another name."));
        QVERIFY(!importEnabled);
        QCOMPARE(gnSubjectCount, 5);
        QVERIFY(!QFile::exists(Qs(gsTestsFile)));
    }

    // Refused rows take one line each, so that a long list shows many at once; the whole reason
    // is the cell's tooltip.
    void refusedRowsTakeOneLineEach() {
        QByteArray bytes = "Level,Question,Answer,Wrong Answer 1,Wrong Answer 2,Wrong Answer 3\r\n";
        for (int i = 0; i < 30; ++i)
            bytes += "14,\"" + QByteArray(120, 'q') + "\",a,a,,\r\n";  // four problems at once
        // Read from memory and shown in a preview built by hand, so neither a file nor the tab
        // takes part.
        const QuestionFile file = ReadQuestionBytes(bytes.toStdString());
        QCOMPARE(file.bad.size(), size_t{30});
        frmQuestionPreview preview(file, QStringLiteral("bad.csv"),
                                   {QStringLiteral("They go into \"Spelling\"."), QStringLiteral("Import 0 Questions"), {}});
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        const int line = preview.grdBad->fontMetrics().height();
        for (int row = 0; row < preview.grdBad->rowCount(); ++row)
            QVERIFY2(preview.grdBad->rowHeight(row) < 2 * line, qPrintable(QString::number(row)));
        // The division drops a part of a row, so at least eight whole rows must fit into the
        // visible area.
        QVERIFY(preview.grdBad->viewport()->height() / preview.grdBad->rowHeight(0) >= 8);
        QCOMPARE(preview.grdBad->item(0, 1)->toolTip(), Qs(file.bad[0].reason));
    }

    void importsIntoANewSubjectNamedInTheTab() {
        const QString path = WriteFile(*folder_, QStringLiteral("animals.csv"), kMixedFile);
        tabQuestions tab;
        tab.optNew->setChecked(true);
        QVERIFY(tab.txtNewName->isEnabled());
        QVERIFY(!tab.optReplace->isEnabled());
        // No name yet, or blanks only: refused before a file is asked for.
        for (const QString& blank : {QString(), QStringLiteral("\t\t"), QStringLiteral("\u00A0 ")}) {
            // A tab or a no-break space counts as blank just like an empty name. The answers are
            // made anew for each name and hold no file, so asking for one before the name is
            // checked would not be provided for.
            tab.txtNewName->SetText(blank);
            DialogAnswers answers;
            answers.StopOk(QStringLiteral("Import Questions"));
            tab.cmdImport->click();
            QVERIFY(answers.Verify());
            QCOMPARE(answers.Shown().front().prompt,
                     QStringLiteral("Type the name of the new subject first."));
        }
        tab.txtNewName->SetText(QStringLiteral("Animals & Food"));
        DialogAnswers answers;
        answers.File(DialogKind::OpenFile, path);
        ModalWatcher watcher([](QWidget* window) {
            auto* preview = qobject_cast<frmQuestionPreview*>(window);
            QVERIFY(preview->lblSummary->text().endsWith(
                QStringLiteral("They go into a new subject \"Animals & Food\".")));
            preview->cmdImport->click();
        });
        tab.cmdImport->click();
        QVERIFY(watcher.Verify());
        QCOMPARE(gnSubjectCount, 6);
        // The new subject is put after the five there are, which makes it number 6 in the store
        // and place 5 in the lists. The name keeps its "&" in both.
        QCOMPARE(gSubjects[6].Name, std::string("Animals & Food"));
        QCOMPARE(Answers(6, 0), (std::vector<std::string>{"dog"}));  // no blank question before it
        QCOMPARE(Answers(6, 3), (std::vector<std::string>{"sky", "cow"}));
        QCOMPARE(tab.cmbSubject->ListCount(), 6);
        QCOMPARE(tab.cmbSubject->Text(), QStringLiteral("Animals & Food"));
        QCOMPARE(tab.cmbExportSubject->ItemText(5), QStringLiteral("Animals & Food"));
        // The choice goes back to an existing subject, with the new one selected. Importing a
        // second file adds to it instead of asking for another subject of the same name.
        QVERIFY(tab.optExisting->isChecked());
        QVERIFY(QFile::exists(Qs(gsTestsFile)));
    }

    // A file that cannot be used is refused with the reason and no preview.
    void refusesAFileWithItsReason() {
        const QString path = WriteFile(*folder_, QStringLiteral("empty.csv"), QByteArray());
        tabQuestions tab;
        const auto before = gSubjectLevels;
        DialogAnswers answers;
        // Two answers and no watcher: the refusal follows the choice of the file directly, without
        // a preview.
        answers.File(DialogKind::OpenFile, path).StopOk(QStringLiteral("Import Questions"));
        tab.cmdImport->click();
        QVERIFY(answers.Verify());
        QCOMPARE(answers.Shown().back().prompt,
                 QStringLiteral(
                     "The questions of\n%1\ncannot be imported.\n\nThe file is empty: it holds no questions.")
                     .arg(path));
        QVERIFY(gSubjectLevels == before);
    }

    void exportsOneSubjectAndEverySubjectIntoAFolder() {
        tabQuestions tab;
        // Place 3 in the list is subject 4, the number given to ExportSubject below.
        tab.cmbExportSubject->SetListIndex(3);  // Music
        // The path has no ending, and the export adds ".csv" itself.
        const QString one = folder_->FilePath(QStringLiteral("music"));
        {
            DialogAnswers answers;
            answers.File(DialogKind::SaveFile, one, QStringLiteral("Export Questions"));
            tab.cmdExport->click();
            QCOMPARE(answers.Shown().front().defaultText, QStringLiteral("Music.csv"));
        }
        QCOMPARE(ReadFile(one + QStringLiteral(".csv")), QByteArray::fromStdString(ExportSubject(4)));

        QDir(folder_->Path()).mkdir(QStringLiteral("all"));
        const QString folder = folder_->FilePath(QStringLiteral("all"));
        // A file of the same name is put there first, so exporting the subjects one by one has to
        // ask before it replaces anything.
        WriteFile(*folder_, QStringLiteral("all/History.csv"), "old");
        tab.optExportEach->setChecked(true);
        {
            DialogAnswers answers;
            answers.File(DialogKind::Folder, folder).Cancel(QStringLiteral("Export Questions"));
            tab.cmdExport->click();  // History.csv is there already: Cancel keeps it
        }
        QCOMPARE(ReadFile(folder + QStringLiteral("/History.csv")), QByteArray("old"));
        {
            DialogAnswers answers;
            // The same export again, now with consent. The question must name the file at stake,
            // and afterwards the old History.csv is replaced along with the rest.
            answers.File(DialogKind::Folder, folder).Ok(QStringLiteral("Export Questions"));
            tab.cmdExport->click();
            QVERIFY(answers.Shown().back().prompt.contains(QStringLiteral("History.csv")));
        }
        for (int subject = 1; subject <= 5; ++subject) {
            const QString name = Qs(gSubjects[static_cast<size_t>(subject)].Name) + QStringLiteral(".csv");
            QCOMPARE(ReadFile(folder + QLatin1Char('/') + name),
                     QByteArray::fromStdString(ExportSubject(subject)));
        }
        QCOMPARE(tab.lblStatus->text(),
                 QStringLiteral("Exported 5 of 5 subjects, one file each, to %1.").arg(folder));
    }

    // With LERNOVA_SCREENSHOT_DIR set: the preview of a file with good and bad rows, and the tab.
    void screenshotOfThePreview() {
        const QString dir = qEnvironmentVariable("LERNOVA_SCREENSHOT_DIR");
        // Skipping ends the test here, so an ordinary run writes no pictures.
        if (dir.isEmpty()) QSKIP("LERNOVA_SCREENSHOT_DIR is not set");
        // The example file with a few mistakes a teacher might make.
        const QString path =
            WriteFile(*folder_, QStringLiteral("birds.csv"),
                      ReadFile(QStringLiteral(LERNOVA_EXAMPLES_DIR "/birds.csv")) +
                          "7,Which bird is the fastest diver,Peregrine falcon,Eagle,Gull\r\n"
                          "L,Which bird has the longest wings,Albatross,Pelican,Stork,Crane\r\n"
                          "8,Which bird eats fish,Osprey,Osprey,Finch,Lark\r\n"
                          "9,Which bird is named for a sound it makes,,Cuckoo,Lark,Finch\r\n");
        // Read by the same code as a real import, so the preview shows the reasons a teacher would
        // get for the four added rows.
        const QuestionFile file = ReadQuestionFile(path.toStdString());
        frmQuestionPreview preview(file, QStringLiteral("birds.csv"),
                                   {QStringLiteral("They go into a new subject \"Birds\"."),
                                    QStringLiteral("Import %1 Questions").arg(file.good.size()),
                                    {}});
        preview.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // A short wait after the window appears gives it time to finish painting before the
        // picture is taken.
        QTest::qWait(200);
        QVERIFY(preview.grab().save(QDir(dir).filePath(QStringLiteral("teacher-import-preview.png"))));

        frmTeacher teacher;
        teacher.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&teacher));
        QTest::qWait(200);
        QVERIFY(teacher.grab().save(QDir(dir).filePath(QStringLiteral("teacher-questions.png"))));
    }

private:
    // Held by pointer so that init can put a new folder in place for each test and cleanup can
    // remove it before the next one.
    std::unique_ptr<TempDataFolder> folder_;
};

QTEST_MAIN(tst_tabQuestions)
#include "tst_tabQuestions.moc"
