/*
 * Changes the shared globals so that they stay in step. Subjects, their levels, their question
 * banks and each student's results are parallel lists under one subject index, with gnSubjectCount
 * as the highest index in use, so a subject is added to or taken from all of them in one call.
 * Added and deleted subjects and score resets are also recorded in the change log, since a save
 * applies those changes to the file on disk instead of writing out this memory.
 */
#include "store/store.h"

#include "store/identity.h"
#include "store/safe_write.h"
#include "store/sharing.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace lernova {

void ResetStore() {
    gSubjects.clear();
    gSubjectQuestions.clear();
    gSubjectLevels.clear();
    gStudents.clear();
    gnLow1 = {};
    gnHigh1 = {};
    gnLow2 = {};
    gnHigh2 = {};
    gsOperations = {};
    gbSwitch = {};
    gsOpSymbol = {};
    gnSequence = {};
    gnSubjectCount = -1;
    gnMaxQuestion = -1;
    gsDataPath.clear();
    gsStudentsFile.clear();
    gsTestsFile.clear();
    gsBlankFile.clear();
    gsDataFolderProblem.clear();
    gbDataFolderProblemLasts = false;
    gnCurrentSubject = 0;
    gsCurrentSubject.clear();
    gnCurrentLevel = 0;
    gnCurrentStudent = 0;
    gsCurrentStudent.clear();
    gnDuration = 0;
    gbShowByStudent = true;
    ReleaseAllFiles();
    ForgetFolderState();
}

void SetDataPaths(const std::string& dataFolder) {
    gsDataPath = dataFolder;
    // The empty test comes first because back() on an empty string is undefined.
    if (gsDataPath.empty() || gsDataPath.back() != '/') gsDataPath += '/';
    gsStudentsFile = gsDataPath + "Skolaro_Students.dat";
    gsTestsFile = gsDataPath + "Skolaro_Tests.dat";
    gsBlankFile = gsDataPath + "blank.html";
}

std::vector<StudentResult> FreshResults() {
    // gnSubjectCount is an index, not a size: 5 gives six results, and -1, before the tests are
    // loaded, gives none.
    return std::vector<StudentResult>(static_cast<size_t>(gnSubjectCount + 1));
}

void ZeroResults(Student& student) {
    for (StudentResult& result : student.Results) result = StudentResult{};
}

// Entries past `subject` stay as they are: with 8 results held and a subject added at 6, entry 6
// is zeroed and entry 7 is kept.
void ZeroResultAt(Student& student, size_t subject) {
    if (student.Results.size() <= subject) {
        student.Results.resize(subject + 1);
    } else {
        student.Results[subject] = StudentResult{};
    }
}

int AddSubject(std::string_view name) {
    // Checked before anything changes, so a refused subject leaves the lists as they were.
    if (gnSubjectCount + 1 >= kMaxSubjectCount) throw std::length_error("too many subjects");
    ++gnSubjectCount;
    gSubjects.push_back(Subject{std::string(name), false, NewIdentity()});
    for (Student& student : gStudents) ZeroResultAt(student, static_cast<size_t>(gnSubjectCount));
    NoteSubjectAdded(gnSubjectCount);
    SubjectLevels levels;
    levels.LastQuestion.fill(-1);
    // Last index 0 means one question; its slot stays empty in the new table and reads as a blank
    // question.
    levels.LastQuestion[0] = 0;
    levels.Duration = 30;
    gSubjectLevels.push_back(levels);
    gSubjectQuestions.push_back(SubjectQuestions{QuestionTable(gnMaxQuestion + 1)});
    return gnSubjectCount;
}

