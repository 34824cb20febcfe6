// Feeds arbitrary bytes to the reader of question files. It never crashes or refuses without
// a reason; every row it takes is one the editor and the tests file can hold; and the rows it
// takes, put into a subject and exported, read back exactly the same.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "store/store.h"
#include "teacher/core/question_file.h"

namespace {

using namespace lernova;
using fuzz::Check;

// A store of Arithmetic alone, with no slots: the smallest the import can grow.
void EmptyStore() {
    ResetStore();
    gnSubjectCount = 0;
    gnMaxQuestion = 0;
    gSubjects = {Subject{"Arithmetic", false}};
    gSubjectQuestions = {SubjectQuestions{QuestionTable(1)}};
    gSubjectLevels = {SubjectLevels{}};
    gSubjectLevels[0].LastQuestion.fill(-1);
}

// Seeds: the first two questions of every level of each built-in subject as exported (the
// whole banks would slow every run without reaching more of the reader), all of them in one
// file with a Subject column, and the files that LibreOffice Calc wrote.
void MakeSeeds(const std::string& folder) {
    ResetStore();
    BuildDefaultTests();
    for (SubjectLevels& levels : gSubjectLevels)
        for (int32_t& last : levels.LastQuestion) last = std::min(last, 1);
    for (int subject = 1; subject < kBuiltInSubjectCount; ++subject)
        std::ofstream(folder + "/subject" + std::to_string(subject), std::ios::binary)
            << ExportSubject(subject);
    for (SubjectLevels& levels : gSubjectLevels)
        for (int32_t& last : levels.LastQuestion) last = std::min(last, 0);
    std::ofstream(folder + "/all", std::ios::binary) << ExportAllSubjects();
    const std::filesystem::path fixtures = LERNOVA_FIXTURES_DIR "/questions";
    for (const char* name : {"libreoffice-default.csv", "libreoffice-semicolon.csv"})
        std::filesystem::copy_file(fixtures / name, std::filesystem::path(folder) / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

bool SameRows(const std::vector<ImportRow>& a, const std::vector<ImportRow>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].level != b[i].level || !(a[i].question == b[i].question)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::HandleMakeSeeds(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A few hundred rows reach everything the reader does; larger inputs only slow the run.
    if (size > 16384) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const QuestionFile file = ReadQuestionBytes(bytes);
    if (!file.error.empty()) {
        Check(file.good.empty() && file.bad.empty());
        return 0;
    }
    Check(!file.good.empty() || !file.bad.empty());
    for (const RejectedRow& row : file.bad) Check(row.line >= 1 && !row.reason.empty());
    for (const ImportRow& row : file.good) {
        Check(row.line >= 1 && row.level >= 0 && row.level < kLevelCount);
        int level = -1;
        Check(RowProblem({LevelCaption(row.level), row.question.Question, row.question.Answer,
                          row.question.Wrong1, row.question.Wrong2, row.question.Wrong3},
                         level)
                  .empty());
    }
    if (file.good.empty()) return 0;

    EmptyStore();
    const int subject = ApplyImport(file.good, {-1, "Fuzz", ImportMode::Add});
    Check(subject == 1);
    const QuestionFile again = ReadQuestionBytes(ExportSubject(subject));
    Check(again.error.empty() && again.bad.empty());
    // Rows keep their order within a level; the export lists the levels in turn.
    std::vector<ImportRow> byLevel;
    for (int level = 0; level < kLevelCount; ++level)
        for (const ImportRow& row : file.good)
            if (row.level == level) byLevel.push_back(row);
    Check(SameRows(again.good, byLevel));
    return 0;
}
