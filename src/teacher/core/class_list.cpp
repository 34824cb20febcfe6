/*
 * Imports students from a CSV or plain text list and exports the class as CSV. A read first
 * settles the encoding, delimiter and columns, then sorts the rows into good ones and bad ones
 * with reasons, comparing them with the class in gStudents but not changing it. Adding the good
 * rows is a separate step, so a caller can show the summary in between. That step does not check
 * again, so the rows should come from a read made against the class as it now stands.
 */
#include "teacher/core/class_list.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "store/text.h"
#include "teacher/core/csv.h"
#include "teacher/core/extra_time.h"

namespace lernova {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Also trims, and changes A to Z only, which is enough for comparing the English column names.
std::string Lower(std::string_view text) {
    std::string out(TrimBlanks(text));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        // U+FFFD is the decoder's sign for a bad sequence but can also stand in the text itself.
        // The three bytes EF BF BD tell the real character from the sign.
        if (NextCodePoint(text, pos) == 0xFFFD && text.substr(at, 3) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, so "é", two bytes long, counts as one. This
// needs valid UTF-8, which the conversion in ReadClassListBytes provides.
size_t CharCount(std::string_view utf8) {
    return static_cast<size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A field as typed: without the apostrophe that kept a spreadsheet from taking it as a formula.
std::string Field(const CsvRow& row, int at) {
    // A column of -1 means that the list has none, and rows may be shorter than the header; both
    // read as an empty field.
    if (at < 0 || static_cast<size_t>(at) >= row.fields.size()) return {};
    return std::string(UnguardCsvText(TrimBlanks(row.fields[static_cast<size_t>(at)])));
}

}  // namespace

std::array<int, kLevelCount> ClassListFile::CountsPerLevel() const {
    std::array<int, kLevelCount> counts{};
    for (const ClassListRow& row : good) ++counts[static_cast<size_t>(row.level)];
    return counts;
}

ClassListFile ReadClassListBytes(std::string_view bytes) {
    ClassListFile file;
    if (bytes.size() > kMaxQuestionFileBytes) {
        file.error = "The file is larger than a class list can be.";
        return file;
    }
    // PK and the bytes 3 and 4 begin a ZIP archive, which is what common spreadsheet workbooks
    // are. A zero byte rules out other binary files and also UTF-16 text.
    if (bytes.find('\0') != std::string_view::npos || bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
        file.error =
            "This is not a text or CSV file. Save the list from the spreadsheet as CSV, or type one name a "
            "line into a text file.";
        return file;
    }
    // Left in place, the mark would stick to the first field, and a header "Name" there would not
    // be recognised.
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
    // One bad sequence makes the whole file count as Windows-1252, in which every byte has a
    // character: a lone E9 reads as "é".
    const std::string text = IsUtf8(bytes) ? std::string(bytes) : FromCp1252(bytes);
    const char delimiter = GuessCsvDelimiter(text);
    CsvTable table = ParseCsv(text, delimiter, CsvBlanks::Trim);
    // Empty rows go before the first row is tried as a header, so blank lines at the top do not
    // hide it. The remaining rows keep their own `line` for the messages.
    std::erase_if(table.rows, [](const CsvRow& row) {
        return std::all_of(row.fields.begin(), row.fields.end(),
                           [](const std::string& f) { return TrimBlanks(f).empty(); });
    });
    if (table.rows.empty()) {
        file.error = "The file is empty: it holds no names.";
        return file;
    }

    // The columns of a list without a header: the name, then perhaps a level.
    int nameAt = 0, levelAt = 1;
    const CsvRow& first = table.rows.front();
    for (size_t i = 0; i < first.fields.size(); ++i) {
        const std::string key = Lower(first.fields[i]);
        if (key == "name" || key == "student") {
            // The first matching column wins, and a later "name" or "student" ends up among the
            // ignored columns.
            if (!file.hasHeader) nameAt = static_cast<int>(i);
            file.hasHeader = true;
        }
    }
    if (file.hasHeader) {
        // With a header the level must be named, not guessed from its position. Without such a
        // column Field gives an empty text and the student gets level 0.
        levelAt = -1;
        for (size_t i = 0; i < first.fields.size(); ++i) {
            const std::string key = Lower(first.fields[i]);
            if (key == "level" && levelAt < 0) {
                levelAt = static_cast<int>(i);
            } else if (static_cast<int>(i) != nameAt && !key.empty()) {
                file.ignoredColumns.emplace_back(TrimBlanks(first.fields[i]));
            }
        }
    }

    // Holds accepted names only, so a row refused for another reason, such as its level, does not
    // make a later row with the same name a duplicate.
    std::vector<std::string> seen;
    for (size_t r = file.hasHeader ? 1 : 0; r < table.rows.size(); ++r) {
        const CsvRow& row = table.rows[r];
        const std::string name = Field(row, nameAt);
        const std::string levelText = Field(row, levelAt);
        // Gathers everything wrong with the row, so that its reason lists all of it at once.
        std::vector<std::string> problems;
        if (name.empty()) problems.emplace_back("The row has no name.");
        const size_t chars = CharCount(name);
        if (chars > kStudentNameLength)
            problems.push_back("The name is " + std::to_string(chars) + " characters long; at most " +
                               std::to_string(kStudentNameLength) + " fit.");
        const std::string lacking = CharactersCp1252Lacks(name);
        if (!lacking.empty())
            problems.push_back("The students file cannot hold the characters \"" + lacking + "\" of the name.");
        int level = 0;
        if (!levelText.empty()) {
            level = ParseLevel(levelText);
            // Without a header a second column that is no level is simply not a level column.
            if (level < 0 && file.hasHeader)
                problems.push_back("There is no level \"" + levelText + "\": the levels are K (or 0) and 1 to 12.");
            // For a list without a header: "Ann,blue" is accepted at level 0. With a header the
            // row already has a problem and is refused.
            if (level < 0) level = 0;
        }
        if (!name.empty()) {
            // Names are compared exactly, so "Ann" and "ann" are two students.
            const bool inClass = std::any_of(gStudents.begin(), gStudents.end(),
                                             [&](const Student& s) { return s.Name == name; });
            if (inClass) problems.push_back("\"" + name + "\" is already in the class.");
            else if (std::find(seen.begin(), seen.end(), name) != seen.end())
                problems.push_back("\"" + name + "\" is in the file twice; the first is taken.");
        }
        if (!problems.empty()) {
            std::string reason;
            for (const std::string& p : problems) reason += (reason.empty() ? "" : " ") + p;
            file.bad.push_back({row.line, std::move(reason)});
            continue;
        }
        seen.push_back(name);
        file.good.push_back({row.line, name, level});
    }
    // Without a header any remaining row ends up in one of the two lists, so both are empty only
    // when the header was the sole row.
    if (file.good.empty() && file.bad.empty()) file.error = "The file holds a header row but no names.";
    return file;
}

ClassListFile ReadClassListFile(const std::string& path) {
    namespace fs = std::filesystem;
    ClassListFile file;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        file.error = fs::is_directory(path, ec) ? "This is a folder, not a file." : "The file could not be found.";
        return file;
    }
    // Tested before reading, so that an oversized file is not loaded. ReadClassListBytes tests
    // again, as it can be called with bytes from elsewhere.
    if (fs::file_size(path, ec) > kMaxQuestionFileBytes) {
        file.error = "The file is larger than a class list can be.";
        return file;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.error = "The file could not be opened: you may not be allowed to read it.";
        return file;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadClassListBytes(bytes);
}

// One good and two bad rows give "1 student can be imported; 2 rows cannot."; the second part is
// left out when no row is bad.
std::string ClassListSummary(const ClassListFile& file) {
    const auto count = [](size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string text = count(file.good.size(), "student", "students") + " can be imported";
    if (!file.bad.empty()) text += "; " + count(file.bad.size(), "row", "rows") + " cannot";
    return text + ".";
}

int ApplyClassList(const std::vector<ClassListRow>& rows) {
    for (const ClassListRow& row : rows) {
        // AddStudent returns the index of the new entry, which is then filled in place.
        Student& student = gStudents[static_cast<size_t>(AddStudent())];
        student.Name = row.name;
        student.Level = static_cast<int16_t>(row.level);
    }
    return static_cast<int>(rows.size());
}

// The headings "Name" and "Level" are ones the import recognises, so an exported list can be read
// back. The other two columns are then reported as ignored and their settings are not restored.
std::string ExportClassList(const TeacherSettings& settings) {
    // The mark tells spreadsheets that the text is UTF-8; the import takes it off again.
    std::string bytes(kUtf8Bom);
    constexpr CsvQuote kQuote = CsvQuote::AnySeparator;
    bytes += CsvLine({"Name", "Level", "Extra time", "Reads aloud"}, ',', kQuote);
    for (const Student& student : gStudents) {
        // "50%" or "20 secs": without the "+", which a spreadsheet would take for a formula.
        std::string extra = ExtraTimeCaption(settings.ExtraTimeOf(student.Id, student.Name));
        if (!extra.empty() && extra.front() == '+') extra.erase(0, 1);
        // The student's own choice; empty where the level decides.
        const std::optional<bool> reads = settings.ReadAloudOf(student.Id);
        bytes += CsvLine({student.Name, LevelCaption(student.Level), extra, !reads ? "" : *reads ? "Yes" : "No"}, ',',
                         kQuote);
    }
    return bytes;
}

}  // namespace lernova
