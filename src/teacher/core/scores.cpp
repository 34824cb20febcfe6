/*
 * Turns the roster and the history into the gradebook's CSV bytes and saves them. ScoreRows joins
 * two sources for each student, subject and level: the tests of the period, worked out from the
 * history, and the high score kept with the student. ScoresCsv formats the rows it is given and
 * reads no roster, and ExportScores runs the two and hands the bytes to the file writer. The rows
 * follow gStudents and gSubjects, so both must be loaded first.
 */
#include "teacher/core/scores.h"

#include "store/safe_write.h"
#include "teacher/core/csv.h"

namespace lernova {

std::vector<ScoreRow> ScoreRows(const HistoryFile& history, const ReportOptions& options) {
    const PeriodResults results = CollectPeriodResults(history, options.period);
    std::vector<ScoreRow> rows;
    for (const Student& student : gStudents) {
        for (size_t s = 0; s < gSubjects.size(); ++s) {
            // Results may be shorter than the subject list; a student without an entry for the
            // subject gets an empty one instead of a read past the end.
            const StudentResult stored = s < student.Results.size() ? student.Results[s] : StudentResult{};
            bool any = false;
            for (int level = 0; level < kLevelCount; ++level) {
                const auto l = static_cast<size_t>(level);
                const auto found = results.find(ResultKey{student.Name, gSubjects[s].Name, level});
                const LevelResults period = found == results.end() ? LevelResults{} : found->second;
                // All three must be zero to drop the level: with no test in the period but a high
                // score of 7, the row stays and shows 0 tests.
                if (options.onlyScored && period.tests == 0 && stored.LastScore[l] == 0 && stored.HighScore[l] == 0)
                    continue;
                rows.push_back({student.Name, gSubjects[s].Name, level, period, stored.HighScore[l]});
                any = true;
            }
            if (!any) rows.push_back({student.Name, gSubjects[s].Name, -1, {}, 0});
        }
    }
    return rows;
}

std::string ScoresCsv(const std::vector<ScoreRow>& rows, const ReportPeriod& period) {
    std::string bytes(kUtf8Bom);
    // Calc's text import splits at semicolons and tabs as well as commas unless told otherwise,
    // so a name holding one is quoted.
    constexpr CsvQuote kQuote = CsvQuote::AnySeparator;
    bytes += CsvLine({"Student", "Subject", "Level", "From", "To", "Tests", "Last", "Best", "Average", "Last test",
                      "High"},
                     ',', kQuote);
    const std::string from = period.IsAll() ? "" : IsoDay(period.firstDay);
    const std::string to = period.IsAll() ? "" : IsoDay(period.lastDay);
    for (const ScoreRow& row : rows) {
        const bool tested = row.period.tests > 0;
        // The argument is worked out even for an untested row, then dropped, so it has to cope
        // with zeros.
        const auto ifTested = [&](const std::string& text) { return tested ? text : std::string(); };
        HistoryRecord last;
        last.time = row.period.lastTime;
        last.utcOffset = row.period.lastOffset;
        bytes += CsvLine({row.student, row.subject, row.level < 0 ? "" : LevelCaption(row.level), from, to,
                          std::to_string(row.period.tests), ifTested(std::to_string(row.period.last)),
                          ifTested(std::to_string(row.period.best)), ifTested(FormatAverage(row.period.Average())),
                          ifTested(IsoDay(LocalDay(last))), row.level < 0 ? "" : std::to_string(row.high)},
                         ',', kQuote);
    }
    return bytes;
}

SaveResult ExportScores(const std::string& path, const HistoryFile& history, const ReportOptions& options) {
    const std::string bytes = ScoresCsv(ScoreRows(history, options), options.period);
    return WriteFileSafely(path, [&](ByteWriter& out) { out.Bytes() += bytes; });
}

}  // namespace lernova
