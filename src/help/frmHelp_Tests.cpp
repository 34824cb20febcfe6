/*
 * Joins the Tests screen's text to HelpWindow; a change of wording belongs in TestsHelpText, not
 * here.
 */
#include "help/frmHelp_Tests.h"

#include "help/core/help_texts.h"

namespace lernova {

frmHelp_Tests::frmHelp_Tests(QWidget* parent)
    : HelpWindow(parent, QStringLiteral("frmHelp_Tests"), QStringLiteral("Lernova: Tests Screen Help"), 9600,
                 9495, 4345) {}

std::string frmHelp_Tests::HelpText() const {
    return TestsHelpText();
}

}  // namespace lernova
