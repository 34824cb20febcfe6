// The general help, opened by the Help button of the main window.
#pragma once

#include "help/help_window.h"

namespace lernova {

class frmHelp : public HelpWindow {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);

protected:
    std::string HelpText() const override;
};

}  // namespace lernova
