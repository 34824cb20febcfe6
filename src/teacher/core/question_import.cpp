// Reading a file of questions: its encoding, its separator, its header, and every row
// checked before anything in the store changes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "editor/core/editing.h"
#include "store/text.h"
#include "teacher/core/csv.h"
#include "teacher/core/question_file.h"

namespace lernova {

namespace {

// The values are used as indexes: the first six are the fixed column order and the places in the
// `fields` array that RowProblem takes. Reordering them means reordering ColumnTitle's list and
// Layout's defaults as well.
enum Column { kLevel, kQuestion, kAnswer, kWrong1, kWrong2, kWrong3, kSubject, kColumnCount };

// Entry i describes fields[i + 1] and has its limit in kQuestionFieldLimits[i]; the level,
// fields[0], is not among them.
constexpr std::array<const char*, 5> kFieldNames{"question", "answer", "wrong answer 1", "wrong answer 2",
                                                 "wrong answer 3"};

// Decides between UTF-8 and Windows-1252 in Decode. One malformed sequence is enough to answer no,
// while plain ASCII and empty text answer yes.
bool IsUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++pos;
            continue;
        }
        // U+FFFD written out is three bytes; anything shorter that decodes to it was malformed.
        if (NextCodePoint(text, pos) == 0xFFFD && !(pos - at == 3 && text.substr(at, 3) == "\xEF\xBF\xBD"))
            return false;
    }
    return true;
}

