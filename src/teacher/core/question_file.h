// A subject's questions as a spreadsheet file: reading one (encoding, separator, header,
// every row checked against what the editor and the tests file accept), putting the good
// rows into a subject, and writing subjects out in the same form.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace lernova {

// Larger files are refused before they are read: 10 MB holds some 80,000 questions.
constexpr uintmax_t kMaxQuestionFileBytes = 10u * 1024 * 1024;

// The editor's limits on the five texts, in characters: Question, Answer, Wrong1..3.
constexpr std::array<size_t, 5> kQuestionFieldLimits{100, 40, 50, 40, 50};

enum class TextEncoding { Utf8, Utf8WithBom, Utf16, Windows1252 };

struct ImportRow {
    size_t line = 0;  // where the row starts in the file, from 1
    int level = 0;
    Question question;
};

struct RejectedRow {
    size_t line = 0;
    std::string reason;  // a sentence for the teacher
};

// What a file holds, before anything changes.
struct QuestionFile {
    std::string error;  // not empty: the file cannot be used at all, and why
    TextEncoding encoding = TextEncoding::Utf8;
    char delimiter = ',';
    bool hasHeader = false;
    std::vector<std::string> ignoredColumns;  // header names that are not ours
    std::vector<std::string> subjectsNamed;   // the distinct names of a Subject column
    size_t questionMarksTaken = 0;            // good rows whose trailing "?" was taken off
    size_t rowsPutOnOneLine = 0;              // good rows with a line break or tab in a text, made spaces
    std::vector<ImportRow> good;
    std::vector<RejectedRow> bad;

    // Good rows per level 0..12.
    std::array<int, kLevelCount> CountsPerLevel() const;
};

// How the file was written, for the preview: "UTF-8, separated by commas, with a header row".
std::string DescribeFile(const QuestionFile& file);
// What the preview says of the rows: "200 questions can be imported; 3 rows cannot."
std::string SummaryOf(const QuestionFile& file);
// The notes worth a look before importing: columns left out, a Subject column, question
// marks taken off.
std::vector<std::string> NotesOn(const QuestionFile& file);

// Reads and checks a file of questions; never throws for anything the file holds.
QuestionFile ReadQuestionFile(const std::string& path);
// The same for bytes already in memory (at most kMaxQuestionFileBytes of them).
QuestionFile ReadQuestionBytes(std::string_view bytes);

// Why one row cannot be taken, or "" when it can. `fields` are Level, Question, Answer,
// Wrong Answer 1, 2 and 3, in UTF-8; `level` receives the level when it is one.
std::string RowProblem(const std::array<std::string, 6>& fields, int& level);

// The characters of UTF-8 text that Windows-1252 has no byte for, each once, in order.
std::string CharactersCp1252Lacks(std::string_view utf8);

// "K" or 0 to 12, blanks around it ignored; -1 for anything else.
int ParseLevel(std::string_view text);

enum class ImportMode { Add, Replace };

// Where an import goes: an existing multiple-choice subject, or (subject < 0) a new one
// named `newName` (cut to the editor's 20 characters).
struct ImportTarget {
    int subject = -1;
    std::string newName;
    ImportMode mode = ImportMode::Add;
};

// Puts the rows into the store, in their order, each at the end of its level, growing every
// bank as the store does when a level needs more slots. Replace (and a new subject) first
// empties the subject's levels. Returns the subject's index. Writes no file. Does nothing
// and returns -1 when there are no rows or the target is Arithmetic or out of range.
int ApplyImport(const std::vector<ImportRow>& rows, const ImportTarget& target);

// Why a new subject cannot have `name` (already a subject's, in any case), or "".
std::string NewSubjectNameProblem(std::string_view name);

// The preview's button: "Import 5 Questions", or, when the import replaces a subject's
// `existing` questions, "Replace 156 Questions of Spelling with 5".
std::string ImportButtonCaption(size_t good, ImportMode mode, int existing, std::string_view subjectName);

// --- writing ---------------------------------------------------------------------------------
// A subject's questions in use, level K first and by index within a level, as a CSV file:
// UTF-8 with a byte-order mark, a header row, comma separated, CR LF.
std::string ExportSubject(int subject);
// Every multiple-choice subject in one file, with a first column "Subject".
std::string ExportAllSubjects();

// A subject's name made safe as a file name on any system, with ".csv".
std::string ExportFileName(std::string_view subjectName);

struct ExportFile {
    std::string fileName;  // the subject's name made safe for a file name, ".csv"
    std::string bytes;
};
// One file per multiple-choice subject; names that clash get " (2)", " (3)", ...
std::vector<ExportFile> ExportEachSubject();

// Writes `bytes` to `path` through a temporary beside it; "" or why it failed.
std::string WriteExportFile(const std::string& path, std::string_view bytes);

}  // namespace lernova
