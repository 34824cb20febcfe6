#include "help/frmHelp_Profiles.h"

namespace lernova {

frmHelp_Profiles::frmHelp_Profiles(QWidget* parent) : Form(parent) { setObjectName(QStringLiteral("frmHelp_Profiles")); }

}  // namespace lernova
