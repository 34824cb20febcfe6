// Feeds arbitrary bytes to the tests-file reader. Whatever it accepts must write out and
// read back the same; whatever it refuses must come with a reason. Never touches the data
// folder: the reader works on the buffer alone.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "store/data_files.h"
#include "store/store.h"

namespace {

using namespace lernova;
using fuzz::Check;

void WriteSeed(const std::string& folder, const std::string& name) {
    std::ofstream(folder + "/" + name, std::ios::binary) << EncodeTestsFile(StoredTests());
}

// Seeds written by the program's own writer: the built-in tests cut short, a small store, and the
// same after editing (an added subject, a grown bank, text beyond ASCII, a range row past
// level 12).
void MakeSeeds(const std::string& folder) {
    // The built-in subjects with their first question of every level: the whole built-in
    // file is ten times larger and would slow every run without reaching more of the reader.
    ResetStore();
    BuildDefaultTests();
    gnMaxQuestion = 0;
    for (SubjectQuestions& bank : gSubjectQuestions) bank.Questions.ResizeIndices(1);
    for (SubjectLevels& levels : gSubjectLevels)
        for (int32_t& last : levels.LastQuestion) last = std::min(last, 0);
    WriteSeed(folder, "built_in");

    ResetStore();
    gnSubjectCount = 0;
    gnMaxQuestion = 0;
    gSubjects = {{"Arithmetic", false}};
    gSubjectQuestions = {SubjectQuestions{QuestionTable(1)}};
    gSubjectLevels = {SubjectLevels{}};
    gSubjectLevels[0].LastQuestion.fill(-1);
    for (int level = 0; level < kLevelCount; ++level) {
        gnLow1[level][3] = gnHigh1[level][3] = gnLow2[level][3] = gnHigh2[level][3] = 1;
        gsOperations[level] = level % 2 ? "x/" : "+-";
    }
    WriteSeed(folder, "small");

    AddSubject("Extra \u00C9t\u00E9");
    AddQuestion(1, 0);
    gSubjects[1].UseAdjacentLevels = true;
    gSubjectQuestions[1].Questions(0, 1) =
        Question{"Caf\u00E9 \u20AC?", "yes", "no", "\u201Cmaybe\u201D", ""};
    gnLow1[20][2] = -5;
    WriteSeed(folder, "edited");
}

// Reads through a buffer of a few bytes, refilled as from a file.
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::HandleMakeSeeds(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ReadOutcome<TestsContent> read = ReadTestsFile(bytes);

    const ReadOutcome<TestsContent> streamed = fuzz::ReadInPieces<TestsContent>(
        bytes, 1 + size % 61, [](ByteReader& in) { return ReadTestsFile(in); });
    Check(streamed.reason == read.reason);
    Check(streamed.content.has_value() == read.content.has_value());

    if (!read.content) {
        Check(!read.reason.empty());
        return 0;
    }
    Check(*streamed.content == *read.content);
    Check(CheckTests(ViewOf(*read.content)).empty());
    const std::string written = EncodeTestsFile(ViewOf(*read.content));
    const ReadOutcome<TestsContent> again = ReadTestsFile(written);
    Check(again.content.has_value() && *again.content == *read.content);
    Check(EncodeTestsFile(ViewOf(*again.content)) == written);
    return 0;
}
