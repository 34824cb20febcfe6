/*
 * Holds the rules behind the editor's changes to subjects, questions and operation strings, apart
 * from the widgets. The name and operation functions take views and return new strings or a
 * verdict, leaving it to the caller to store them. QuestionRows flattens the levels into grid
 * rows, and QuestionField gives direct access to one text of a question. The revert functions work
 * on the global store itself.
 */
#include "editor/core/editing.h"

#include <stdexcept>

namespace lernova {

std::string SubjectNameFrom(std::string_view typed) {
    return FirstChars(typed, kSubjectNameLength);
}

// Goes through the bytes and stops at the first one that is not part of a blank, so an empty name
// counts as blank.
bool IsBlankName(std::string_view name) {
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') continue;
        // The length test comes before the look at the next byte; a lone C2 at the end is no
        // no-break space and makes the name count as not blank.
        if (c == '\xC2' && i + 1 < name.size() && name[i + 1] == '\xA0') {  // U+00A0 in UTF-8
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

bool CanAddSubject() {
    // gnSubjectCount is the index of the last subject, so the number of subjects is one more.
    return gnSubjectCount + 1 < kMaxSubjectCount;
}

bool IsOperationOn(std::string_view operations, std::string_view symbol) {
    // Searching for an empty string succeeds at position 0, so an empty symbol has to be ruled out
    // first.
    return !symbol.empty() && operations.find(symbol) != std::string_view::npos;
}

std::string SwitchOperationOn(std::string_view operations, std::string_view symbol) {
    std::string result(operations);
    if (!IsOperationOn(operations, symbol)) result += symbol;
    return result;
}

std::string SwitchOperationOff(std::string_view operations, std::string_view symbol) {
    std::string result(operations);
    if (symbol.empty()) return result;
    const size_t at = result.find(symbol);
    if (at != std::string::npos) result.erase(at, symbol.size());
    return result;
}

std::vector<QuestionRow> QuestionRows(const SubjectLevels& levels) {
    std::vector<QuestionRow> rows;
    for (int level = 0; level < kLevelCount; ++level)
        for (int index = 0; index <= levels.LastQuestion[static_cast<size_t>(level)]; ++index)
            rows.push_back({level, index});
    return rows;
}

namespace {

// A template lets both QuestionField overloads share one switch: for a const Question, auto&
// becomes a reference to const string.
template <class AnyQuestion>
auto& FieldOf(AnyQuestion& question, int field) {
    switch (field) {
        case 1:
            return question.Question;
        case 2:
            return question.Answer;
        case 3:
            return question.Wrong1;
        case 4:
            return question.Wrong2;
        case 5:
            return question.Wrong3;
        default:
            throw std::out_of_range("a question has fields 1 to 5");
    }
}

}  // namespace

std::string& QuestionField(Question& question, int field) {
    return FieldOf(question, field);
}
const std::string& QuestionField(const Question& question, int field) {
    return FieldOf(question, field);
}

bool RevertSubjectToDefault(int subject) {
    switch (subject) {
        case 1:
            SetDefaultSpelling();
            break;
        case 2:
            SetDefaultGeography();
            break;
        case 3:
            SetDefaultHistory();
            break;
        case 4:
            SetDefaultMusic();
            break;
        case 5:
            SetDefaultScience();
            break;
        default:
            // Arithmetic and added subjects leave here, before the adjacent-levels flag is
            // touched.
            return false;
    }
    gSubjects.at(static_cast<size_t>(subject)).UseAdjacentLevels = true;
    return true;
}

// Deletes from the highest index down, so no remaining subject moves: with a last index of 8,
// subjects 8, 7 and 6 go and the loop stops at 5. It needs DeleteSubject to lower gnSubjectCount
// each time.
void RevertAllToDefault() {
    // The added subjects go with their scores; the built-in ones keep indices 0..5.
    while (gnSubjectCount >= kBuiltInSubjectCount) DeleteSubject(gnSubjectCount);
    BuildDefaultTests();
}

}  // namespace lernova
