// The questions asked before the editor removes or replaces something for good. Each names
// what goes, read from the store, so that a key pressed once too often is seen for what it
// would do.
#pragma once

#include <cstdint>
#include <string>

namespace lernova {

// Question `index` of `level` in `subject`, by its text, else by its right answer.
std::string DeleteQuestionPrompt(int32_t subject, int32_t level, int32_t index);
// The subject by name, with how many questions and whose scores go with it.
std::string DeleteSubjectPrompt(int32_t subject);
// A built-in subject back to its built-in questions, or Arithmetic to its settings.
std::string RevertSubjectPrompt(int32_t subject);
// Everything back to the built-in tests: the added subjects by name.
std::string RevertAllPrompt();

}  // namespace lernova
