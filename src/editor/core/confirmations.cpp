/*
 * Builds the text of the confirmation questions from the store's global tables as they stand when
 * called, and changes nothing. A prompt therefore has to be made before the removal or revert it
 * describes, while the names and counts are still there. The small helpers quote names, choose
 * singular or plural and shorten long lists, and the prompts join their results into sentences. A
 * subject index is looked up with at(), so one outside the store throws instead of giving a wrong
 * name.
 */
#include "editor/core/confirmations.h"

#include <vector>

#include "store/store.h"

namespace lernova {

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Counted(int32_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// LastQuestion holds the last index in use per level, not a count, hence the + 1: last indices 4
// and 0 add 5 and 1, and -1 adds nothing.
int32_t QuestionCount(int32_t subject) {
    int32_t count = 0;
    for (const int32_t last : gSubjectLevels.at(static_cast<size_t>(subject)).LastQuestion) count += last + 1;
    return count;
}

// "A", "A and B", "A, B and C", or the first few and how many more.
std::string NamesList(const std::vector<std::string>& names) {
    constexpr size_t kShown = 5;
    // The list is cut only when at least two names would be left over: six names are shown in
    // full, seven become five "and 2 more".
    const size_t shown = names.size() > kShown + 1 ? kShown : names.size();
    std::string list;
    for (size_t i = 0; i < shown; ++i) {
        // The comparison is with the full number of names, so a cut list gets commas throughout
        // and its "and" from the line after the loop.
        if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
        list += Quoted(names[i]);
    }
    if (shown < names.size()) list += " and " + std::to_string(names.size() - shown) + " more";
    return list;
}

}  // namespace

std::string DeleteQuestionPrompt(int32_t subject, int32_t level, int32_t index) {
    const Question& question = gSubjectQuestions.at(static_cast<size_t>(subject)).Questions(level, index);
    const std::string where = " of level " + LevelCaption(level);
    if (!question.Question.empty()) return "Delete the question " + Quoted(question.Question) + where + "?";
    if (!question.Answer.empty())
        return "Delete the question with the answer " + Quoted(question.Answer) + where + "?";
    return "Delete the blank question" + where + "?";
}

std::string DeleteSubjectPrompt(int32_t subject) {
    return "Delete the subject " + Quoted(gSubjects.at(static_cast<size_t>(subject)).Name) + ", its " +
           Counted(QuestionCount(subject), "question", "questions") + " and every student's scores in it?";
}

std::string RevertSubjectPrompt(int32_t subject) {
    const std::string name = Quoted(gSubjects.at(static_cast<size_t>(subject)).Name);
    // Subject 0 has operations and ranges instead of questions, so its prompt gives no count.
    if (subject == 0)
        return "Revert " + name +
               " to its built-in settings?\r"
               "The operations and number ranges of every level, and its test time, are replaced.";
    return "Revert " + name + " to its built-in questions?\rIts " +
           Counted(QuestionCount(subject), "question", "questions") +
           " as they are now, and its test time, are replaced.";
}

std::string RevertAllPrompt() {
    std::vector<std::string> added;
    // Added subjects follow the built-in ones in gSubjects, so the first added one is at index
    // kBuiltInSubjectCount.
    for (size_t i = kBuiltInSubjectCount; i < gSubjects.size(); ++i) added.push_back(gSubjects[i].Name);
    std::string prompt = "Revert ALL subjects to their built-in questions and settings?\r";
    if (added.empty()) return prompt + "Every change to them is replaced.";
    return prompt + "The added " + (added.size() == 1 ? "subject " : "subjects ") + NamesList(added) +
           (added.size() == 1 ? " is" : " are") + " deleted, with " +
           (added.size() == 1 ? "its questions" : "their questions") + " and every student's scores in " +
           (added.size() == 1 ? "it." : "them.");
}

}  // namespace lernova
