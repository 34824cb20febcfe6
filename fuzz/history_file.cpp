// Feeds arbitrary bytes to the history reader. It never throws; every record it takes lies
// within the bytes, holds a level, an ending and a time it can write again, and written
// again reads back the same. Never touches the data folder.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "teacher/core/history.h"

namespace {

using namespace lernova;
using fuzz::Check;

HistoryRecord Sample(std::string student, std::string questions) {
    HistoryRecord r;
    r.time = 1'797'000'000;
    r.utcOffset = -5 * 3600;
    r.computer = "lab-3";
    r.student = std::move(student);
    r.subject = "Geography";
    r.level = 4;
    r.seconds = 45;
    r.right = 3;
    r.wrong = 5;
    r.score = -2;
    r.questions = std::move(questions);
    return r;
}

// Seeds written by the program's own writer: a history with quoted, guarded and plain texts.
void MakeSeeds(const std::string& folder) {
    std::string bytes = HistoryFileStart();
    bytes += HistoryLine(Sample(
        "Zo\u00EB \"Z\", Jr.",
        JoinArithmeticItems({ArithmeticItem("x", 7, 8, 56, true), ArithmeticItem("-", 9, 4, 6, false)})));
    bytes += HistoryLine(Sample("=1+1", JoinChoiceItems({ChoiceItem(3, "Which ocean; the largest?", true),
                                                         ChoiceItem(0, "-Who?", false)})));
    std::ofstream(folder + "/history", std::ios::binary) << bytes;
}

bool SameRecord(const HistoryRecord& a, const HistoryRecord& b) {
    return a.time == b.time && a.utcOffset == b.utcOffset && a.computer == b.computer &&
           a.student == b.student && a.subject == b.subject && a.level == b.level && a.seconds == b.seconds &&
           a.right == b.right && a.wrong == b.wrong && a.score == b.score && a.ending == b.ending;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::HandleMakeSeeds(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const HistoryFile read = ParseHistory(std::string(reinterpret_cast<const char*>(data), size));
    Check(read.error.empty());
    Check(read.records.size() + read.skipped <= size);
    for (const HistoryRecord& r : read.records) {
        Check(r.offset + r.length <= read.bytes.size());
        Check(r.level >= 0 && r.level < kLevelCount);
        Check(r.ending == TestEnding::Completed || r.ending == TestEnding::Stopped);
        HistoryRecord again = r;
        again.computer = OneLine(r.computer);
        again.student = OneLine(r.student);
        again.subject = OneLine(r.subject);
        again.questions = OneLine(read.Questions(r));
        ForEachArithmeticFact(again.questions, [](const ArithmeticFact& fact) {
            Check(fact.op == '+' || fact.op == '-' || fact.op == 'x' || fact.op == '/');
        });
        const HistoryFile back = ParseHistory(HistoryFileStart() + HistoryLine(again));
        Check(back.records.size() == 1 && back.skipped == 0);
        Check(SameRecord(back.records[0], again));
        Check(back.Questions(back.records[0]) == again.questions);
    }
    return 0;
}
