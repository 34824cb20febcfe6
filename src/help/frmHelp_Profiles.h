// The students window's help, opened by its Help button.
#pragma once

#include "help/help_window.h"

namespace lernova {

class frmHelp_Profiles : public HelpWindow {
    Q_OBJECT
public:
    explicit frmHelp_Profiles(QWidget* parent = nullptr);

protected:
    std::string HelpText() const override;
};

}  // namespace lernova
