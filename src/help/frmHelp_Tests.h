// The test editor's help, opened by its Help button.
#pragma once

#include "help/help_window.h"

namespace lernova {

class frmHelp_Tests : public HelpWindow {
    Q_OBJECT
public:
    explicit frmHelp_Tests(QWidget* parent = nullptr);

protected:
    std::string HelpText() const override;
};

}  // namespace lernova
