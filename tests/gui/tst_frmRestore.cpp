// "Restore a backup..." on the Settings tab: the kept backups with what each holds, a restore
// that keeps today's files aside first and closes the teacher's window on the restored class,
// and the damaged students file's message naming the newest backup that loads.
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "profiles/frmProfiles.h"
#include "store/backups.h"
#include "store/store.h"
#include "support/dialog_answers.h"
#include "support/modal_watcher.h"
#include "support/temp_data_folder.h"
#include "teacher/frmRestore.h"
#include "teacher/frmTeacher.h"
#include "teacher/tabSettings.h"

using namespace lernova;
namespace fs = std::filesystem;

namespace {

// The tests save small classes into a temporary data folder and back them up at times counted from
// one fixed moment, so the backups' times don't depend on the clock. They then open the real
// windows, with the answers to the expected boxes queued beforehand. Results are checked in three
// places: the text of the boxes shown, the roster in memory and the files on disk. Saves, backups
// and windows share the global store and its paths, so each test starts and ends with a reset.
constexpr std::time_t kMorning = 1'796'997'600;

// Needs at least one name, because the first student is marked current. A failed QVERIFY here
// leaves only this helper; the calling test runs on, though it is already marked as failed.
void SaveClass(const std::vector<std::string>& names) {
    gStudents.clear();
    for (const std::string& name : names) gStudents[static_cast<size_t>(AddStudent())].Name = name;
    gnCurrentStudent = 0;
    gStudents[0].IsCurrent = true;
    QVERIFY(SaveStudentsAndTests().students.ok);
}

// The stream is a temporary, so the file is flushed and closed before the function returns. Binary
// mode keeps "\r\n" as written on every platform.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Student& s : gStudents) names.push_back(s.Name);
    return names;
}

}  // namespace

