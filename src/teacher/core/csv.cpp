#include "teacher/core/csv.h"

#include <csv.h>

#include <algorithm>
#include <array>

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
            row.line = line;
            rowOpen = true;
        }
        row.fields.emplace_back(data ? data : "", data ? size : 0);
        // Line breaks inside a quoted field still move the line count on.
        const std::string& text = row.fields.back();
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++line;
        afterCr = false;
    }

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
    if (parsed != bytes.size()) {
        reader.table.parseError = true;
        reader.table.errorLine = reader.rowOpen ? reader.row.line : reader.line;
        // Keep what was read before the fault, but not the row it broke.
        reader.rowOpen = false;
    } else {
        csv_fini(&parser, OnField, OnRowEnd, &reader);
    }
    csv_free(&parser);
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
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\n')
            ++lines;
        else if (!quoted)
            for (size_t k = 0; k < kCandidates.size(); ++k)
                if (c == kCandidates[k]) ++counts[k];
    }
    const auto best = std::max_element(counts.begin(), counts.end());
    return *best == 0 ? ',' : kCandidates[static_cast<size_t>(best - counts.begin())];
}

std::string CsvField(std::string_view field, char delimiter, CsvQuote quote) {
    const std::string special =
        std::string{delimiter} + (quote == CsvQuote::AnySeparator ? ",;\t" : "") + "\"\r\n";
    const bool needsQuotes = field.find_first_of(special) != std::string_view::npos ||
                             (!field.empty() && (field.front() == ' ' || field.back() == ' ' ||
                                                 field.front() == '\t' || field.back() == '\t'));
    if (!needsQuotes) return std::string(field);
    std::string out;
    out.reserve(field.size() + 2);
    out += '"';
    for (char c : field) {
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

void OnRecordEnd(int, void*) {}

// Splits a record whose quoted fields are all regular: the quote opens the field, and the
// closing quote ends the record or comes just before the delimiter. That is every record
// this program writes, read here without libcsv's byte-by-byte work; anything else returns
// false and goes to libcsv.
bool SplitRegular(std::string_view record, char delimiter, std::vector<std::string>& fields, size_t& used) {
    constexpr size_t npos = std::string_view::npos;
    used = 0;
    size_t pos = 0;
    for (;;) {
        if (used == fields.size()) fields.emplace_back();
        std::string& field = fields[used++];
        field.clear();
        if (pos < record.size() && record[pos] == '"') {
            ++pos;
            for (;;) {
                const size_t quote = record.find('"', pos);
                if (quote == npos) return false;
                field.append(record.substr(pos, quote - pos));
                pos = quote + 1;
                if (pos < record.size() && record[pos] == '"') {
                    field += '"';
                    ++pos;
                    continue;
                }
                break;
            }
            if (pos == record.size()) return true;
            if (record[pos] != delimiter) return false;
            ++pos;
        } else {
            const size_t end = record.find(delimiter, pos);
            const std::string_view text = record.substr(pos, end == npos ? npos : end - pos);
            if (text.find('"') != npos) return false;
            field.assign(text);
            if (end == npos) return true;
            pos = end + 1;
        }
    }
}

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
    parser_->fields = &fields;
    parser_->used = 0;
    if (record.find('"') == std::string_view::npos) {
        for (;;) {
            const size_t end = record.find(delimiter_);
            if (parser_->used == fields.size()) fields.emplace_back();
            fields[parser_->used++].assign(record.substr(0, end));
            if (end == std::string_view::npos) break;
            record.remove_prefix(end + 1);
        }
        fields.resize(parser_->used);
        return true;
    }
    if (SplitRegular(record, delimiter_, fields, parser_->used)) {
        fields.resize(parser_->used);
        return true;
    }
    parser_->used = 0;
    if (!parser_->ok) return false;
    const size_t parsed =
        csv_parse(&parser_->csv, record.data(), record.size(), OnRecordField, OnRecordEnd, parser_);
    // csv_fini ends the last field and readies the parser for the next record.
    csv_fini(&parser_->csv, OnRecordField, OnRecordEnd, parser_);
    fields.resize(parser_->used);
    return parsed == record.size();
}

bool CsvQuotesClosed(std::string_view record) {
    size_t quotes = 0;
    for (char c : record)
        if (c == '"') ++quotes;
    return quotes % 2 == 0;
}

}  // namespace lernova
