#include "help/frmHelp.h"

namespace lernova {

frmHelp::frmHelp(QWidget* parent) : Form(parent) { setObjectName(QStringLiteral("frmHelp")); }

}  // namespace lernova
