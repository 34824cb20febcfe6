#pragma once

#include "toolkit/form.h"

namespace lernova {

class frmHelp : public Form {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);
};

}  // namespace lernova
