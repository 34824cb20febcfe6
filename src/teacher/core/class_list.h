// The class list in and out of a spreadsheet: students' names (and levels) read from a CSV or
// text file, every row checked before anything changes, and the class written out with its
// levels and extra time.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"
#include "teacher/core/question_file.h"
#include "teacher/core/settings.h"

namespace lernova {

// The students window's limit on a name, in characters.
constexpr size_t kStudentNameLength = 30;

struct ClassListRow {
    size_t line = 0;
    std::string name;
    int level = 0;  // K unless the file gives one
};

struct ClassListFile {
    std::string error;  // not empty: the file cannot be used at all, and why
    bool hasHeader = false;
    std::vector<std::string> ignoredColumns;
    std::vector<ClassListRow> good;
    std::vector<RejectedRow> bad;

    std::array<int, kLevelCount> CountsPerLevel() const;
};

// One name a line, or a CSV file whose header names a column "Name" or "Student" (and, if it
// likes, "Level"); without a header the first column is the name and a second, when it is a
// level, the level. Refused: a name too long, with characters the students file cannot hold,
// already in the class or twice in the file, or a level that is none. Never throws.
ClassListFile ReadClassListBytes(std::string_view bytes);
ClassListFile ReadClassListFile(const std::string& path);

// "5 students can be imported; 2 rows cannot."
std::string ClassListSummary(const ClassListFile& file);

// Adds the good rows at the end of the class, in their order. Returns how many.
int ApplyClassList(const std::vector<ClassListRow>& rows);

// The class as a CSV file: byte-order mark, header "Name,Level,Extra time,Reads aloud", a row
// a student ("50%", "20 secs" or empty; "Yes", "No" or empty where the level decides).
std::string ExportClassList(const TeacherSettings& settings);

}  // namespace lernova
