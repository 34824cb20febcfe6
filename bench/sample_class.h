// A class of the size a benchmark asks for, in the store: the built-in tests and `count`
// named students with scores on every test, the first one current.
#pragma once

#include <cstdint>
#include <string>

#include "store/store.h"

namespace lernova::bench {

inline void MakeClass(int count) {
    ResetStore();
    BuildDefaultTests();
    for (int k = 0; k < count; ++k) {
        Student& student = gStudents[static_cast<size_t>(AddStudent())];
        student.Name = "Student " + std::to_string(k);
        student.Level = static_cast<int16_t>(k % kLevelCount);
        for (StudentResult& result : student.Results) {
            result.LastScore.fill(static_cast<int16_t>(k % 50));
            result.HighScore.fill(static_cast<int16_t>(k % 70));
        }
    }
    gStudents[0].IsCurrent = true;
}

}  // namespace lernova::bench