// Writes one to four bytes by the size of the code point: U+00E9 becomes C3 A9. Surrogates are not
// filtered here; FromUtf16 replaces unpaired ones before it calls this.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Spreadsheets' "Unicode text": UTF-16 behind its byte-order mark.
std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    // Reads the two bytes at `at`, so the caller must make sure that at + 1 is inside the text.
    const auto unit = [&](size_t at) {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    // An odd byte left at the end is dropped, since it makes no whole unit.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) <= 0xDFFF) {
            // A high and a low surrogate join into one code point: D83D DE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600. The extra step of 2 skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner is no character, so the replacement character stands
            // in for it.
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// Rounded up, so that a file just over the limit never reads as the limit itself.
std::string Megabytes(uintmax_t bytes) {
    char text[32];
    // Rounds up in tenths of a megabyte: 10485760 bytes give exactly 100 tenths, "10.0 MB", and
    // one byte more gives "10.1 MB".
    std::snprintf(text, sizeof text, "%.1f MB",
                  std::ceil(static_cast<double>(bytes) / (1024.0 * 1024.0 / 10.0)) / 10.0);
    return text;
}

std::string TooLarge(uintmax_t bytes) {
    return "The file is " + Megabytes(bytes) + "; a file of questions can be at most " +
           Megabytes(kMaxQuestionFileBytes) +
           ". Split it into smaller files and import them one after another.";
}

// The result points into the caller's text, so it must not outlive that text. Line breaks are not
// blanks here.
std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

size_t CharCount(std::string_view utf8) {
    // Counts the bytes that start a character by leaving out UTF-8's continuation bytes
    // (10xxxxxx), so a two-byte letter counts once.
    return static_cast<size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A header name as it is compared: lower case, without blanks and the marks people put in
// column titles ("Wrong Answer #1", "wrong_answer_1").
std::string HeaderKey(std::string_view name) {
    // Only ASCII letters are lowered. "Wrong Answer #1" and "wrong_answer_1" both become
    // "wronganswer1".
    std::string key;
    for (const char c : name) {
        if (c == ' ' || c == '\t' || c == '#' || c == '_' || c == '-' || c == '.' || c == ':') continue;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

std::optional<Column> ColumnNamed(std::string_view name) {
    // The keys must be in the form HeaderKey produces, lower case and without blanks or marks; a
    // key written in another way would never be found.
    static const std::map<std::string, Column, std::less<>> kNames = {
        {"level", kLevel},          {"question", kQuestion},   {"answer", kAnswer}, {"rightanswer", kAnswer},
        {"correctanswer", kAnswer}, {"wronganswer1", kWrong1}, {"wrong1", kWrong1}, {"wronganswer2", kWrong2},
        {"wrong2", kWrong2},        {"wronganswer3", kWrong3}, {"wrong3", kWrong3}, {"subject", kSubject},
    };
    const auto found = kNames.find(HeaderKey(name));
    if (found == kNames.end()) return std::nullopt;
    return found->second;
}

const char* ColumnTitle(Column column) {
    constexpr std::array<const char*, kColumnCount> kTitles{
        "Level", "Question", "Answer", "Wrong Answer 1", "Wrong Answer 2", "Wrong Answer 3", "Subject"};
    return kTitles[static_cast<size_t>(column)];
}

bool IsBlankRow(const CsvRow& row) {
    // A row without any fields counts as blank too, since all_of is true for an empty range.
    return std::all_of(row.fields.begin(), row.fields.end(),
                       [](const std::string& field) { return TrimBlanks(field).empty(); });
}

// The file as UTF-8, or why it cannot be read as text.
std::string Decode(std::string_view bytes, QuestionFile& file) {
    // The UTF-16 marks are looked for before the zero-byte test below, because ordinary Latin text
    // in UTF-16 is full of zero bytes and would be refused as binary.
    if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
        file.encoding = TextEncoding::Utf16;
        return FromUtf16(bytes.substr(2), bytes[0] == '\xFE');
    }
    // These four bytes open a ZIP archive, which is what such spreadsheet files are. Testing them
    // before the zero bytes gives the teacher advice on what to do instead of the general refusal.
    if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
        file.error =
            "This is a spreadsheet's own file (such as .xlsx or .ods), not a CSV file. Open it in the "
            "spreadsheet and save it as CSV (text separated by commas), then import that file.";
        return {};
    }
    if (bytes.find('\0') != std::string_view::npos) {
        file.error = "This is not a text file: it holds bytes that no CSV or text file holds.";
        return {};
    }
    // The mark is taken off before the check. If the remaining bytes are not valid UTF-8, they go
    // on to Windows-1252 below without it, so the mark does not turn into stray letters in the
    // first field.
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        bytes.remove_prefix(kUtf8Bom.size());
        if (IsUtf8(bytes)) {
            file.encoding = TextEncoding::Utf8WithBom;
            return std::string(bytes);
        }
    } else if (IsUtf8(bytes)) {
        file.encoding = TextEncoding::Utf8;
        return std::string(bytes);
    }
    file.encoding = TextEncoding::Windows1252;
    return FromCp1252(bytes);
}

// Which field of a row holds each of our columns, from a header row or in the fixed order.
struct Layout {
    // Indexed by Column; -1 means that the file has no such column. The defaults serve a file
    // without a header, which therefore never has a Subject column.
    std::array<int, kColumnCount> at{0, 1, 2, 3, 4, 5, -1};
};

// True when the first row is a header: at least two of its fields name our columns.
bool ReadHeader(const CsvRow& row, Layout& layout, QuestionFile& file) {
    int named = 0;
    for (const std::string& field : row.fields)
        if (ColumnNamed(field)) ++named;
    // One match is not enough, because a row of data may hold a word such as "Answer" in one of
    // its texts. The layout is still untouched here and keeps the fixed order.
    if (named < 2) return false;

    // Forgets the fixed order, so that a column the header does not name reads as absent instead
    // of from its usual place.
    layout.at.fill(-1);
    for (size_t i = 0; i < row.fields.size(); ++i) {
        const auto column = ColumnNamed(row.fields[i]);
        if (!column) {
            // A column with a blank title is passed over without a note; only titles with text are
            // listed as ignored.
            if (!TrimBlanks(row.fields[i]).empty())
                file.ignoredColumns.emplace_back(TrimBlanks(row.fields[i]));
            continue;
        }
        int& at = layout.at[static_cast<size_t>(*column)];
        // A second column of the same kind would silently replace the first, so the file is
        // refused. The row is still a header, hence true; the caller has to look at file.error as
        // well.
        if (at != -1) {
            file.error =
                std::string("The header row names the column \"") + ColumnTitle(*column) + "\" twice.";
            return true;
        }
        at = static_cast<int>(i);
    }
    std::string missing;
    // Question is not among the required columns: without it each question is read as empty, which
    // RowProblem does not object to either.
    for (const Column column : {kLevel, kAnswer, kWrong1, kWrong2, kWrong3}) {
        if (layout.at[column] != -1) continue;
        if (!missing.empty()) missing += ", ";
        missing += std::string("\"") + ColumnTitle(column) + "\"";
    }
    if (!missing.empty())
        file.error =
            "The header row has no column " + missing +
            ". The columns are Level, Question, Answer, Wrong Answer 1, Wrong Answer 2 and Wrong Answer 3.";
    return true;
}

// Whether a line taken into a quoted text looks like a row of its own: a text with two lines
// is fine, one holding whole rows means a quote opened by mistake.
bool HoldsARow(std::string_view text, char delimiter) {
    // Starts at the first line break, since the text before it belongs to the row that opened the
    // quote. Only the lines after it are judged.
    size_t start = text.find('\n');
    while (start != std::string_view::npos) {
        const size_t end = text.find('\n', start + 1);
        const std::string_view line = text.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
        // Five separators divide six fields, the number of columns in a row of questions.
        if (std::count(line.begin(), line.end(), delimiter) >= 5) return true;
        start = end;
    }
    return false;
}

// A quote left open to the end of the file, or one that takes in whole rows: the rows it took
// in would be lost without a word. "" when none.
std::string QuoteProblem(const CsvRow& row, char delimiter) {
    for (const std::string& field : row.fields) {
        std::string_view text = field;
        // A row no line end closes, yet holding the file's last line end: a quote still open.
        bool open = false;
        // Only a row that the file's end cut off can have an open quote. Line ends at the end of
        // its text were swallowed by that quote; they are taken off so that the count below covers
        // lines with text.
        if (!row.complete)
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                text.remove_suffix(1);
                open = true;
            }
        const auto breaks = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
        if (!open && !HoldsARow(text, delimiter)) continue;
        const size_t lines = breaks + 1;
        const std::string opened = "A quote opened on line " + std::to_string(row.line);
        // The open quote is reported first even when whole rows were taken in as well, because
        // closing it is what the teacher has to do.
        if (open)
            return opened + " is never closed: it takes in the " +
                   (lines == 1 ? std::string("1 line") : std::to_string(lines) + " lines") +
                   " to the end of the file as one text. Close the quote (or write it twice, \"\") and "
                   "import the file again.";
        return opened + " takes in " + std::to_string(lines) + " lines (to line " +
               std::to_string(row.line + breaks) +
               ") as one text, rows of questions among them. Check the quotes there and import the file again.";
    }
    return {};
}

