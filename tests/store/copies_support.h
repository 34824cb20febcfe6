// Several copies of the program on one data folder, inside one test: each Copy keeps the
// store of one copy while another copy's store is in the globals.
#pragma once

#include <utility>

#include "store/sharing.h"
#include "store/store.h"

namespace lernova::testing {

class Copy {
public:
    // The globals become this copy's store (as at program start the first time).
    void Enter() {
        Swap();
        inside_ = true;
    }
    // The globals' store is kept here; the globals are left empty.
    void Leave() {
        Swap();
        inside_ = false;
    }
    bool Inside() const { return inside_; }

private:
    void Swap() {
        std::swap(subjects_, gSubjects);
        std::swap(questions_, gSubjectQuestions);
        std::swap(levels_, gSubjectLevels);
        std::swap(students_, gStudents);
        std::swap(low1_, gnLow1);
        std::swap(high1_, gnHigh1);
        std::swap(low2_, gnLow2);
        std::swap(high2_, gnHigh2);
        std::swap(operations_, gsOperations);
        std::swap(switches_, gbSwitch);
        std::swap(subjectCount_, gnSubjectCount);
        std::swap(maxQuestion_, gnMaxQuestion);
        std::swap(currentSubject_, gnCurrentSubject);
        std::swap(currentSubjectName_, gsCurrentSubject);
        std::swap(currentLevel_, gnCurrentLevel);
        std::swap(currentStudent_, gnCurrentStudent);
        std::swap(currentStudentName_, gsCurrentStudent);
        std::swap(showByStudent_, gbShowByStudent);
        std::swap(changes_, gChanges);
    }

    bool inside_ = false;
    std::vector<Subject> subjects_;
    std::vector<SubjectQuestions> questions_;
    std::vector<SubjectLevels> levels_;
    std::vector<Student> students_;
    RangeTable low1_{}, high1_{}, low2_{}, high2_{};
    std::array<std::string, kLevelCount> operations_;
    std::array<std::array<bool, 2>, kLevelCount> switches_{};
    int32_t subjectCount_ = -1;
    int32_t maxQuestion_ = -1;
    int32_t currentSubject_ = 0;
    std::string currentSubjectName_;
    int32_t currentLevel_ = 0;
    int32_t currentStudent_ = 0;
    std::string currentStudentName_;
    bool showByStudent_ = true;
    ChangeLog changes_;
};

}  // namespace lernova::testing
