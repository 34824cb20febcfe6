// The two data files as bytes: what each holds, how it is read from a buffer or a stream
// and written. LoadTests/SaveTests and LoadStudents/SaveStudents (store.h) are built on
// these; the fuzzers and the tests call them on buffers directly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/binary_io.h"
#include "store/store.h"

namespace lernova {

// Everything the tests file holds. The subject count is subjects.size() - 1.
struct TestsContent {
    std::vector<Subject> subjects;
    int32_t maxQuestion = -1;
    std::vector<SubjectQuestions> banks;
    std::vector<SubjectLevels> levels;
    RangeTable low1{};
    RangeTable high1{};
    RangeTable low2{};
    RangeTable high2{};
    std::array<std::string, kLevelCount> operations;
    std::array<std::array<bool, 2>, kLevelCount> switches{};
    bool operator==(const TestsContent&) const = default;
};

// The same, seen in place (the store's globals or a TestsContent), for writing and checking.
struct TestsView {
    const std::vector<Subject>& subjects;
    int32_t maxQuestion;
    const std::vector<SubjectQuestions>& banks;
    const std::vector<SubjectLevels>& levels;
    const RangeTable& low1;
    const RangeTable& high1;
    const RangeTable& low2;
    const RangeTable& high2;
    const std::array<std::string, kLevelCount>& operations;
    const std::array<std::array<bool, 2>, kLevelCount>& switches;
};

TestsView ViewOf(const TestsContent& content);
TestsView StoredTests();  // the store's globals

// Everything the students file holds.
struct StudentsContent {
    bool showByStudent = true;
    int32_t currentSubject = 0;
    std::vector<Student> students;
    bool operator==(const StudentsContent&) const = default;
};

struct StudentsView {
    bool showByStudent;
    int32_t currentSubject;
    const std::vector<Student>& students;
};

StudentsView ViewOf(const StudentsContent& content);
StudentsView StoredStudents();

// A file read in full, or the reason it was refused.
template <typename Content>
struct ReadOutcome {
    std::optional<Content> content;
    std::string reason;  // a sentence for the user when content is empty
};

// Why the tests would be refused on reading (a question count outside its table, an
// arithmetic range outside its list, a bad operation string, a table of the wrong shape),
// or empty when they are sound.
std::string CheckTests(const TestsView& tests);
// Why one range of an operation at a level (low1/high1 or low2/high2) would be refused: a
// number outside RangeLeast(op)..kRangeMost, or its low above its high. Empty when sound.
std::string CheckRange(const RangeTable& low, const RangeTable& high, int level, int op);

void WriteTestsFile(ByteWriter& out, const TestsView& tests);
// Reads the whole file and checks it; throws FormatError with the reason.
TestsContent ReadTestsFile(ByteReader& in);
ReadOutcome<TestsContent> ReadTestsFile(std::string_view bytes);
std::string EncodeTestsFile(const TestsView& tests);
// Only the subjects' names, from the start of the file.
std::vector<std::string> ReadTestsSubjectNames(ByteReader& in);
// Puts what a tests file held into the store.
void InstallTests(TestsContent&& content);
// Writes the store's tests to gsTestsFile, without the data lock (SaveTests takes it).
SaveResult WriteTestsNow();

void WriteStudentsFile(ByteWriter& out, const StudentsView& students);
// Reads the whole file; throws FormatError with the reason. `subjectCount` is
// gnSubjectCount: every student's results are brought to at least that many + 1 entries
// (results beyond them are kept, never cut), a stored
// current subject outside 0..subjectCount becomes 0, a level outside 0..12 becomes 0.
StudentsContent ReadStudentsFile(ByteReader& in, int32_t subjectCount);
ReadOutcome<StudentsContent> ReadStudentsFile(std::string_view bytes, int32_t subjectCount);
std::string EncodeStudentsFile(const StudentsView& students);

}  // namespace lernova
