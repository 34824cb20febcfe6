/*
 * Hands HelpWindow its name, title and numbers at construction, and the fixed teacher text
 * whenever HelpText is called.
 */
#include "help/frmHelp_Teacher.h"

#include "help/core/help_texts.h"

namespace lernova {

frmHelp_Teacher::frmHelp_Teacher(QWidget* parent)
    : HelpWindow(parent, QStringLiteral("frmHelp_Teacher"), QStringLiteral("Lernova: Teacher Screen Help"), 9600,
                 9495, 4345) {}

std::string frmHelp_Teacher::HelpText() const {
    return TeacherHelpText();
}

}  // namespace lernova
