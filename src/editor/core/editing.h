// Editor operations that need no window: the operation strings of the arithmetic levels,
// the rows of the question grid, subject names and the reverts to the built-in content.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace lernova {

constexpr size_t kSubjectNameLength = 20;

// A typed subject name as it is stored: its first 20 characters, not trimmed.
std::string SubjectNameFrom(std::string_view typed);

// Whether a name would show as an empty entry: nothing, or blanks only (spaces, tabs,
// line ends, no-break spaces).
bool IsBlankName(std::string_view name);

// The store refuses a subject beyond the 16-bit list range.
bool CanAddSubject();

// Whether the operation with `symbol` is on in an operation string such as "+-x/".
bool IsOperationOn(std::string_view operations, std::string_view symbol);
// Appends the symbol (an operation is listed at most once).
std::string SwitchOperationOn(std::string_view operations, std::string_view symbol);
// Removes the first occurrence of the symbol; the others keep their order.
std::string SwitchOperationOff(std::string_view operations, std::string_view symbol);

// One row of the question grid: a question in use, by level and index.
struct QuestionRow {
    int level;
    int index;
    bool operator==(const QuestionRow&) const = default;
};
// The questions in use of a subject, level K first and by index within a level.
std::vector<QuestionRow> QuestionRows(const SubjectLevels& levels);

// Field 1..5 of a question: Question, Answer, Wrong1, Wrong2, Wrong3.
std::string& QuestionField(Question& question, int field);
const std::string& QuestionField(const Question& question, int field);

// Puts one built-in multiple-choice subject (1..5) back to its built-in questions and test
// time and ticks its adjacent levels. False (and nothing changed) for any other subject.
bool RevertSubjectToDefault(int subject);

// Rebuilds all built-in content and cuts every student's results back to the built-in
// subjects, keeping their scores there.
void RevertAllToDefault();

}  // namespace lernova
