#include "profiles/core/confirmations.h"

namespace lernova {

namespace {

// A student is named as listed; one without a name is still told apart.
std::string TheStudent(std::string_view name) {
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return "the student without a name";
    const size_t last = name.find_last_not_of(' ');
    return "the student " + std::string(name.substr(first, last - first + 1));
}

}  // namespace

std::string DeleteStudentPrompt(std::string_view name) {
    return "Delete " + TheStudent(name) + " and all of their scores?";
}

std::string ResetStudentPrompt(std::string_view name) {
    return "Reset the scores of " + TheStudent(name) + "?";
}

std::string ResetAllPrompt(int studentCount) {
    if (studentCount == 1) return "Reset the scores of the only student?";
    return "Reset the scores of all " + std::to_string(studentCount) + " students?";
}

}  // namespace lernova
