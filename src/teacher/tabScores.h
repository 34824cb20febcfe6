// The Scores tab of the teacher's window: the class's scores as the students window shows
// them, and three ways out: a CSV file of the scores, a copy of the test history, and a
// printed or PDF report of the class or of one student.
#pragma once

#include <QWidget>
#include <cstdint>

#include "teacher/core/report_content.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lernova {

class FlexGrid;

class tabScores : public QWidget {
    Q_OBJECT
public:
    explicit tabScores(QWidget* parent = nullptr);

    QRadioButton* optBySubject = nullptr;
    QRadioButton* optByStudent = nullptr;
    QComboBox* cmbShow = nullptr;  // the subject or the student shown
    FlexGrid* Grid1 = nullptr;

    // The period of the gradebook and the reports.
    QComboBox* cmbPeriod = nullptr;  // ReportPeriodKind's order
    QDateEdit* dtPeriodFrom = nullptr;
    QDateEdit* dtPeriodTo = nullptr;
    QCheckBox* chkOnlyScored = nullptr;
    QPushButton* cmdExportScores = nullptr;

    QRadioButton* optHistoryAll = nullptr;
    QRadioButton* optHistoryRange = nullptr;
    QDateEdit* dtFrom = nullptr;
    QDateEdit* dtTo = nullptr;
    QPushButton* cmdExportHistory = nullptr;

    QLineEdit* txtClass = nullptr;
    QComboBox* cmbReport = nullptr;  // the whole class, or one student
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSavePdf = nullptr;
    QPushButton* cmdImportStudents = nullptr;
    QPushButton* cmdExportClass = nullptr;
    QLabel* lblMessage = nullptr;

    void optView_Click();
    void cmbShow_Click();
    void cmdExportScores_Click();
    void cmdExportHistory_Click();
    void cmdPrint_Click();
    void cmdSavePdf_Click();
    void cmdImportStudents_Click();
    void cmdExportClass_Click();
    void cmbPeriod_Click();
    void txtClass_LostFocus();

    // The work behind the buttons once a file has been chosen; each says how it went on
    // lblMessage, and in a stop box when it failed. True on success.
    bool ExportScoresTo(const QString& path);
    bool ExportHistoryTo(const QString& path);
    bool SavePdfTo(const QString& path);
    bool ImportStudentsFrom(const QString& path);
    bool ExportClassTo(const QString& path);

    // Fills the lists and the grid from the store.
    void Refresh();
    // The day the periods count from; today unless a test sets it.
    void SetToday(int64_t day) { today_ = day; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillGrid();
    ReportOptions ChosenOptions() const;
    QString AskFileName(const QString& title, const QString& name, const QString& filter);
    void Say(const QString& text);
    bool mbFilling = false;
    int64_t today_;
};

}  // namespace lernova
