// The teacher's window: everything a teacher does beyond the class list and the tests
// themselves (results, questions in and out, settings), one tab each. Opened modally by the
// main window's Teacher button.
#pragma once

#include "toolkit/form.h"

class QPushButton;
class QTabWidget;

namespace lernova {

class frmTeacher : public Form {
    Q_OBJECT
public:
    explicit frmTeacher(QWidget* parent = nullptr);

    QTabWidget* tabTeacher = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdHelp_Click();
    void cmdClose_Click();

protected:
    void Form_Load() override;

private:
    void AddTabs();
};

}  // namespace lernova
