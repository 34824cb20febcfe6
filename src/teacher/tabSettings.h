// The Settings tab of the teacher's window: the teacher password (set, changed, removed,
// "Lock Now") and the extra time of each student.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "teacher/core/extra_time.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace lernova {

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

    QGroupBox* fraExtraTime = nullptr;
    QLabel* lblExtraTimeNote = nullptr;
    // One row a name: the name, the choice, the seconds for "+ seconds", the test time it gives.
    QTableWidget* grdExtraTime = nullptr;

    void cmdSetPassword_Click();
    void cmdRemovePassword_Click();
    void cmdLockNow_Click();
    void cmbExtraTime_Click(int row);
    void txtExtraSeconds_Change(int row);

    // The combo box and seconds box of a row.
    QComboBox* ExtraTimeChoice(int row) const;
    QSpinBox* ExtraSeconds(int row) const;

    // Shows the settings as they are now (read again from the file).
    void Refresh();

private:
    void ShowPasswordState();
    void FillExtraTime();
    void ShowRow(int row, const ExtraTime& extra);
    void SaveRow(int row);
    void SayPassword(const QString& text, bool problem);

    std::vector<std::string> names_;  // the name of each row
    bool mbFilling = false;
};

}  // namespace lernova
