// The students file "Skolaro_Students.dat": the roster with every student's scores, the
// current subject and the score grid's mode.
#include <string>

#include "store/data_files.h"
#include "store/safe_write.h"
#include "store/store.h"

namespace lernova {

namespace {

// Two score tables of 13 levels at two bytes a score: 52 bytes for each subject.
constexpr uint64_t kResultBytes = 2 * 2 * kLevelCount;
// Name, level, results header, current flag.
constexpr uint64_t kLeastStudentBytes = 2 + 2 + 10 + 2;

// Names a student in an error message: by position from 1 when the name is empty, otherwise by at
// most 40 characters of the name in quotes.
std::string Describe(const Student& student, size_t index) {
    if (student.Name.empty()) return "number " + std::to_string(index + 1);
    std::string quoted(1, '"');
    quoted += FirstChars(student.Name, 40);
    quoted += '"';
    return quoted;
}

}  // namespace

StudentsView ViewOf(const StudentsContent& c) {
    return StudentsView{c.showByStudent, c.currentSubject, c.students};
}

// The live store in the same shape as ViewOf gives for separate content, so one writer serves
// both.
StudentsView StoredStudents() {
    return StudentsView{gbShowByStudent, gnCurrentSubject, gStudents};
}

// The order and width of the fields must match ReadStudentsFile, which has no markers to find its
// place by.
void WriteStudentsFile(ByteWriter& out, const StudentsView& roster) {
    out.Bool(roster.showByStudent);
    out.I32(roster.currentSubject);
    // The last index is stored, not the count: three students give 2. An empty roster would give
    // -1, which the reader refuses.
    out.I32(static_cast<int32_t>(roster.students.size()) - 1);
    for (const Student& student : roster.students) {
        out.Text(student.Name);
        out.I16(student.Level);
        // The ten-byte results header: one dimension, the number of entries, lower bound 0. The
        // reader refuses other dimensions or bounds.
        out.U16(1);
        out.U32(static_cast<uint32_t>(student.Results.size()));
        out.I32(0);
        for (const StudentResult& result : student.Results) {
            for (const int16_t score : result.LastScore) out.I16(score);
            for (const int16_t score : result.HighScore) out.I16(score);
        }
        out.Bool(student.IsCurrent);
    }
}

// `subjectCount` is the highest subject index, like gnSubjectCount. A broken structure throws
// FormatError, while a level or current subject out of range is just set to 0.
StudentsContent ReadStudentsFile(ByteReader& in, int32_t subjectCount) {
    StudentsContent c;
    in.Reading("the number of students");
    c.showByStudent = in.Bool();
    c.currentSubject = in.I32();
    const int32_t last = in.I32();
    if (last < -1) throw FormatError("The file announces a negative number of students.");
    if (last == -1) throw FormatError("The file holds no students.");
    const auto count = static_cast<uint64_t>(last) + 1;
    // Tested before the list is sized, so a damaged count cannot ask for a huge allocation. At 16
    // bytes the least, 100 students need 1600 bytes left.
    if (count * kLeastStudentBytes > in.Remaining())
        throw FormatError("The file is too short to hold the students it announces (" +
                          std::to_string(count) + ").");

    in.Reading("all of its students");
    const size_t subjects = subjectCount >= 0 ? static_cast<size_t>(subjectCount) + 1 : 0;
    c.students.resize(count);
    for (size_t i = 0; i < c.students.size(); ++i) {
        Student& student = c.students[i];
        student.Name = in.Text();
        student.Level = in.I16();
        if (student.Level < 0 || student.Level >= kLevelCount) student.Level = 0;
        const uint16_t dimensions = in.U16();
        const uint32_t entries = in.U32();
        const int32_t lower = in.I32();
        if (dimensions != 1 || lower != 0)
            throw FormatError("The score table of student " + Describe(student, i) +
                              " does not have the expected shape.");
        // Worked out in 64 bits because a damaged entry count times 52 could wrap in 32. The 2 is
        // the current flag after the scores: six entries need 314 bytes.
        if (uint64_t{entries} * kResultBytes + 2 > in.Remaining())
            throw FormatError("The file is too short to hold the scores of student " + Describe(student, i) +
                              ".");
        student.Results.resize(entries);
        for (StudentResult& result : student.Results) {
            for (int16_t& score : result.LastScore) score = in.I16();
            for (int16_t& score : result.HighScore) score = in.I16();
        }
        // Results of subjects this copy does not know travel on unchanged; a subject
        // the file has no results for yet starts from zeros.
        if (student.Results.size() < subjects) student.Results.resize(subjects);
        student.IsCurrent = in.Bool();
    }
    if (!in.AtEnd()) throw FormatError("The file holds more data after its last item.");
    // Done after the whole file is read, so an unknown current subject costs only the selection,
    // not the scores.
    if (c.currentSubject < 0 || c.currentSubject > subjectCount) c.currentSubject = 0;
    return c;
}

// Turns a FormatError into an outcome without content that carries the message; other exceptions,
// such as running out of memory, pass through to the caller.
ReadOutcome<StudentsContent> ReadStudentsFile(std::string_view bytes, int32_t subjectCount) {
    ByteReader in(bytes);
    try {
        return {ReadStudentsFile(in, subjectCount), {}};
    } catch (const FormatError& e) {
        return {std::nullopt, e.what()};
    }
}

std::string EncodeStudentsFile(const StudentsView& roster) {
    ByteWriter out;
    WriteStudentsFile(out, roster);
    return std::move(out.Bytes());
}

}  // namespace lernova