// The tests show every text on one line, as the editor keeps it: a line break (CR LF as one)
// or a tab inside a quoted field becomes one space. True when there was one.
bool OnOneLine(std::string& text) {
    std::string out;
    bool changed = false;
    // "a", CR, LF, "b" becomes "a b", while two separate line breaks become two spaces.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n' && c != '\t') {
            out += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += ' ';
        changed = true;
    }
    if (changed) text = std::move(out);
    return changed;
}

std::string Field(const CsvRow& row, int at) {
    // A row shorter than the layout, or a column the file lacks, reads as empty text. RowProblem
    // then reports what is missing.
    if (at < 0 || static_cast<size_t>(at) >= row.fields.size()) return {};
    // Our own exports keep formula-like texts from a spreadsheet with a leading apostrophe.
    return std::string(UnguardCsvText(row.fields[static_cast<size_t>(at)]));
}

}  // namespace

std::array<int, kLevelCount> QuestionFile::CountsPerLevel() const {
    std::array<int, kLevelCount> counts{};
    // Relies on levels that passed RowProblem, which lets only 0 to 12 through; any other value
    // would index outside the array.
    for (const ImportRow& row : good) ++counts[static_cast<size_t>(row.level)];
    return counts;
}

std::string DescribeFile(const QuestionFile& file) {
    std::string text;
    switch (file.encoding) {
        case TextEncoding::Utf8:
            text = "UTF-8";
            break;
        case TextEncoding::Utf8WithBom:
            text = "UTF-8 with a byte-order mark";
            break;
        case TextEncoding::Utf16:
            text = "Unicode (UTF-16)";
            break;
        case TextEncoding::Windows1252:
            text = "Windows-1252 (Western European)";
            break;
    }
    text += file.delimiter == ';'    ? ", separated by semicolons"
            : file.delimiter == '\t' ? ", separated by tabs"
                                     : ", separated by commas";
    text += file.hasHeader ? ", with a header row" : ", without a header row (columns in the usual order)";
    return text;
}