void DeleteSubject(int subject) {
    if (subject < 0 || subject > gnSubjectCount) throw std::out_of_range("no such subject");
    const auto at = static_cast<std::ptrdiff_t>(subject);
    gSubjects.erase(gSubjects.begin() + at);
    gSubjectLevels.erase(gSubjectLevels.begin() + at);
    gSubjectQuestions.erase(gSubjectQuestions.begin() + at);
    for (Student& student : gStudents) {
        if (subject < static_cast<int>(student.Results.size()))
            student.Results.erase(student.Results.begin() + at);
        // gnSubjectCount is lowered only after this loop, so here it equals the number of subjects
        // left. With six subjects it is 5: a student who had 3 results ends with 5, one who had 8
        // keeps 7.
        if (student.Results.size() < static_cast<size_t>(gnSubjectCount))
            student.Results.resize(static_cast<size_t>(gnSubjectCount));
    }
    --gnSubjectCount;
    NoteSubjectDeleted(subject);
}

int AddQuestion(int subject, int level) {
    int32_t& last =
        gSubjectLevels.at(static_cast<size_t>(subject)).LastQuestion.at(static_cast<size_t>(level));
    const int n = last + 1;
    last = n;
    if (n > gnMaxQuestion) {
        gnMaxQuestion = n;
        for (SubjectQuestions& bank : gSubjectQuestions) bank.Questions.ResizeIndices(gnMaxQuestion + 1);
    }
    // Setting a blank question matters in a reused slot, because DeleteQuestion leaves the old
    // text behind there.
    gSubjectQuestions[static_cast<size_t>(subject)].Questions.Set(level, n, Question{});
    return n;
}

// `index` must be a question in use, as the level gets one shorter whatever it is. With last 3 and
// index 1, question 2 moves to 1, 3 moves to 2, and last becomes 2.
void DeleteQuestion(int subject, int level, int index) {
    int32_t& last =
        gSubjectLevels.at(static_cast<size_t>(subject)).LastQuestion.at(static_cast<size_t>(level));
    QuestionTable& table = gSubjectQuestions.at(static_cast<size_t>(subject)).Questions;
    // as_const picks the reading operator; the other one would allocate a question for an empty
    // slot.
    for (int i = index + 1; i <= last; ++i) table.Set(level, i - 1, std::as_const(table)(level, i));
    // The slot that was last keeps its old text; it is simply no longer in use.
    --last;
}

int AddStudent() {
    Student student;
    student.Results = FreshResults();
    student.Id = NewIdentity();
    gStudents.push_back(std::move(student));
    return static_cast<int>(gStudents.size()) - 1;
}

// Later students move down one index and gnCurrentStudent is not adjusted here, so indices held by
// a caller must be renewed.
void DeleteStudent(int student) {
    if (student < 0 || student >= static_cast<int>(gStudents.size()))
        throw std::out_of_range("no such student");
    gStudents.erase(gStudents.begin() + student);
}

void ResetStudentTotals(int student) {
    Student& chosen = gStudents.at(static_cast<size_t>(student));
    ZeroResults(chosen);
    NoteReset(&chosen);
}

void ResetAllTotals() {
    for (Student& student : gStudents) ZeroResults(student);
    NoteReset(nullptr);
}

bool LevelAvailable(int subject, int level) {
    // Arithmetic has no stored questions to count, so its operations decide. A negative level
    // turns into a huge index, and at() throws.
    if (subject == 0) return !gsOperations.at(static_cast<size_t>(level)).empty();
    return gSubjectLevels.at(static_cast<size_t>(subject)).LastQuestion.at(static_cast<size_t>(level)) != -1;
}

std::string LevelCaption(int level) {
    return level == 0 ? std::string("K") : std::to_string(level);
}

// Cuts only between characters: "éa" with count 1 gives the two bytes of "é". A count beyond the
// text gives all of it.
std::string FirstChars(std::string_view text, size_t count) {
    size_t pos = 0;
    for (size_t chars = 0; pos < text.size() && chars < count; ++chars) {
        ++pos;  // past the lead byte, then past its continuation bytes
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    }
    return std::string(text.substr(0, pos));
}

// Only spaces go; tabs and line ends stay. Text of nothing but spaces becomes empty.
std::string Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' '; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace lernova
