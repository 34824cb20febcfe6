#include "help/frmHelp_Tests.h"

namespace lernova {

frmHelp_Tests::frmHelp_Tests(QWidget* parent) : Form(parent) { setObjectName(QStringLiteral("frmHelp_Tests")); }

}  // namespace lernova