std::string SummaryOf(const QuestionFile& file) {
    const auto count = [](size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string text = count(file.good.size(), "question", "questions") + " can be imported";
    if (!file.bad.empty()) text += "; " + count(file.bad.size(), "row", "rows") + " cannot";
    return text + ".";
}

std::vector<std::string> NotesOn(const QuestionFile& file) {
    std::vector<std::string> notes;
    if (!file.ignoredColumns.empty()) {
        std::string list;
        for (const std::string& name : file.ignoredColumns)
            list += (list.empty() ? "\"" : ", \"") + name + "\"";
        notes.push_back("Columns left out: " + list + ".");
    }
    if (file.questionMarksTaken > 0)
        notes.push_back(std::to_string(file.questionMarksTaken) +
                        (file.questionMarksTaken == 1 ? " question ends" : " questions end") +
                        " with \"?\": it is taken off, since the tests add it.");
    if (file.rowsPutOnOneLine > 0)
        notes.push_back(std::to_string(file.rowsPutOnOneLine) +
                        (file.rowsPutOnOneLine == 1 ? " row has" : " rows have") +
                        " a line break or a tab inside a text: each became a space, as a test shows a text on one line.");
    // A single name in the column needs no note. With several, the teacher should know that they
    // are not kept apart on import.
    if (file.subjectsNamed.size() > 1)
        notes.push_back("The Subject column names " + std::to_string(file.subjectsNamed.size()) +
                        " subjects; all of their questions go into the one subject chosen.");
    return notes;
}

std::string CharactersCp1252Lacks(std::string_view utf8) {
    std::string lacking;
    for (size_t pos = 0; pos < utf8.size();) {
        const size_t at = pos;
        const char32_t c = NextCodePoint(utf8, pos);
        // U+FFFD is reported whatever Cp1252Holds says of it, since it is also what malformed
        // bytes decode to.
        if (Cp1252Holds(c) && c != 0xFFFD) continue;
        const std::string_view one = utf8.substr(at, pos - at);
        // Whole UTF-8 sequences are compared, so a character that occurs ten times is listed once.
        if (lacking.find(one) == std::string::npos) lacking += one;
    }
    return lacking;
}

int ParseLevel(std::string_view text) {
    text = TrimBlanks(text);
    if (text == "K" || text == "k") return 0;
    // Two characters are the most a level needs, which also keeps the sum small: "07" gives 7,
    // "012" is refused here and "13" by the last line.
    if (text.empty() || text.size() > 2) return -1;
    int level = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        level = level * 10 + (c - '0');
    }
    return level < kLevelCount ? level : -1;
}

std::string RowProblem(const std::array<std::string, 6>& fields, int& level) {
    // All problems of a row are gathered rather than the first alone, so the teacher can mend the
    // row in one go. Joined at the end, they form the reason; no problems leave it empty, which
    // means the row is good.
    std::vector<std::string> problems;
    level = ParseLevel(fields[kLevel]);
    if (level < 0) {
        const std::string_view given = TrimBlanks(fields[kLevel]);
        problems.push_back(given.empty() ? "The row has no level."
                                         : "There is no level \"" + FirstChars(given, 20) +
                                               "\": the levels are K (or 0) and 1 to 12.");
    }
    const std::string_view answer = TrimBlanks(fields[kAnswer]);
    if (answer.empty()) problems.emplace_back("The row has no answer.");
    int wrongs = 0;
    // Blank texts do not count as wrong answers, so a field of spaces is reported like a missing
    // one.
    for (const int c : {kWrong1, kWrong2, kWrong3})
        if (!TrimBlanks(fields[static_cast<size_t>(c)]).empty()) ++wrongs;
    if (wrongs < 3)
        problems.push_back("The row has " + std::string(wrongs == 0 ? "no" : std::to_string(wrongs)) +
                           (wrongs == 1 ? " wrong answer" : " wrong answers") + "; three are needed.");
    // The four choices are shown side by side: one given twice cannot be told apart.
    std::vector<std::string_view> choices;
    // Compared without outer blanks but with case: " cat" and "cat" clash, "Cat" and "cat" do not.
    // Empty choices are skipped, as they have been reported above. The views point into `fields`,
    // which stays unchanged meanwhile.
    for (const int c : {kAnswer, kWrong1, kWrong2, kWrong3}) {
        const std::string_view choice = TrimBlanks(fields[static_cast<size_t>(c)]);
        if (choice.empty()) continue;
        if (std::find(choices.begin(), choices.end(), choice) != choices.end()) {
            problems.push_back("The answer \"" + FirstChars(choice, 40) +
                               "\" is given twice among the four.");
            break;
        }
        choices.push_back(choice);
    }
    for (size_t i = 0; i < kFieldNames.size(); ++i) {
        // Counts characters, not bytes, and includes blanks at the ends, because the text is
        // stored with them.
        const size_t chars = CharCount(fields[i + 1]);
        if (chars > kQuestionFieldLimits[i])
            problems.push_back("The " + std::string(kFieldNames[i]) + " is " + std::to_string(chars) +
                               " characters long; at most " + std::to_string(kQuestionFieldLimits[i]) +
                               " fit.");
    }
    for (size_t i = 0; i < kFieldNames.size(); ++i) {
        // Looks for characters outside Windows-1252, even in a file that came as UTF-8 or UTF-16,
        // so that a text is refused now and not lost when the tests are saved.
        const std::string lacking = CharactersCp1252Lacks(fields[i + 1]);
        if (!lacking.empty())
            problems.push_back("The tests file cannot hold the characters \"" + FirstChars(lacking, 10) +
                               "\" of the " + kFieldNames[i] + ".");
    }
    std::string reason;
    for (const std::string& problem : problems) {
        if (!reason.empty()) reason += ' ';
        reason += problem;
    }
    return reason;
}

