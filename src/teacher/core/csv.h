// CSV as spreadsheets write it (RFC 4180): reading through libcsv, and writing fields that
// any reader takes back unchanged. Text is bytes here; the caller decides the encoding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lernova {

struct CsvRow {
    std::vector<std::string> fields;
    size_t line = 0;       // the line of the file on which the row starts, from 1
    bool complete = true;  // false for a last row that no line end closes (a cut file)
};

struct CsvTable {
    std::vector<CsvRow> rows;  // blank lines are left out
    bool parseError = false;   // the reader ran out of memory (the rows before are kept)
    size_t errorLine = 0;
};

enum class CsvBlanks {
    Keep,  // spaces around unquoted fields are kept, as spreadsheets keep them
    Trim,  // spaces (and tabs, unless they separate) around unquoted fields are dropped, as
           // a person typing "3, Paris, Rome" means; quoted fields keep every blank
};

// Reads `bytes` with `delimiter` between fields. A byte-order mark at the start is skipped.
// A stray quote inside an unquoted field is taken as a character, as spreadsheets take it.
CsvTable ParseCsv(std::string_view bytes, char delimiter = ',', CsvBlanks blanks = CsvBlanks::Keep);

// The delimiter a spreadsheet most likely used: comma, semicolon or tab, judged from the
// first lines outside quotes.
char GuessCsvDelimiter(std::string_view bytes);

enum class CsvQuote {
    AsNeeded,      // only what the delimiter in use needs
    AnySeparator,  // also a comma, semicolon or tab, so that a reader guessing the delimiter
                   // sees only the real ones
};

// Whether a spreadsheet opening the file would take `text` as a formula: it begins with '=',
// '+', '-', '@', a tab or a carriage return and is not a plain number ("-6", "+1.5").
bool CsvFormulaLike(std::string_view text);
// `text` with a leading apostrophe when it is formula-like, so that a spreadsheet shows it as
// text; also when it is already such a guarded text, so that UnguardCsvText undoes exactly
// what was added.
std::string GuardCsvText(std::string_view text);
// The text a guarded field stands for: one leading apostrophe dropped when what follows it
// would have been guarded. Anything else is returned as it is.
std::string_view UnguardCsvText(std::string_view field);

// One field, guarded (GuardCsvText), then quoted when it holds the delimiter (or, with
// AnySeparator, any of the three), a quote, a line break or leading or trailing blanks, or
// when it was guarded.
std::string CsvField(std::string_view field, char delimiter = ',', CsvQuote quote = CsvQuote::AsNeeded);
// One row ending in CR LF.
std::string CsvLine(const std::vector<std::string>& fields, char delimiter = ',',
                    CsvQuote quote = CsvQuote::AsNeeded);

// One field as it lies in a record: the text between its quotes (or all of it, unquoted).
// `doubled`: the text holds doubled quotes, each standing for one.
struct CsvSpan {
    std::string_view raw;
    bool doubled = false;
    // The field's text into `out`.
    void CopyTo(std::string& out) const;
    std::string Text() const;
};

// Splits a record whose quoted fields are all regular (the quote opens the field, and the
// closing quote ends the record or comes just before the delimiter) into spans of `record`,
// without copying; false for anything else, which only libcsv should decide.
bool SplitRegularCsv(std::string_view record, char delimiter, std::vector<CsvSpan>& fields);

// Reads one record at a time (a line, or several when a quoted field holds line breaks),
// for files read record by record so that a damaged line spoils only itself. A record
// without quotes, or with only regularly quoted fields, is split at once; anything else
// goes through libcsv.
class CsvRecordReader {
public:
    explicit CsvRecordReader(char delimiter = ',');
    ~CsvRecordReader();
    CsvRecordReader(const CsvRecordReader&) = delete;
    CsvRecordReader& operator=(const CsvRecordReader&) = delete;

    // The fields of `record` (without its line end) into `fields`; false when libcsv failed.
    bool Read(std::string_view record, std::vector<std::string>& fields);
    // The same through libcsv alone, for a record that SplitRegularCsv has already refused.
    bool ReadIrregular(std::string_view record, std::vector<std::string>& fields);

    struct Parser;

private:
    Parser* parser_;
    char delimiter_;
    std::vector<CsvSpan> spans_;
};

// Whether a record's quotes are balanced, that is, no quoted field runs on past its end.
bool CsvQuotesClosed(std::string_view record);

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace lernova
