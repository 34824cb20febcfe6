// The "Reading Aloud" box of the teacher's Settings tab: who has the questions read (each
// student's own choice, or the class's default for levels K and 1), how fast, and whether
// this computer has a voice at all.
#pragma once

#include <QGroupBox>
#include <string>
#include <vector>

#include "store/store.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace lernova {

class fraReadAloud : public QGroupBox {
    Q_OBJECT
public:
    explicit fraReadAloud(QWidget* parent = nullptr);

    QCheckBox* chkYoungest = nullptr;
    QComboBox* cmbRate = nullptr;
    QLabel* lblVoice = nullptr;
    QPushButton* cmdTryVoice = nullptr;  // says a sentence at the chosen speed
    // One row a student: the name and "As the level", "Yes" or "No" (edited in a drop-down).
    QTableWidget* grdStudents = nullptr;

    void chkYoungest_Click();
    void cmbRate_Click();
    void grdStudents_Change(int row);
    void cmdTryVoice_Click();

    // Shows the settings as they are in gTeacherSettings.
    void Refresh();
    // Says whether this computer has a voice (loads the voice's module on the first call);
    // `sample` is said once it has started.
    void ShowVoice(const std::string& sample = {});

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<Student> students_;  // the student of each row
    bool mbFilling = false;
    bool voiceShown_ = false;
    // Whether any student has questions read: only then is the voice looked for unasked.
    bool InUse() const;
};

}  // namespace lernova
