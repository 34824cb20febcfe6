// The class's scores for a spreadsheet: one row per student, subject and level.
#pragma once

#include <string>
#include <vector>

#include "store/store.h"

namespace lernova {

struct ScoreRow {
    std::string student;
    std::string subject;
    int level = 0;
    int last = 0;
    int high = 0;
};

// Every student (in list order), subject (in subject order) and level; with `onlyScored`
// only the levels where the last or the high score is not 0 (the store does not tell a level
// never tested from a score of 0).
std::vector<ScoreRow> ScoreRows(bool onlyScored);

// The file: byte-order mark, header "Student,Subject,Level,Last,High", one row each.
std::string ScoresCsv(const std::vector<ScoreRow>& rows);

// Writes the file beside `path` and renames it into place.
SaveResult ExportScores(const std::string& path, bool onlyScored);

}  // namespace lernova
