/*
 * Reads and writes delimited text. ParseCsv hands a whole text to libcsv, whose callbacks build
 * rows in a Reader and keep the line count. CsvRecordReader takes one record at a time, tries
 * SplitRegularCsv first and falls back to libcsv when that refuses. On the way out CsvLine joins
 * what CsvField returns, and CsvField guards formula-like text before quoting it, so the added
 * apostrophe lies inside the quotes. Parsing does not remove that apostrophe; UnguardCsvText does.
 */
#include "teacher/core/csv.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace lernova {

namespace {

// libcsv reports every unquoted CR and LF (CSV_REPALL_NL) so that lines can be counted;
// a CR LF pair counts once.
struct Reader {
    CsvTable table;
    CsvRow row;
    size_t line = 1;
    bool afterCr = false;
    bool rowOpen = false;

    void Field(const char* data, size_t size) {
        if (!rowOpen) {
            // Set before this field's own line breaks are counted, so a row that opens with a
            // multi-line field still gets the line it starts on.
            row.line = line;
            rowOpen = true;
        }
        row.fields.emplace_back(data ? data : "", data ? size : 0);
        // Line breaks inside a quoted field still move the line count on.
        const std::string& text = row.fields.back();
        // A CR counts only when no LF follows it, so CR LF inside a field moves the count by one,
        // not two.
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++line;
        afterCr = false;
    }

    // Called for each unquoted CR or LF, and with -1 from csv_fini when the text ends without a
    // line end. A blank line arrives with no row open: it moves the line count but adds no row.
    void End(int terminator) {
        if (rowOpen) {
            row.complete = terminator != -1;
            table.rows.push_back(std::move(row));
            row = {};
            rowOpen = false;
        }
        if (terminator == '\r') {
            ++line;
            afterCr = true;
        } else if (terminator == '\n') {
            // The LF of a CR LF pair was already counted at its CR. Field clears afterCr, so an LF
            // that ends a later row counts again.
            if (!afterCr) ++line;
            afterCr = false;
        }
    }
};

void OnField(void* data, size_t size, void* self) {
    static_cast<Reader*>(self)->Field(static_cast<const char*>(data), size);
}

void OnRowEnd(int terminator, void* self) {
    static_cast<Reader*>(self)->End(terminator);
}

int NoSpace(unsigned char) {
    return 0;
}
int SpaceOrTab(unsigned char c) {
    return c == ' ' || c == '\t';
}
// For tab-delimited text, where a tab separates fields and must not be trimmed as a blank.
int SpaceOnly(unsigned char c) {
    return c == ' ';
}

}  // namespace

