// The three help texts, as the HTML the help windows write into their page.
#pragma once

#include <string>
#include <string_view>

namespace lernova {

// The contact details the general help names. They are placeholders that reach nobody.
inline constexpr std::string_view kHelpAuthorAddress = "help@example.org";
inline constexpr std::string_view kHelpWebsite = "https://www.example.org/lernova";

std::string GeneralHelpText();  // frmHelp
// The same, naming the folder where this computer keeps the data.
std::string GeneralHelpText(std::string_view dataFolder);
std::string StudentsHelpText();  // frmHelp_Profiles
std::string TestsHelpText();     // frmHelp_Tests
std::string TeacherHelpText();   // frmHelp_Teacher

}  // namespace lernova
