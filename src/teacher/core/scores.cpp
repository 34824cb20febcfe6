#include "teacher/core/scores.h"

#include "store/safe_write.h"
#include "teacher/core/csv.h"

namespace lernova {

std::vector<ScoreRow> ScoreRows(bool onlyScored) {
    std::vector<ScoreRow> rows;
    for (const Student& student : gStudents) {
        const size_t subjects = std::min(student.Results.size(), gSubjects.size());
        for (size_t s = 0; s < subjects; ++s) {
            const StudentResult& result = student.Results[s];
            for (int level = 0; level < kLevelCount; ++level) {
                const auto l = static_cast<size_t>(level);
                if (onlyScored && result.LastScore[l] == 0 && result.HighScore[l] == 0) continue;
                rows.push_back(
                    {student.Name, gSubjects[s].Name, level, result.LastScore[l], result.HighScore[l]});
            }
        }
    }
    return rows;
}

std::string ScoresCsv(const std::vector<ScoreRow>& rows) {
    std::string bytes(kUtf8Bom);
    // Calc's text import splits at semicolons and tabs as well as commas unless told otherwise,
    // so a name holding one is quoted.
    constexpr CsvQuote kQuote = CsvQuote::AnySeparator;
    bytes += CsvLine({"Student", "Subject", "Level", "Last", "High"}, ',', kQuote);
    for (const ScoreRow& row : rows)
        bytes += CsvLine({row.student, row.subject, LevelCaption(row.level), std::to_string(row.last),
                          std::to_string(row.high)},
                         ',', kQuote);
    return bytes;
}

SaveResult ExportScores(const std::string& path, bool onlyScored) {
    const std::string bytes = ScoresCsv(ScoreRows(onlyScored));
    return WriteFileSafely(path, [&](ByteWriter& out) { out.Bytes() += bytes; });
}

}  // namespace lernova