CsvTable ParseCsv(std::string_view bytes, char delimiter, CsvBlanks blanks) {
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
    csv_parser parser{};
    Reader reader;
    if (csv_init(&parser, CSV_REPALL_NL | CSV_APPEND_NULL) != 0) {
        reader.table.parseError = true;
        return reader.table;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    if (blanks == CsvBlanks::Keep)
        csv_set_space_func(&parser, NoSpace);
    else
        csv_set_space_func(&parser, delimiter == '\t' ? SpaceOnly : SpaceOrTab);
    const size_t parsed = csv_parse(&parser, bytes.data(), bytes.size(), OnField, OnRowEnd, &reader);
    // libcsv stops short of the full length only on an error. The open row is then never pushed,
    // since csv_fini, which would deliver it, is skipped.
    if (parsed != bytes.size()) {
        reader.table.parseError = true;
        reader.table.errorLine = reader.rowOpen ? reader.row.line : reader.line;
        // Keep what was read before the fault, but not the row it broke.
        reader.rowOpen = false;
    } else {
        // Delivers a last row that has no line end; without this call it would be lost.
        csv_fini(&parser, OnField, OnRowEnd, &reader);
    }
    csv_free(&parser);
    // A member of a local object is not moved by a plain return, so without std::move every row
    // would be copied.
    return std::move(reader.table);
}

char GuessCsvDelimiter(std::string_view bytes) {
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
    constexpr std::array<char, 3> kCandidates = {',', ';', '\t'};
    std::array<size_t, 3> counts{};
    bool quoted = false;
    size_t lines = 0;
    for (size_t i = 0; i < bytes.size() && lines < 20; ++i) {
        const char c = bytes[i];
        // A doubled quote flips the state twice and so leaves it as it was. Delimiters and line
        // ends inside quotes are not counted.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\n')
            ++lines;
        else if (!quoted)
            for (size_t k = 0; k < kCandidates.size(); ++k)
                if (c == kCandidates[k]) ++counts[k];
    }
    // max_element returns the first of equal counts, so a tie goes to the comma, then the
    // semicolon. "3;1,5" followed by "4;2,5;x" has three semicolons against two commas, which
    // gives the semicolon.
    const auto best = std::max_element(counts.begin(), counts.end());
    return *best == 0 ? ',' : kCandidates[static_cast<size_t>(best - counts.begin())];
}

bool CsvFormulaLike(std::string_view text) {
    if (text.empty()) return false;
    const char first = text.front();
    if (first == '=' || first == '@' || first == '\t' || first == '\r') return true;
    if (first != '+' && first != '-') return false;
    // A signed number is a number to a spreadsheet too, and stays one.
    std::string_view rest = text.substr(1);
    size_t digits = 0;
    bool point = false;
    size_t i = 0;
    for (; i < rest.size(); ++i) {
        if (rest[i] >= '0' && rest[i] <= '9') {
            ++digits;
        } else if (rest[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A number needs at least one digit and must reach the end of the text: "-6" passes, while
    // "-6+2" stops at the second sign and "+." has no digit, so both count as formulas.
    return digits == 0 || i != rest.size();
}

namespace {

// A text that GuardCsvText changes: formula-like after any number of leading apostrophes.
bool NeedsGuard(std::string_view text) {
    // Looking past the apostrophes keeps the guard reversible: "'=1" is written as "''=1", and
    // dropping one apostrophe gives back "'=1" rather than "=1". Text made of apostrophes alone is
    // left as it is.
    const size_t start = text.find_first_not_of('\'');
    if (start == std::string_view::npos) return false;
    return CsvFormulaLike(text.substr(start));
}

}  // namespace

std::string GuardCsvText(std::string_view text) {
    return NeedsGuard(text) ? "'" + std::string(text) : std::string(text);
}

std::string_view UnguardCsvText(std::string_view field) {
    if (field.starts_with('\'') && NeedsGuard(field.substr(1))) field.remove_prefix(1);
    return field;
}

std::string CsvField(std::string_view text, char delimiter, CsvQuote quote) {
    const bool guarded = NeedsGuard(text);
    const std::string guardedText = guarded ? GuardCsvText(text) : std::string();
    // A view into guardedText or the caller's text, so guardedText has to live until the function
    // returns.
    const std::string_view field = guarded ? std::string_view(guardedText) : text;
    const std::string special =
        std::string{delimiter} + (quote == CsvQuote::AnySeparator ? ",;\t" : "") + "\"\r\n";
    const bool needsQuotes = guarded || field.find_first_of(special) != std::string_view::npos ||
                             (!field.empty() && (field.front() == ' ' || field.back() == ' ' ||
                                                 field.front() == '\t' || field.back() == '\t'));
    if (!needsQuotes) return std::string(field);
    std::string out;
    out.reserve(field.size() + 2);
    out += '"';
    for (char c : field) {
        // Each quote is written twice: say "hi" becomes "say ""hi""" with its outer quotes.
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string CsvLine(const std::vector<std::string>& fields, char delimiter, CsvQuote quote) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += delimiter;
        out += CsvField(fields[i], delimiter, quote);
    }
    out += "\r\n";
    return out;
}

// Passed to libcsv as the callbacks' own pointer. When ok is false csv_init failed, so nothing may
// be parsed or freed through csv.
struct CsvRecordReader::Parser {
    csv_parser csv{};
    std::vector<std::string>* fields = nullptr;
    size_t used = 0;  // fields filled so far; the strings beyond keep their memory for the next record
    bool ok = false;
};

namespace {

void OnRecordField(void* data, size_t size, void* self) {
    auto* parser = static_cast<CsvRecordReader::Parser*>(self);
    std::vector<std::string>& fields = *parser->fields;
    if (parser->used == fields.size()) fields.emplace_back();
    fields[parser->used++].assign(data ? static_cast<const char*>(data) : "", data ? size : 0);
}

// Row ends are ignored: whatever libcsv finds in the record goes into one list of fields.
void OnRecordEnd(int, void*) {}

}  // namespace

CsvRecordReader::CsvRecordReader(char delimiter) : parser_(new Parser), delimiter_(delimiter) {
    parser_->ok = csv_init(&parser_->csv, CSV_APPEND_NULL) == 0;
    if (parser_->ok) {
        csv_set_delim(&parser_->csv, static_cast<unsigned char>(delimiter));
        csv_set_space_func(&parser_->csv, NoSpace);
    }
}

CsvRecordReader::~CsvRecordReader() {
    if (parser_->ok) csv_free(&parser_->csv);
    delete parser_;
}

bool CsvRecordReader::Read(std::string_view record, std::vector<std::string>& fields) {
    if (SplitRegularCsv(record, delimiter_, spans_)) {
        // Grows before the copy and shrinks after it, so strings already in the list can reuse
        // their memory from record to record.
        if (fields.size() < spans_.size()) fields.resize(spans_.size());
        for (size_t i = 0; i < spans_.size(); ++i) spans_[i].CopyTo(fields[i]);
        fields.resize(spans_.size());
        return true;
    }
    return ReadIrregular(record, fields);
}

bool CsvRecordReader::ReadIrregular(std::string_view record, std::vector<std::string>& fields) {
    parser_->fields = &fields;
    parser_->used = 0;
    if (!parser_->ok) return false;
    const size_t parsed =
        csv_parse(&parser_->csv, record.data(), record.size(), OnRecordField, OnRecordEnd, parser_);
    // csv_fini ends the last field and readies the parser for the next record.
    csv_fini(&parser_->csv, OnRecordField, OnRecordEnd, parser_);
    fields.resize(parser_->used);
    // Fields read before an error stay in the list, so the result has to be checked before they
    // are used.
    return parsed == record.size();
}

bool CsvQuotesClosed(std::string_view record) {
    size_t quotes = 0;
    for (size_t at = record.find('"'); at != std::string_view::npos; at = record.find('"', at + 1)) ++quotes;
    return quotes % 2 == 0;
}

// Relies on quotes coming in pairs when doubled is set. For a""b the first quote is at 1: a" is
// copied, pos moves to 3, and the rest adds b.
void CsvSpan::CopyTo(std::string& out) const {
    if (!doubled) {
        out.assign(raw);
        return;
    }
    out.clear();
    size_t pos = 0;
    // Every quote inside is the first of a pair: keep it, drop the second.
    for (size_t quote = raw.find('"'); quote != std::string_view::npos; quote = raw.find('"', pos)) {
        out.append(raw, pos, quote + 1 - pos);
        pos = quote + 2;
    }
    out.append(raw, pos);
}

std::string CsvSpan::Text() const {
    std::string text;
    CopyTo(text);
    return text;
}

// memchr finds each quote and delimiter many bytes at a time; a quote in an unquoted field
// is caught by keeping the position of the next quote ahead.
bool SplitRegularCsv(std::string_view record, char delimiter, std::vector<CsvSpan>& fields) {
    fields.clear();
    const char* p = record.data();
    const char* const end = p + record.size();
    const auto find = [end](const char* from, char c) {
        if (from == end) return end;  // an empty view may have no data at all
        const void* at = std::memchr(from, c, static_cast<size_t>(end - from));
        return at ? static_cast<const char*>(at) : end;
    };
    const char* quote = find(p, '"');
    for (;;) {
        if (p < end && *p == '"') {
            const char* const start = p + 1;
            const char* q = start;
            bool doubled = false;
            for (;;) {
                q = find(q, '"');
                if (q == end) return false;  // never closed
                // Two quotes together stand for one inside the field, so the search goes on behind
                // both; a single one closes the field.
                if (q + 1 < end && q[1] == '"') {
                    doubled = true;
                    q += 2;
                    continue;
                }
                break;
            }
            fields.push_back({std::string_view(start, static_cast<size_t>(q - start)), doubled});
            p = q + 1;
            if (p == end) return true;
            if (*p != delimiter) return false;  // text after the closing quote
            ++p;
            // The old position now lies behind p and would make the next unquoted field look as if
            // it held a quote.
            quote = find(p, '"');
        } else {
            const char* const stop = find(p, delimiter);
            // After an unquoted field the known quote is still at or ahead of the next one, so it
            // need not be searched for again.
            if (quote < stop) return false;  // a quote inside an unquoted field
            fields.push_back({std::string_view(p, static_cast<size_t>(stop - p)), false});
            if (stop == end) return true;
            p = stop + 1;
        }
    }
}

}  // namespace lernova
