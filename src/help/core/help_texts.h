// The three help texts, as the HTML the help windows write into their page.
#pragma once

#include <string>
#include <string_view>

namespace lernova {

std::string GeneralHelpText();  // frmHelp
// The same, naming the folder where this computer keeps the data and, when the teacher has
// set one, the school's contact for help (plain text); without one it names no contact.
std::string GeneralHelpText(std::string_view dataFolder, std::string_view schoolContact = {});
std::string StudentsHelpText();  // frmHelp_Profiles
std::string TestsHelpText();     // frmHelp_Tests
std::string TeacherHelpText();   // frmHelp_Teacher

}  // namespace lernova