QuestionFile ReadQuestionBytes(std::string_view bytes) {
    // Faults of the whole file set file.error and return at once, before any row is judged. Faults
    // of one row go into file.bad and the loop carries on, so good rows survive beside bad ones.
    QuestionFile file;
    // Checked here as well as in ReadQuestionFile, since callers may bring bytes that never were a
    // file.
    if (bytes.size() > kMaxQuestionFileBytes) {
        file.error = TooLarge(bytes.size());
        return file;
    }
    const std::string text = Decode(bytes, file);
    if (!file.error.empty()) return file;

    // The separator is guessed from the decoded text, as the raw bytes of UTF-16 would not show it
    // as a single character.
    file.delimiter = GuessCsvDelimiter(text);
    CsvTable table = ParseCsv(text, file.delimiter, CsvBlanks::Trim);
    if (table.parseError) {
        file.error = "The file could not be read beyond line " + std::to_string(table.errorLine) +
                     ": there is not enough memory.";
        return file;
    }
    // Blank rows go before the header is looked for, so empty lines at the top do not hide it.
    // Each row carries its own line number, so messages still point to the right place in the
    // file.
    std::erase_if(table.rows, IsBlankRow);
    if (table.rows.empty()) {
        file.error = "The file is empty: it holds no questions.";
        return file;
    }

    Layout layout;
    // False leaves the layout in its fixed order, and the loop below then starts with row 0 as
    // data.
    file.hasHeader = ReadHeader(table.rows.front(), layout, file);
    if (!file.error.empty()) return file;

    std::vector<std::string> subjects;
    for (size_t r = file.hasHeader ? 1 : 0; r < table.rows.size(); ++r) {
        const CsvRow& row = table.rows[r];
        std::array<std::string, 6> fields;
        bool broken = false;
        for (size_t c = 0; c < fields.size(); ++c) {
            fields[c] = Field(row, layout.at[c]);
            // OnOneLine stands first on purpose: with `broken` in front, the || would skip it for
            // all fields after the first changed one, and their line breaks would stay.
            broken = OnOneLine(fields[c]) || broken;
        }
        int level = -1;
        // Looks at the row as parsed, because `fields` has already lost the line breaks it counts.
        // It comes before RowProblem, whose complaints about missing answers would mislead when a
        // stray quote is the cause.
        std::string problem = QuoteProblem(row, file.delimiter);
        if (problem.empty()) problem = RowProblem(fields, level);
        if (!problem.empty()) {
            file.bad.push_back({row.line, std::move(problem)});
            continue;
        }
        // The tests add the question mark themselves. Every one at the end goes, so that the
        // test shows one and an exported subject imports again as it was.
        std::string& question = fields[kQuestion];
        if (!question.empty() && question.back() == '?') {
            while (!question.empty() && question.back() == '?') question.pop_back();
            ++file.questionMarksTaken;
        }
        file.rowsPutOnOneLine += broken ? 1 : 0;
        // Stored as read: the reader has dropped blanks around unquoted fields, quoted ones keep theirs.
        const auto take = [&](Column c) { return std::move(fields[static_cast<size_t>(c)]); };
        file.good.push_back(
            {row.line, level,
             Question{take(kQuestion), take(kAnswer), take(kWrong1), take(kWrong2), take(kWrong3)}});
        // Names are gathered from good rows only and compared with case, in order of first
        // appearance.
        if (layout.at[kSubject] != -1) {
            std::string subject(TrimBlanks(Field(row, layout.at[kSubject])));
            if (std::find(subjects.begin(), subjects.end(), subject) == subjects.end())
                subjects.push_back(std::move(subject));
        }
    }
    file.subjectsNamed = std::move(subjects);
    // Set only when no row was judged at all. If every row was rejected, the error stays empty and
    // file.bad carries the reasons.
    if (file.good.empty() && file.bad.empty()) file.error = "The file holds a header row but no questions.";
    return file;
}

