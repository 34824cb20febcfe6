// The tab "Questions" of the teacher's window: questions imported from a spreadsheet file into
// a subject (after a preview), and subjects exported to such files. The work is in
// teacher/core/question_file.h; the handlers only ask, call and report.
#pragma once

#include <QWidget>

#include "teacher/core/question_file.h"
#include "toolkit/controls.h"

namespace lernova {

class tabQuestions : public QWidget {
    Q_OBJECT
public:
    explicit tabQuestions(QWidget* parent = nullptr);

    // Import
    QRadioButton* optExisting = nullptr;  // into the subject chosen in cmbSubject
    DropDown* cmbSubject = nullptr;       // the multiple-choice subjects: item i is subject i + 1
    QRadioButton* optNew = nullptr;       // into a new subject named in txtNewName
    TextBox* txtNewName = nullptr;
    QRadioButton* optAdd = nullptr;
    QRadioButton* optReplace = nullptr;
    QPushButton* cmdImport = nullptr;
    // Export
    QRadioButton* optExportOne = nullptr;
    DropDown* cmbExportSubject = nullptr;
    QRadioButton* optExportEach = nullptr;
    QRadioButton* optExportAll = nullptr;
    QPushButton* cmdExport = nullptr;
    QLabel* lblStatus = nullptr;  // what the last import or export did

    void cmdImport_Click();
    void cmdExport_Click();
    void optTarget_Click();
    // Refills both subject lists, keeping the chosen subjects where they still exist.
    void PopulateSubjects();

private:
    // `existing`: the questions the chosen subject has now.
    bool ImportTargetOf(ImportTarget& target, QString& description, int& existing);
    void ExportOne();
    void ExportEach();
    void ExportAll();
    void Report(const QString& text);
};

}  // namespace lernova
