/*
 * Turns history records into a form that no longer points into the text they were read from. Each
 * record goes through Add, which swaps its names for places in one shared table and appends its
 * facts to one shared run. Both CompactOf overloads feed Add in file order, and a record finds its
 * facts again by a first index and a count. ReadCompactHistory puts loading and error reporting
 * around this.
 */
#include "teacher/core/compact_history.h"

#include <limits>
#include <new>

#include "teacher/core/csv.h"
#include "testing/core/arithmetic.h"

namespace lernova {

namespace {

// Only a questions column that begins with a fact can hold any: the other subjects' begin
// with a level and a colon, and need not be walked item by item.
bool StartsWithFact(std::string_view questions) {
    // "12+5" stops at index 2 and finds "+"; "3:" stops at a colon and is refused, as are an empty
    // text and one of digits alone.
    size_t at = 0;
    while (at < questions.size() && questions[at] >= '0' && questions[at] <= '9') ++at;
    if (at == 0 || at >= questions.size()) return false;
    const char op = questions[at];
    return op == '+' || op == '-' || op == 'x' || op == '/';
}

}  // namespace

// The operation decides the cell: 7 - 3 = 4 goes to row 3, column 4, while 7 + 3 goes to row 7,
// column 3.
std::optional<PackedFact> PackedFact::Of(const ArithmeticFact& f) {
    const bool plain = f.op == '+' || f.op == 'x';
    const int row = plain ? f.num1 : f.num2;
    const int col = plain ? f.num2 : f.answer;
    // Five bits hold 0 to 31, so this bound also keeps row and column out of the neighbouring
    // bits.
    if (row < 0 || col < 0 || row > kLargestNumber || col > kLargestNumber) return std::nullopt;
    PackedFact packed;
    packed.bits_ =
        static_cast<uint16_t>(row | col << 5 | (f.right ? 0 : 1) << 10 | OperationIndex(f.op) << 11);
    return packed;
}

std::optional<uint32_t> CompactHistory::Find(std::string_view name) const {
    const auto found = places_.find(std::string(name));
    if (found == places_.end()) return std::nullopt;
    return found->second;
}

// A new name gets the current size of names_ as its place, so the push_back must follow to keep
// names_ and places_ in step. Students and subjects share the table.
uint32_t CompactHistory::Place(const std::string& name) {
    const auto [at, fresh] = places_.try_emplace(name, static_cast<uint32_t>(names_.size()));
    if (fresh) names_.push_back(name);
    return at->second;
}

void CompactHistory::Add(const HistoryRecord& r, std::string_view questions) {
    CompactRecord c;
    c.time = r.time;
    c.utcOffset = r.utcOffset;
    c.score = r.score;
    c.studentId = r.studentId;
    c.subjectId = r.subjectId;
    c.student = Place(r.student);
    c.subject = Place(r.subject);
    c.level = static_cast<uint8_t>(r.level);
    // Taken before any fact is appended, so that it marks where this record's run begins.
    c.firstFact = static_cast<uint32_t>(facts_.size());
    if (StartsWithFact(questions)) {
        ForEachArithmeticFact(questions, [&](const ArithmeticFact& f) {
            // factCount has 16 bits: facts past 65535 are dropped, because wrapping to 0 would
            // lose the whole run.
            if (c.factCount == std::numeric_limits<uint16_t>::max()) return;
            if (const auto packed = PackedFact::Of(f)) {
                facts_.push_back(*packed);
                ++c.factCount;
            }
        });
    }
    records.push_back(c);
}

CompactHistory CompactOf(std::string_view bytes) {
    CompactHistory history;
    std::string scratch;
    const HistoryScan scan = ScanHistory(bytes, [&](HistoryRecord& r) {
        if (r.questionsLength == 0) return history.Add(r, r.questions);
        const CsvSpan column{bytes.substr(r.questionsOffset, r.questionsLength), r.questionsDoubled};
        if (!column.doubled) return history.Add(r, column.raw);
        // Doubled quotes are undone before the facts are read. Reusing scratch is possible because
        // Add keeps no view of it.
        column.CopyTo(scratch);
        history.Add(r, scratch);
    });
    history.skipped = scan.skipped;
    history.firstSkippedLine = scan.firstSkippedLine;
    history.records.shrink_to_fit();
    return history;
}

CompactHistory CompactOf(const HistoryFile& file) {
    CompactHistory history;
    std::string scratch;
    for (const HistoryRecord& r : file.records) history.Add(r, file.Questions(r, scratch));
    history.skipped = file.skipped;
    history.firstSkippedLine = file.firstSkippedLine;
    history.missing = file.missing;
    history.error = file.error;
    return history;
}

CompactHistory ReadCompactHistory(const std::string& path) {
    CompactHistory history;
    HistoryBytes read = ReadHistoryBytes(path);
    if (read.missing || !read.error.empty()) {
        history.missing = read.missing;
        history.error = std::move(read.error);
        return history;
    }
    try {
        history = CompactOf(read.bytes);
    } catch (const std::bad_alloc&) {
        history = CompactHistory();
        history.error = "There is not enough memory to read the file.";
    }
    return history;
}

}  // namespace lernova
