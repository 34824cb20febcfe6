// The test history as the Progress tab keeps it: the numbers of each test, its student and
// subject as ids and as places in one table of names, and its Arithmetic facts packed two
// bytes each; none of the file's text. A million tests take some 60 MB, a tenth of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "teacher/core/history.h"

namespace lernova {

// One fact where the facts grid counts it: for "+" and "x" the row is the first number and the
// column the second; for "-" and "/" the row is the number subtracted or divided by and the
// column the result. The grid spans 0 to 30 both ways; facts beyond it are not kept.
class PackedFact {
public:
    static constexpr int kLargestNumber = 30;
    static std::optional<PackedFact> Of(const ArithmeticFact& fact);
    char Op() const { return "+-x/"[bits_ >> 11 & 3]; }
    int Row() const { return bits_ & 31; }
    int Col() const { return bits_ >> 5 & 31; }
    bool Right() const { return (bits_ >> 10 & 1) == 0; }

private:
    uint16_t bits_ = 0;  // row 5 bits, column 5, wrong 1, operation 2
};

struct CompactRecord {
    int64_t time = 0;       // seconds since 1970-01-01 00:00 UTC
    int32_t utcOffset = 0;  // seconds east of UTC on the computer that gave the test
    int32_t score = 0;
    Identity studentId = 0;  // 0: a line older than the ids, known by its names only
    Identity subjectId = 0;
    uint32_t student = 0;  // places of the names in CompactHistory's table
    uint32_t subject = 0;
    uint32_t firstFact = 0;  // in CompactHistory's facts
    uint16_t factCount = 0;
    uint8_t level = 0;
};

inline int64_t LocalDay(const CompactRecord& r) {
    const int64_t local = r.time + r.utcOffset;
    return (local >= 0 ? local : local - 86399) / 86400;
}

class CompactHistory {
public:
    std::vector<CompactRecord> records;  // in file order
    size_t skipped = 0;                  // damaged lines, as ReadHistory counts them
    size_t firstSkippedLine = 0;
    bool missing = false;
    std::string error;

    // The place of a student's or subject's name, or nothing when no test has it.
    std::optional<uint32_t> Find(std::string_view name) const;
    const std::string& Name(uint32_t place) const { return names_[place]; }
    // The facts of one of `records`.
    const PackedFact* FactsBegin(const CompactRecord& r) const { return facts_.data() + r.firstFact; }
    const PackedFact* FactsEnd(const CompactRecord& r) const { return FactsBegin(r) + r.factCount; }

    // Takes in one record, its questions column given apart (it may lie in the file's bytes).
    void Add(const HistoryRecord& r, std::string_view questions);

private:
    uint32_t Place(const std::string& name);

    std::vector<std::string> names_;
    std::unordered_map<std::string, uint32_t> places_;
    std::vector<PackedFact> facts_;
};

// Reads the history file once into the compact form; the file's bytes are let go before it
// returns. Never throws; skips and counts damaged lines as ReadHistory does.
CompactHistory ReadCompactHistory(const std::string& path);
CompactHistory CompactOf(std::string_view bytes);
CompactHistory CompactOf(const HistoryFile& file);

}  // namespace lernova
