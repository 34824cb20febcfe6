// The help of the Students screen, opened by its Help button.
// Enter, Esc and the "Close" button close it.
#pragma once

#include "toolkit/form.h"

class QPushButton;

namespace lernova {

class HtmlView;

class frmHelp_Profiles : public Form {
    Q_OBJECT
public:
    explicit frmHelp_Profiles(QWidget* parent = nullptr);

    HtmlView* WB = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void Form_Load() override;

private:
    void cmdClose_Click();
};

}  // namespace lernova
