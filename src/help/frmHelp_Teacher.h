// The teacher window's help, opened by its Help button.
#pragma once

#include "help/help_window.h"

namespace lernova {

class frmHelp_Teacher : public HelpWindow {
    Q_OBJECT
public:
    explicit frmHelp_Teacher(QWidget* parent = nullptr);

protected:
    std::string HelpText() const override;
};

}  // namespace lernova
