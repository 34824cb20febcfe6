// The gradebook: the class's scores for a spreadsheet, one row per student, subject and
// level, with the tests of a period.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/store.h"
#include "teacher/core/history.h"
#include "teacher/core/report_content.h"

namespace lernova {

struct ScoreRow {
    std::string student;
    std::string subject;
    int level = -1;  // -1: the student has no level with a score in the subject
    LevelResults period;
    int high = 0;  // the high score the students file keeps
};

// Every student (in list order), subject (in subject order) and level; with `onlyScored` only
// the levels with a test in the period or a score in the students file, and one row without a
// level for a subject that has none, so that every student stays in the file.
std::vector<ScoreRow> ScoreRows(const HistoryFile& history, const ReportOptions& options);

// The file: byte-order mark, header "Student,Subject,Level,From,To,Tests,Last,Best,Average,
// Last test,High", one row each. A level never tested in the period has empty Last, Best,
// Average and Last test: a 0 there is a score.
std::string ScoresCsv(const std::vector<ScoreRow>& rows, const ReportPeriod& period);

// Writes the file beside `path` and renames it into place.
SaveResult ExportScores(const std::string& path, const HistoryFile& history, const ReportOptions& options);

}  // namespace lernova
