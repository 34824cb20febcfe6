/*
 * A help window around StudentsHelpText, which takes no arguments, so its page does not depend on
 * any setting.
 */
#include "help/frmHelp_Profiles.h"

#include "help/core/help_texts.h"

namespace lernova {

frmHelp_Profiles::frmHelp_Profiles(QWidget* parent)
    : HelpWindow(parent, QStringLiteral("frmHelp_Profiles"), QStringLiteral("Lernova: Students Screen Help"),
                 9600, 9495, 4345) {}

std::string frmHelp_Profiles::HelpText() const {
    return StudentsHelpText();
}

}  // namespace lernova
