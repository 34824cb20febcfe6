// The built-in subjects and arithmetic settings, and the store procedures the banks write through.
#include <array>
#include <cstddef>

#include "store/banks/banks.h"
#include "store/identity.h"
#include "store/store.h"

namespace lernova {
namespace {

// An entry's position in the table below is its subject number: gSubjects, gSubjectQuestions and
// gSubjectLevels are all indexed by it.
struct BuiltInSubject {
    const char* name;
    bool useAdjacentLevels;
};

// Arithmetic has to stay first, because BuildDefaultTests and SetDefaultArithmetic address it as
// subject 0, and the banks:: numbers have to agree with the rest of the order. The names also feed
// NameIdentity, so rewording one changes that subject's built-in id.
constexpr std::array<BuiltInSubject, kBuiltInSubjectCount> kBuiltInSubjects{{
    {"Arithmetic", false},
    {"Spelling", true},
    {"Geography", true},
    {"History", true},
    {"Music", true},
    {"Science", true},
}};

// The highest index, not a count: question tables are made with 11 + 1 = 12.
constexpr int32_t kBuiltInMaxQuestion = 11;

}  // namespace

// Reads the constant table rather than gSubjects, so the answer stays the same after the subjects
// in the store are edited.
std::vector<std::string> BuiltInSubjectNames() {
    std::vector<std::string> names;
    for (const BuiltInSubject& subject : kBuiltInSubjects) names.emplace_back(subject.name);
    return names;
}

namespace {

// Number 1 range low-high, then Number 2 range low-high.
struct Ranges {
    int32_t low1, high1, low2, high2;
};

// The row's position is the level index, with K at 0. Ranges of operations missing from
// `operations` are still copied to the store. In row 6, "x" with {6, 6, 2, 12} pins Number 1 to 6
// and lets Number 2 run from 2 to 12.
struct ArithmeticLevel {
    const char* operations;
    Ranges add, subtract, multiply, divide;
    bool switchNumbers, alternateBlank;
};

// clang-format off
constexpr std::array<ArithmeticLevel, kLevelCount> kArithmetic{{
    //  ops     "+"               "-"               "x"               "/"              switch alt.blank
    {"+",    { 0,  1,  0,  4}, { 0,  0,  0,  0}, { 0,  0,  0,  0}, { 1,  1,  1,  1}, false, false},  // K
    {"+-x",  { 1,  5,  1,  5}, { 1,  5,  1,  5}, { 0,  2,  0,  2}, { 1,  1,  1,  1}, true,  true },  // 1
    {"+-x/", { 6, 12,  6, 12}, { 6, 12,  6, 12}, { 0,  5,  0,  5}, { 1,  3,  1,  3}, true,  true },  // 2
    {"x/",   { 0,  0,  0,  0}, { 0,  0,  0,  0}, { 5, 10,  5, 10}, { 5, 10,  5, 10}, true,  true },  // 3
    {"x/",   { 0,  0,  0,  0}, { 0,  0,  0,  0}, { 6, 12,  6, 12}, { 6, 12,  6, 12}, true,  true },  // 4
    {"+-x/", {15, 30, 15, 30}, {15, 30, 15, 30}, { 6, 12,  6, 12}, { 6, 12,  6, 12}, true,  true },  // 5
    {"x",    { 0,  0,  0,  0}, { 0,  0,  0,  0}, { 6,  6,  2, 12}, { 1,  1,  1,  1}, false, false},  // 6
    {"x",    { 0,  0,  0,  0}, { 0,  0,  0,  0}, { 7,  7,  2, 12}, { 1,  1,  1,  1}, false, false},  // 7
    {"x",    { 0,  0,  0,  0}, { 0,  0,  0,  0}, { 8,  8,  2, 12}, { 1,  1,  1,  1}, false, false},  // 8
    {"x",    { 0,  0,  0,  0}, { 0,  0,  0,  0}, { 9,  9,  2, 12}, { 1,  1,  1,  1}, false, false},  // 9
    {"x",    { 0,  0,  0,  0}, { 0,  0,  0,  0}, {10, 10,  2, 12}, { 1,  1,  1,  1}, false, false},  // 10
    {"x",    { 0,  0,  0,  0}, { 0,  0,  0,  0}, {11, 11,  2, 12}, { 1,  1,  1,  1}, false, false},  // 11
    {"x",    { 0,  0,  0,  0}, { 0,  0,  0,  0}, {12, 12,  2, 12}, { 1,  1,  1,  1}, false, false},  // 12
}};
// clang-format on

void StoreQuestion(int subject, int32_t level, int32_t index, std::string_view answer,
                   std::string_view wrong1, std::string_view wrong2, std::string_view wrong3,
                   std::string_view question) {
    // at() throws for a subject without a table; a negative number becomes a huge size_t and
    // throws too. Storing to the same level and index again overwrites the earlier question.
    Question& slot = gSubjectQuestions.at(static_cast<size_t>(subject)).Questions(level, index);
    slot.Question = question;
    slot.Answer = answer;
    slot.Wrong1 = wrong1;
    slot.Wrong2 = wrong2;
    slot.Wrong3 = wrong3;
}

}  // namespace

namespace banks {

// `subject` picks the settings while `add` decides where the rows go, and nothing here checks that
// the two name the same subject. gSubjectLevels must already be sized.
void FillBank(int subject, int32_t lastQuestion, std::span<const BankRow> rows, AddQuestionFn add) {
    SubjectLevels& levels = gSubjectLevels.at(static_cast<size_t>(subject));
    levels.Duration = 30;
    // One last index for all levels; it is taken from the caller, not worked out from `rows`.
    levels.LastQuestion.fill(lastQuestion);
    for (const BankRow& row : rows)
        add(row.level, row.index, row.answer, row.wrong1, row.wrong2, row.wrong3, row.question);
}

}  // namespace banks

// Replaces the whole store content. The steps depend on each other: limits first, then the
// containers sized by them, then the defaults written into those containers.
void BuildDefaultTests() {
    // Holds the last subject index despite its name: six subjects give 5.
    gnSubjectCount = kBuiltInSubjectCount - 1;
    gnMaxQuestion = kBuiltInMaxQuestion;

    // Without this a second call would append the built-in subjects again.
    gSubjects.clear();
    // Rank 0 is enough since no two built-in names are equal, and the ids come out the same on
    // every computer.
    for (const BuiltInSubject& subject : kBuiltInSubjects)
        gSubjects.push_back(Subject{subject.name, subject.useAdjacentLevels, NameIdentity(IdKind::Subject, subject.name, 0)});

    // assign() replaces existing entries, so no question from before the call survives. Arithmetic
    // gets a table as well, which keeps the subject numbers aligned.
    gSubjectQuestions.assign(kBuiltInSubjectCount, SubjectQuestions{QuestionTable(gnMaxQuestion + 1)});
    gSubjectLevels.assign(kBuiltInSubjectCount, SubjectLevels{});
    // Arithmetic is described by ranges, not stored questions, so its last index sits below 0.
    gSubjectLevels[0].LastQuestion.fill(-1);

    // These come last because SetDefaultArithmetic, FillBank and StoreQuestion reach the
    // containers through at(), which throws until they are sized.
    SetDefaultArithmetic();
    SetDefaultSpelling();
    SetDefaultGeography();
    SetDefaultHistory();
    SetDefaultMusic();
    SetDefaultScience();
}

// Can be called alone to reset arithmetic once gSubjectLevels has its entry 0; LastQuestion is
// left as it was.
void SetDefaultArithmetic() {
    gSubjectLevels.at(0).Duration = 30;
    // The arrays are emptied first so that elements the loop does not reach hold no old settings.
    gnLow1 = {};
    gnHigh1 = {};
    gnLow2 = {};
    gnHigh2 = {};
    gsOperations = {};
    gbSwitch = {};
    for (size_t level = 0; level < kArithmetic.size(); ++level) {
        const ArithmeticLevel& row = kArithmetic[level];
        // This order defines the operation index: 0 add, 1 subtract, 2 multiply, 3 divide. For
        // level 2 and operation 2, gnLow1 becomes 0 and gnHigh1 becomes 5.
        const std::array<Ranges, kOperationCount> ranges{row.add, row.subtract, row.multiply, row.divide};
        for (size_t op = 0; op < ranges.size(); ++op) {
            gnLow1[level][op] = ranges[op].low1;
            gnHigh1[level][op] = ranges[op].high1;
            gnLow2[level][op] = ranges[op].low2;
            gnHigh2[level][op] = ranges[op].high2;
        }
        gsOperations[level] = row.operations;
        // Switching the numbers goes first, alternating the blank second; both are bool, so a swap
        // would compile.
        gbSwitch[level] = {row.switchNumbers, row.alternateBlank};
    }
}

// The five Add procedures differ only in the subject they pass on. Their parameter order is the
// one FillBank calls with.
void AddSpellingQuestion(int32_t level, int32_t index, std::string_view answer, std::string_view wrong1,
                         std::string_view wrong2, std::string_view wrong3, std::string_view question) {
    StoreQuestion(banks::kSpelling, level, index, answer, wrong1, wrong2, wrong3, question);
}

void AddGeographyQuestion(int32_t level, int32_t index, std::string_view answer, std::string_view wrong1,
                          std::string_view wrong2, std::string_view wrong3, std::string_view question) {
    StoreQuestion(banks::kGeography, level, index, answer, wrong1, wrong2, wrong3, question);
}

void AddHistoryQuestion(int32_t level, int32_t index, std::string_view answer, std::string_view wrong1,
                        std::string_view wrong2, std::string_view wrong3, std::string_view question) {
    StoreQuestion(banks::kHistory, level, index, answer, wrong1, wrong2, wrong3, question);
}

void AddMusicQuestion(int32_t level, int32_t index, std::string_view answer, std::string_view wrong1,
                      std::string_view wrong2, std::string_view wrong3, std::string_view question) {
    StoreQuestion(banks::kMusic, level, index, answer, wrong1, wrong2, wrong3, question);
}

void AddScienceQuestion(int32_t level, int32_t index, std::string_view answer, std::string_view wrong1,
                        std::string_view wrong2, std::string_view wrong3, std::string_view question) {
    // The answer comes before the wrong ones and the question last. All five are string_views, so
    // the compiler does not notice a mix-up.
    StoreQuestion(banks::kScience, level, index, answer, wrong1, wrong2, wrong3, question);
}

}  // namespace lernova