QuestionFile ReadQuestionFile(const std::string& path) {
    namespace fs = std::filesystem;
    QuestionFile file;
    std::error_code ec;
    // The error_code form reports trouble through `ec` instead of throwing, as this function must
    // not throw for a bad path or file.
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        file.error = "The file could not be found.";
        return file;
    }
    if (fs::is_directory(status)) {
        file.error = "This is a folder, not a file.";
        return file;
    }
    // Only a regular file has a size worth asking for. Other kinds, and files whose size cannot be
    // had, rely on the bounded read below.
    if (fs::is_regular_file(status)) {
        const uintmax_t size = fs::file_size(path, ec);
        if (!ec && size > kMaxQuestionFileBytes) {
            file.error = TooLarge(size);
            return file;
        }
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.error = "The file could not be opened: you may not be allowed to read it.";
        return file;
    }
    // Never more than the limit and one byte, whatever the file claims to be.
    std::string bytes(kMaxQuestionFileBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reaching the end early sets eofbit and failbit, which is normal for a file under the limit;
    // only badbit means that reading itself failed.
    if (in.bad()) {
        file.error = "The file could not be read.";
        return file;
    }
    // Cuts off the unused zeros of the buffer; left in, they would make Decode refuse the file as
    // binary.
    bytes.resize(static_cast<size_t>(in.gcount()));
    // The one byte beyond the limit shows that the file goes on, for example when it grew after
    // its size was taken.
    if (bytes.size() > kMaxQuestionFileBytes) {
        file.error = "The file is larger than " + Megabytes(kMaxQuestionFileBytes) +
                     ", the most a file of questions can be. Split it into smaller files.";
        return file;
    }
    return ReadQuestionBytes(bytes);
}

std::string NewSubjectNameProblem(std::string_view name) {
    // Both names pass through the same key, so " spelling" clashes with "Spelling". Only ASCII
    // letters are lowered; accented capitals stay different from their small forms.
    const auto key = [](std::string_view text) {
        text = TrimBlanks(text);
        std::string lower(text);
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return lower;
    };
    const std::string wanted = key(name);
    for (const Subject& subject : gSubjects)
        if (key(subject.Name) == wanted)
            return "There is already a subject named \"" + subject.Name +
                   "\". Choose it under \"Into the subject:\", or give the new subject another name.";
    return {};
}

std::string ImportButtonCaption(size_t good, ImportMode mode, int existing, std::string_view subjectName) {
    const auto questions = [](size_t n) { return std::to_string(n) + (n == 1 ? " Question" : " Questions"); };
    // A negative `existing` is shown as 0, since the conversion to size_t would otherwise make a
    // huge number of it.
    if (mode == ImportMode::Replace)
        return "Replace " + questions(static_cast<size_t>(std::max(existing, 0))) + " of " +
               std::string(subjectName) + " with " + std::to_string(good);
    return "Import " + questions(good);
}

int ApplyImport(const std::vector<ImportRow>& rows, const ImportTarget& target) {
    // The refusals all come before the first change, so a return of -1 leaves the store as it was.
    if (rows.empty()) return -1;
    int subject = target.subject;
    const bool fresh = subject < 0;
    if (fresh) {
        // Room is checked before AddSubject is called, and an empty name is refused here too.
        if (target.newName.empty() || !CanAddSubject()) return -1;
        subject = AddSubject(SubjectNameFrom(target.newName));
    } else if (subject == 0 || subject > gnSubjectCount) {
        // Index 0 is Arithmetic, which takes no questions from a file; the others run from 1 to
        // gnSubjectCount.
        return -1;
    }
    // A new subject's one blank question goes too: the file's questions take its place.
    if (fresh || target.mode == ImportMode::Replace)
        gSubjectLevels[static_cast<size_t>(subject)].LastQuestion.fill(-1);
    for (const ImportRow& row : rows) {
        // The question table is looked up again after each AddQuestion, because adding may grow
        // the banks and a reference kept from before could be stale. Rows of one level keep their
        // order, as each goes to that level's end.
        const int index = AddQuestion(subject, row.level);
        gSubjectQuestions[static_cast<size_t>(subject)].Questions(row.level, index) = row.question;
    }
    return subject;
}

}  // namespace lernova
