/*
 * Shows the general help, reading the data folder and the school's contact at each HelpText call,
 * not at construction.
 */
#include "help/frmHelp.h"

#include "help/core/help_texts.h"
#include "store/store.h"
#include "teacher/core/settings.h"

namespace lernova {

frmHelp::frmHelp(QWidget* parent)
    : HelpWindow(parent, QStringLiteral("frmHelp"), QStringLiteral("Lernova: Help"), 11715, 11655, 5402) {}

std::string frmHelp::HelpText() const {
    return GeneralHelpText(gsDataPath, gTeacherSettings.schoolContact);
}

}  // namespace lernova
