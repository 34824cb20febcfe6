// The line a finished test adds to the test history.
#pragma once

#include <cstdint>
#include <string>

#include "teacher/core/history.h"

namespace lernova {

// The test that just ended, from the test-run state and the store: the current student,
// subject and level, the seconds it started with, the counts, how it ended and every
// question asked with its result. `now` is seconds since 1970 UTC.
HistoryRecord FinishedTestRecord(int64_t now);

// Appends the finished test to the history in the data folder, under the folder's lock that
// every copy on the folder takes for its writes, and returns what the user is to be told of
// it; `students` is how saving its score in the students file went. A reason is told once:
// nothing when it is the students file's own (already told), the data folder's problem told
// at start, or the reason told after the previous test. The message says whether the score
// was kept, and that later tests stay out of the history while the reason lasts.
std::string AddFinishedTestToHistory(const SaveResult& students);

// This computer's name.
std::string ComputerName();

}  // namespace lernova
