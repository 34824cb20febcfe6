// The questions asked before the students window removes something for good. Each names
// what goes, so that a key pressed once too often is seen for what it would do.
#pragma once

#include <string>
#include <string_view>

namespace lernova {

// "Delete the student Konstantin W. and all of their scores?"
std::string DeleteStudentPrompt(std::string_view name);
// "Reset the scores of the student Konstantin W.?"
std::string ResetStudentPrompt(std::string_view name);
// "Reset the scores of all 38 students?"
std::string ResetAllPrompt(int studentCount);

}  // namespace lernova
