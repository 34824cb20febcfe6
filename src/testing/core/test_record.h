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
// every copy on the folder takes for its writes. Returns a message for the user when the
// write failed, but only the first time in a row that it fails for this reason, so that a
// class is not interrupted after every test; empty otherwise.
std::string AddFinishedTestToHistory();

// This computer's name.
std::string ComputerName();

}  // namespace lernova