class tst_frmRestore : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test. The folder must exist before its path is handed to SetDataPaths.
    void init() {
        ResetAll();
        data_ = std::make_unique<TempDataFolder>();
        SetDataPaths(data_->PathStd());
        BuildDefaultTests();
        answers_ = std::make_unique<DialogAnswers>();
    }
    // The folder goes last, so it is still there while ResetAll runs.
    void cleanup() {
        answers_.reset();
        ResetAll();
        data_.reset();
    }

    // The list, newest first, and a restore chosen from the Settings tab.
    void restoresTheChosenBackupAfterKeepingTodayAside() {
        SaveClass({"Ann", "Ben"});
        // Starts from no backups, so the first one made at a fixed time is not mixed with any from
        // the save above.
        fs::remove_all(fs::path(gsDataPath) / kBackupFolderName);
        QCOMPARE(KeepDailyBackup(gsDataPath, kMorning), std::string());
        SaveClass({"Ann", "Ben", "Cy", "Di"});
        // Written between the two backups, so only the second can hold a history.
        WriteFile(fs::path(gsDataPath) / "Lernova_History.csv", "header\r\nline\r\n");
        QCOMPARE(KeepDailyBackup(gsDataPath, kMorning + 3600), std::string());
        // Differs from both backups, so a restore that changed nothing would show.
        SaveClass({"Zed"});
        // Read before the restore replaces the file; the copy set aside is compared with these
        // bytes at the end.
        const std::string today = [] {
            std::ifstream in(gsStudentsFile, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();

        frmTeacher teacher;
        teacher.Load();
        auto* settings = teacher.findChild<tabSettings*>();
        QVERIFY(settings);
        QCOMPARE(settings->cmdRestoreBackup->text(), QStringLiteral("Restore a backup..."));
        // A failed QVERIFY inside the callback leaves only the callback. This flag shows that the
        // row checks were all passed.
        bool listed = false;
        // Set up before the click that opens the dialog, since the callback has to work while the
        // dialog is open.
        ModalWatcher watcher([&](QWidget* window) {
            auto* restore = qobject_cast<frmRestore*>(window);
            QVERIFY(restore);
            QTableWidget* grid = restore->grdBackups;
            // The real day's backups of the saves above, then the two made here.
            QVERIFY(grid->rowCount() >= 2);
            // The row is found by its student count, 4, because its position depends on how many
            // other backups are listed.
            int hourly = -1;
            for (int row = 0; row < grid->rowCount(); ++row)
                if (grid->item(row, 3)->text() == QStringLiteral("4")) hourly = row;
            QVERIFY(hourly >= 0);
            QCOMPARE(grid->item(hourly, 2)->text(), QStringLiteral("During the day"));
            QCOMPARE(grid->item(hourly, 4)->text(), QString::number(kBuiltInSubjectCount));
            // The history file has a header and one line, and the list shows 1: the header is not
            // counted.
            QCOMPARE(grid->item(hourly, 5)->text(), QStringLiteral("1"));
            listed = true;
            grid->selectRow(hourly);
            // Queued before the click, in the order the boxes appear: first the confirmation, then
            // the report.
            answers_->Ok(QStringLiteral("Restore a Backup")).InfoOk(QStringLiteral("Restore a Backup"));
            restore->cmdRestore->click();
        });
        teacher.show();
        settings->cmdRestoreBackup->click();
        QVERIFY(watcher.Verify());
        QVERIFY(listed);
        QVERIFY(answers_->Verify());
        QVERIFY(!teacher.isVisible());  // closed on the restored class
        QCOMPARE(Names(), (std::vector<std::string>{"Ann", "Ben", "Cy", "Di"}));
        const QString info = answers_->Shown().back().prompt;
        QVERIFY2(info.contains(QStringLiteral("before-restore-")), qPrintable(info));
        std::string aside;
        for (const auto& entry : fs::directory_iterator(fs::path(gsDataPath) / kBackupFolderName))
            if (entry.path().filename().string().starts_with("before-restore-"))
                aside = entry.path().string();
        std::ifstream in(fs::path(aside) / "Skolaro_Students.dat", std::ios::binary);
        QCOMPARE(std::string(std::istreambuf_iterator<char>(in), {}), today);
    }

    // A damaged students file: the message names the newest backup in which it loads.
    void theDamagedFileMessageNamesTheNewestBackupThatLoads() {
        SaveClass({"Ann"});
        const fs::path backups = fs::path(gsDataPath) / kBackupFolderName;
        fs::remove_all(backups);
        QCOMPARE(KeepDailyBackup(gsDataPath, kMorning), std::string());
        QCOMPARE(KeepDailyBackup(gsDataPath, kMorning + 3600), std::string());
        // The later backup is spoiled too, so the message has to pass over it and name the day's
        // backup from kMorning.
        WriteFile(backups / BackupHour(kMorning + 3600) / "Skolaro_Students.dat", "damaged as well");
        WriteFile(gsStudentsFile, "damaged");
        gStudents.clear();
        // Two boxes are expected in this order: the report of the damaged file, then the question
        // for a first student's name.
        answers_->StopOk(QStringLiteral("Students"))
            .Input(QStringLiteral("Ann"), QStringLiteral("Welcome to the Skolaro program"));
        frmProfiles form;
        form.Load();
        QVERIFY(answers_->Verify());
        const QString prompt = answers_->Shown().at(0).prompt;
        QVERIFY2(prompt.contains(
                     QStringLiteral("\"backups/%1\"").arg(QString::fromStdString(BackupDay(kMorning)))),
                 qPrintable(prompt));
        QVERIFY2(prompt.contains(QStringLiteral("\"Restore a backup...\" on the Settings tab")),
                 qPrintable(prompt));
    }

private:
    // Declared before the answers, so it is destroyed after them, the same order as in cleanup.
    std::unique_ptr<TempDataFolder> data_;
    std::unique_ptr<DialogAnswers> answers_;
};

QTEST_MAIN(tst_frmRestore)
#include "tst_frmRestore.moc"
