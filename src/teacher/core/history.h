// The test history "Lernova_History.csv" in the data folder: one line for every finished test,
// appended and never rewritten, so that a spreadsheet opens it as it is.
//
// RFC 4180 CSV in UTF-8 with a byte-order mark and a header row; every line ends in CR LF and
// no field holds a line break, so one damaged line (cut by a crash, edited by hand) spoils
// only itself. Columns: date and time (ISO 8601 with the UTC offset), computer, student,
// subject, level (K, 1 to 12), seconds, right, wrong, score, ended (completed or stopped),
// questions, student id, subject id (identity.h; lines written before there were ids end at
// the questions, and are matched to their student and subject by name), seconds run (how long
// the test really ran: a test stopped after 5 of 12 seconds says 5), answers chosen (for multiple
// choice, the answer the student chose for each question, in the questions' order, " | "
// between; empty for Arithmetic). Older lines end before any of these. Arithmetic questions read "7x8=56 9-4=5!", '!' marking a wrong answer; the other
// subjects' read "3: Which ocean is the largest? | 3!: Who wrote Hamlet?", level, '!' when
// wrong, then the question's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace lernova {

constexpr std::string_view kHistoryFileName = "Lernova_History.csv";
std::string HistoryFilePath();  // in gsDataPath

enum class TestEnding { Completed, Stopped };

struct HistoryRecord {
    int64_t time = 0;       // seconds since 1970-01-01 00:00 UTC
    int32_t utcOffset = 0;  // seconds east of UTC on the computer that gave the test
    std::string computer;
    std::string student;
    std::string subject;
    int32_t level = 0;
    int32_t seconds = 0;  // the time the test had
    int32_t right = 0;
    int32_t wrong = 0;
    int32_t score = 0;
    TestEnding ending = TestEnding::Completed;
    Identity studentId = 0;  // 0: an older line, known by its names only
    Identity subjectId = 0;
    int32_t secondsRun = -1;  // -1: an older line, which does not say
    // The answers chosen, as written; a record read from a file leaves it empty (only a
    // spreadsheet reads the column).
    std::string answers;
    // The questions column of a record made here. A record read from a file mostly leaves it
    // empty and points into the file's bytes instead: only the facts grid reads the column,
    // so it is not copied. Read it through HistoryFile::Questions.
    std::string questions;
    // Where the line lies in the bytes it was read from (without its line end).
    size_t offset = 0;
    size_t length = 0;
    // Where the questions column lies in them, between its quotes; doubled quotes in it
    // stand for one. A length of 0: the column is `questions`.
    size_t questionsOffset = 0;
    size_t questionsLength = 0;
    bool questionsDoubled = false;
};

// Whether the record is of the student (or subject) `id` called `name`: by id when the line has
// one, by name when it is older than the ids.
bool OfStudent(const HistoryRecord& r, Identity id, std::string_view name);
bool OfSubject(const HistoryRecord& r, Identity id, std::string_view name);

// The header row's names, in column order.
const std::vector<std::string>& HistoryColumns();
// One line of the file, ending in CR LF.
std::string HistoryLine(const HistoryRecord& record);
// The byte-order mark and the header row.
std::string HistoryFileStart();

// "2026-12-18T19:27:31+01:00": the wall-clock time at `utcOffset`.
std::string FormatIsoTime(int64_t time, int32_t utcOffset);
struct IsoTime {
    int64_t time = 0;
    int32_t utcOffset = 0;
};
// Reads what FormatIsoTime writes, also with "Z", without seconds, or with a blank for the
// 'T' as spreadsheets may write it back; a time without an offset is taken as UTC.
std::optional<IsoTime> ParseIsoTime(std::string_view text);
// The UTC offset of this computer's time zone at `time`.
int32_t LocalUtcOffset(int64_t time);
// Days since 1970-01-01 of a date, and back.
int64_t DaysFromCivil(int year, int month, int day);
struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};
CivilDate CivilFromDays(int64_t days);
// The day number of the record's own wall-clock date.
inline int64_t LocalDay(const HistoryRecord& r) {
    const int64_t local = r.time + r.utcOffset;
    return (local >= 0 ? local : local - 86399) / 86400;
}

// The items of the questions column. Text is kept on one line: line breaks become blanks.
std::string ArithmeticItem(std::string_view op, int32_t num1, int32_t num2, int32_t answer, bool right);
std::string ChoiceItem(int32_t level, std::string_view text, bool right);
std::string JoinArithmeticItems(const std::vector<std::string>& items);
std::string JoinChoiceItems(const std::vector<std::string>& items);

struct ArithmeticFact {
    char op = '+';  // '+', '-', 'x' or '/'
    int32_t num1 = 0;
    int32_t num2 = 0;
    int32_t answer = 0;
    bool right = true;
};
// Calls `each` for every well-formed Arithmetic item of a questions column; others are passed by.
void ForEachArithmeticFact(std::string_view questions,
                           const std::function<void(const ArithmeticFact&)>& each);

// Appends one line with a single write to the file opened for appending, so that a crash
// leaves at most this line incomplete; a new file first gets the byte-order mark and the
// header, and a line left without its end by an earlier crash is closed first.
SaveResult AppendHistory(const std::string& path, const HistoryRecord& record);

struct HistoryFile {
    std::vector<HistoryRecord> records;  // in file order
    size_t skipped = 0;                  // damaged lines: cut, foreign, edited beyond reading
    size_t firstSkippedLine = 0;         // from 1; 0 when none
    bool missing = false;                // there is no history yet
    std::string error;                   // not empty: the file could not be read, and why
    std::string bytes;                   // the file as read; offset and length point into it

    // The questions column of one of `records` (or of a record made here).
    std::string Questions(const HistoryRecord& r) const;
    // The same without a copy, unless doubled quotes need undoing into `scratch`.
    std::string_view Questions(const HistoryRecord& r, std::string& scratch) const;
};

// Reads the history; never throws. Damaged lines are skipped and counted; a repeated header
// (two files joined) is passed by without counting.
HistoryFile ReadHistory(const std::string& path);
HistoryFile ParseHistory(std::string bytes);

// The file's bytes as ReadHistory reads them, or that there is no file, or why it failed.
struct HistoryBytes {
    std::string bytes;
    bool missing = false;
    std::string error;
};
HistoryBytes ReadHistoryBytes(const std::string& path);
// The reading of ParseHistory, handing each record to `each` instead of keeping it: its
// offsets point into `bytes`, which must outlive the call only.
struct HistoryScan {
    size_t skipped = 0;
    size_t firstSkippedLine = 0;
};
HistoryScan ScanHistory(std::string_view bytes, const std::function<void(HistoryRecord&)>& each);

// Copies the readable lines whose local date lies from `firstDay` to `lastDay` (day numbers,
// inclusive) under a fresh header, written beside `path` and renamed. Returns how many lines.
constexpr int64_t kFirstDay = std::numeric_limits<int64_t>::min();
constexpr int64_t kLastDay = std::numeric_limits<int64_t>::max();
struct HistoryExport {
    SaveResult saved;
    size_t lines = 0;
};
HistoryExport ExportHistory(const HistoryFile& history, const std::string& path, int64_t firstDay,
                            int64_t lastDay);

}  // namespace lernova
