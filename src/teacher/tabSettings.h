// The Settings tab of the teacher's window: the teacher password (set, changed, removed,
// "Lock Now"), the school's contact that the help names, and the extra time of each student.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "teacher/core/extra_time.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;

namespace lernova {

class TextBox;
class fraReadAloud;

class tabSettings : public QWidget {
    Q_OBJECT
public:
    explicit tabSettings(QWidget* parent = nullptr);

    QGroupBox* fraPassword = nullptr;
    QLabel* lblPasswordState = nullptr;
    QLabel* lblOldPassword = nullptr;
    QLineEdit* txtOldPassword = nullptr;
    QLineEdit* txtNewPassword = nullptr;
    QLineEdit* txtRepeatPassword = nullptr;
    QPushButton* cmdSetPassword = nullptr;
    QPushButton* cmdRemovePassword = nullptr;
    QPushButton* cmdLockNow = nullptr;
    QLabel* lblPasswordMessage = nullptr;
    QLabel* lblSharedFolderNote = nullptr;  // what the password does in a shared folder

    QGroupBox* fraContact = nullptr;
    TextBox* txtSchoolContact = nullptr;
    QPushButton* cmdSaveContact = nullptr;

    QGroupBox* fraExtraTime = nullptr;
    QLabel* lblExtraTimeNote = nullptr;
    // One row a name: the name, the choice, the seconds for "+ seconds", the test time it gives.
    // A model over the names; the one editor (a drop-down or a seconds box) exists only while
    // a cell is edited, so a class of thousands costs no widgets.
    QTableView* grdExtraTime = nullptr;

    fraReadAloud* boxReadAloud = nullptr;
    QGroupBox* fraBackups = nullptr;
    QPushButton* cmdRestoreBackup = nullptr;  // "Restore a backup...": opens frmRestore

    void cmdSetPassword_Click();
    void cmdRestoreBackup_Click();
    void cmdRemovePassword_Click();
    void cmdLockNow_Click();
    void cmdSaveContact_Click();
    // A click on a choice or seconds cell opens its editor at once.
    void grdExtraTime_Click(const QModelIndex& index);
    // Saves a row's extra time as chosen in its editor.
    void SaveExtraTime(int row, const ExtraTime& extra);

    // Shows the settings as they are now (read again from the file).
    void Refresh();

private:
    void ShowPasswordState();
    void FillExtraTime();
    void SayPassword(const QString& text, bool problem);

    class ExtraTimeModel;
    ExtraTimeModel* extraTime_ = nullptr;
};

}  // namespace lernova
