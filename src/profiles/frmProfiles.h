// The students window: the roster, the current student, and the grid of last and high
// scores by student or by subject. Everything it changes lives in the store and reaches
// the students file when the window closes.
#pragma once

#include <unordered_set>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "store/store.h"
#include "teacher/core/extra_time.h"
#include "toolkit/controls.h"
#include "toolkit/flexgrid.h"
#include "toolkit/form.h"

namespace lernova {

class frmProfiles : public Form {
    Q_OBJECT
public:
    explicit frmProfiles(QWidget* parent = nullptr);
    ~frmProfiles() override;

    // The roster.
    ControlArray<QLabel> Label1;  // 0 "SCORES FOR:", 1 "Student:", 2 the legend, 7 "Select a Student"
    ControlArray<QLabel> lbl;     // 1 stored note, 2 "Level:", 3 "Current Subject:", 4 the Esc note
    ListBox* List1 = nullptr;
    TextBox* txtStudent = nullptr;
    QPushButton* cmdAddStudent = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClose = nullptr;

    // The scores area.
    OptionGroup optLevel;
    DropDown* cmbSubject = nullptr;
    QPushButton* cmdResetTotals_Student = nullptr;
    QPushButton* cmdResetTotals_All = nullptr;
    QFrame* Line1 = nullptr;
    OneLineLabel* lblStudentOrSubject = nullptr;
    QFrame* Frame1 = nullptr;
    QRadioButton* optByStudent = nullptr;
    QRadioButton* optBySubject = nullptr;
    FlexGrid* Grid1 = nullptr;

    void List1_Click();
    void List1_KeyDown(int keyCode, int shift);
    void txtStudent_Change();
    void cmdAddStudent_Click();
    void cmdDelete_Click();
    void cmdHelp_Click();
    void cmdClose_Click();

    void InitGrid();
    void RefreshScores();
    void SetTopRow();
    void DisableLevelButtons();
    void cmbSubject_Click();
    void optByStudent_Click();
    void optBySubject_Click();
    void optLevel_Click(int Index);
    void cmdResetTotals_Student_Click();
    void cmdResetTotals_All_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload() override;

private:
    void ShowLoadProblems(const LoadResult& result);
    void ReportSaveFailure(const SaveResult& result);

    // Set while the window fills its own controls: the handlers raised by that filling
    // must not feed back into the store.
    bool mbFilling = false;
    // The students deleted here, whose extra time goes on closing.
    std::vector<Student> mDeleted;
    // Students who had a name when the window opened: renaming one asks for the teacher
    // password, once per opening (`mRenameUnlocked`). Naming a student added here does not.
    std::unordered_set<Identity> mNamedAtOpening;
    bool mRenameUnlocked = false;
};

}  // namespace lernova
