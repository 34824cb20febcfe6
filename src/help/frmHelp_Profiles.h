#pragma once

#include "toolkit/form.h"

namespace lernova {

class frmHelp_Profiles : public Form {
    Q_OBJECT
public:
    explicit frmHelp_Profiles(QWidget* parent = nullptr);
};

}  // namespace lernova
