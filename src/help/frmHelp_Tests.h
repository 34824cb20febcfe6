// The help of the Tests screen, opened by its Help button.
// Enter, Esc and the "Close" button close it.
#pragma once

#include "toolkit/form.h"

class QPushButton;

namespace lernova {

class HtmlView;

class frmHelp_Tests : public Form {
    Q_OBJECT
public:
    explicit frmHelp_Tests(QWidget* parent = nullptr);

    HtmlView* WB = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void Form_Load() override;

private:
    void cmdClose_Click();
};

}  // namespace lernova
