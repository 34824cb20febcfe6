// The general help, opened by the Help button of the main window.
// Enter, Esc and the "Close" button close it.
#pragma once

#include "toolkit/form.h"

class QPushButton;

namespace lernova {

class HtmlView;

class frmHelp : public Form {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);

    HtmlView* WB = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void Form_Load() override;

private:
    void cmdClose_Click();
};

}  // namespace lernova
