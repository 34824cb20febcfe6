#pragma once

#include "toolkit/form.h"

namespace lernova {

class frmHelp_Tests : public Form {
    Q_OBJECT
public:
    explicit frmHelp_Tests(QWidget* parent = nullptr);
};

}  // namespace lernova
