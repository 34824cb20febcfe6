// Writing subjects' questions as CSV files that spreadsheets open and this program reads back.
#include <algorithm>

#include "editor/core/editing.h"
#include "store/safe_write.h"
#include "teacher/core/csv.h"
#include "teacher/core/question_file.h"

namespace lernova {

namespace {

const std::vector<std::string> kHeader{"Level",          "Question",       "Answer",
                                       "Wrong Answer 1", "Wrong Answer 2", "Wrong Answer 3"};

// Semicolons and tabs in a text are quoted too: the reader guesses the delimiter from the
// first lines, and a question full of semicolons must not look like one.
constexpr CsvQuote kQuote = CsvQuote::AnySeparator;

void AppendRows(std::string& out, int subject, bool withSubject) {
    const auto s = static_cast<size_t>(subject);
    const QuestionTable& table = gSubjectQuestions.at(s).Questions;
    for (const QuestionRow& row : QuestionRows(gSubjectLevels.at(s))) {
        const Question& q = table(row.level, row.index);
        // A blank slot (a new subject's first question) is no question.
        if (q == Question{}) continue;
        std::vector<std::string> fields;
        fields.reserve(7);
        if (withSubject) fields.push_back(gSubjects.at(s).Name);
        fields.insert(fields.end(),
                      {LevelCaption(row.level), q.Question, q.Answer, q.Wrong1, q.Wrong2, q.Wrong3});
        out += CsvLine(fields, ',', kQuote);
    }
}

// A subject's name as a file name on any system: no separators or reserved marks.
std::string SafeFileName(std::string_view name) {
    std::string safe;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        safe += (b < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) ? '_' : c;
    }
    while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.')) safe.pop_back();
    while (!safe.empty() && (safe.front() == ' ' || safe.front() == '.')) safe.erase(0, 1);
    return safe;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::string ExportSubject(int subject) {
    std::string out(kUtf8Bom);
    out += CsvLine(kHeader, ',', kQuote);
    AppendRows(out, subject, false);
    return out;
}

std::string ExportAllSubjects() {
    std::vector<std::string> header{"Subject"};
    header.insert(header.end(), kHeader.begin(), kHeader.end());
    std::string out(kUtf8Bom);
    out += CsvLine(header, ',', kQuote);
    for (int subject = 1; subject <= gnSubjectCount; ++subject) AppendRows(out, subject, true);
    return out;
}

std::string ExportFileName(std::string_view subjectName) {
    const std::string safe = SafeFileName(subjectName);
    return (safe.empty() ? std::string("Questions") : safe) + ".csv";
}

std::vector<ExportFile> ExportEachSubject() {
    std::vector<ExportFile> files;
    std::vector<std::string> taken;  // lower case: some file systems ignore case
    for (int subject = 1; subject <= gnSubjectCount; ++subject) {
        std::string base = SafeFileName(gSubjects[static_cast<size_t>(subject)].Name);
        if (base.empty()) base = "Subject " + std::to_string(subject);
        std::string name = base + ".csv";
        for (int n = 2; std::find(taken.begin(), taken.end(), Lower(name)) != taken.end(); ++n)
            name = base + " (" + std::to_string(n) + ").csv";
        taken.push_back(Lower(name));
        files.push_back({std::move(name), ExportSubject(subject)});
    }
    return files;
}

std::string WriteExportFile(const std::string& path, std::string_view bytes) {
    const SaveResult result = WriteFileSafely(path, [&](ByteWriter& out) { out.Bytes().append(bytes); });
    return result ? std::string() : result.error;
}

}  // namespace lernova
