// "Restore a backup...": the kept backups of the data folder with what each holds, and a
// restore that first keeps today's files aside. Opened from the Settings tab.
#pragma once

#include <string>
#include <vector>

#include "store/backups.h"
#include "toolkit/form.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace lernova {

class frmRestore : public Form {
    Q_OBJECT
public:
    explicit frmRestore(QWidget* parent = nullptr);

    QLabel* lblNote = nullptr;
    // One row a backup, newest first: date, time, kind, students, subjects, tests taken.
    QTableWidget* grdBackups = nullptr;
    QPushButton* cmdRestore = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdRestore_Click();
    void cmdClose_Click();

    // A backup was put back, and the store now holds it.
    bool Restored() const { return restored_; }

protected:
    void Form_Load() override;

private:
    void FillBackups();
    std::vector<BackupInfo> backups_;
    bool restored_ = false;
};

// "19 December 2026, 14:05" for a backup's time, in messages.
QString BackupTimeCaption(const BackupInfo& backup);

}  // namespace lernova
