// The program's one shared data store: records, globals and the procedures that change
// their shape or move them to and from disk. Standard C++ only; no window code here.
//
// Text is UTF-8 in memory. The files carry Windows-1252 (see text.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lernova {

constexpr int kLevelCount = 13;  // levels 0 ("K") to 12
constexpr int kRangeRows = 31;   // the range tables keep rows 0..30; only 0..12 are used
constexpr int kOperationCount = 4;
constexpr int kMaxSubjectCount = 32767;  // subject positions in a list are 16-bit
constexpr int kBuiltInSubjectCount = 6;  // Arithmetic, Spelling, Geography, History, Music, Science

// Which student or subject this is, the same in every copy on the folder (identity.h); 0: none yet.
using Identity = uint64_t;

struct Subject {
    std::string Name;
    bool UseAdjacentLevels = false;
    Identity Id = 0;  // not in the tests file
    bool operator==(const Subject& other) const {
        return Name == other.Name && UseAdjacentLevels == other.UseAdjacentLevels;
    }
};

struct Question {
    std::string Question;
    std::string Answer;
    std::string Wrong1;
    std::string Wrong2;
    std::string Wrong3;
};

inline bool operator==(const Question& a, const Question& b) {
    return a.Question == b.Question && a.Answer == b.Answer && a.Wrong1 == b.Wrong1 && a.Wrong2 == b.Wrong2 &&
           a.Wrong3 == b.Wrong3;
}

// A subject's bank: 13 levels by (gnMaxQuestion + 1) indices. Stored index-major, level
// fastest, which is also the order of the tests file, so growing the index dimension
// only appends. A slot that holds no question takes no more than a pointer: banks are
// mostly empty slots (every level has as many as the fullest level of any subject).
class QuestionTable {
public:
    QuestionTable() = default;
    explicit QuestionTable(int indexCount) : slots_(static_cast<size_t>(indexCount) * kLevelCount) {}
    QuestionTable(const QuestionTable& other) { *this = other; }
    QuestionTable& operator=(const QuestionTable& other) {
        if (this == &other) return *this;
        std::vector<std::unique_ptr<Question>> copy(other.slots_.size());
        for (size_t i = 0; i < copy.size(); ++i)
            if (other.slots_[i]) copy[i] = std::make_unique<Question>(*other.slots_[i]);
        slots_ = std::move(copy);
        return *this;
    }
    QuestionTable(QuestionTable&&) noexcept = default;
    QuestionTable& operator=(QuestionTable&&) noexcept = default;
    ~QuestionTable() = default;

    int IndexCount() const { return static_cast<int>(slots_.size() / kLevelCount); }
    // Grows or shrinks the index dimension, keeping the questions that still fit.
    void ResizeIndices(int indexCount) { slots_.resize(static_cast<size_t>(indexCount) * kLevelCount); }

    // For changing a slot's fields; an empty slot gets its own question first.
    Question& operator()(int level, int index) {
        std::unique_ptr<Question>& slot = slots_.at(SlotOf(level, index));
        if (!slot) slot = std::make_unique<Question>();
        return *slot;
    }
    const Question& operator()(int level, int index) const { return Slot(SlotOf(level, index)); }
    // Puts a whole question into a slot; an empty one frees the slot.
    void Set(int level, int index, Question question) { SetSlot(SlotOf(level, index), std::move(question)); }

    // All slots in file order: (level 0, index 0), (level 1, index 0), ...
    size_t SlotCount() const { return slots_.size(); }
    const Question& Slot(size_t slot) const {
        const std::unique_ptr<Question>& held = slots_.at(slot);
        return held ? *held : Empty();
    }
    void SetSlot(size_t slot, Question question) {
        std::unique_ptr<Question>& held = slots_.at(slot);
        if (question == Empty()) {
            held.reset();
        } else if (held) {
            *held = std::move(question);
        } else {
            held = std::make_unique<Question>(std::move(question));
        }
    }

    bool operator==(const QuestionTable& other) const {
        if (slots_.size() != other.slots_.size()) return false;
        for (size_t i = 0; i < slots_.size(); ++i)
            if (!(Slot(i) == other.Slot(i))) return false;
        return true;
    }

private:
    static const Question& Empty() {
        static const Question empty;
        return empty;
    }
    static size_t SlotOf(int level, int index) {
        return static_cast<size_t>(index) * kLevelCount + static_cast<size_t>(level);
    }
    std::vector<std::unique_ptr<Question>> slots_;
};

struct SubjectQuestions {
    QuestionTable Questions;
    bool operator==(const SubjectQuestions&) const = default;
};

struct SubjectLevels {
    std::array<int32_t, kLevelCount> LastQuestion{};  // -1: the level has no questions
    int32_t Duration = 0;                             // seconds
    bool operator==(const SubjectLevels&) const = default;
};

struct StudentResult {
    std::array<int16_t, kLevelCount> LastScore{};
    std::array<int16_t, kLevelCount> HighScore{};
    bool operator==(const StudentResult&) const = default;
};

struct Student {
    std::string Name;  // kept trimmed
    int16_t Level = 0;
    // One per subject, 0..gnSubjectCount, and beyond that whatever the file held for
    // subjects this copy does not know (kept, never cut).
    std::vector<StudentResult> Results;
    bool IsCurrent = false;
    Identity Id = 0;  // not in the students file
    bool operator==(const Student& other) const {
        return Name == other.Name && Level == other.Level && Results == other.Results &&
               IsCurrent == other.IsCurrent;
    }
};

using RangeTable = std::array<std::array<int32_t, kOperationCount>, kRangeRows>;  // [level][op]

// The numbers an arithmetic range may hold: 0 to 30, for division 1 to 30 (nothing is
// divided by 0).
constexpr int32_t kRangeMost = 30;
constexpr int32_t RangeLeast(int op) {
    return op == 3 ? 1 : 0;
}

// --- the globals ---------------------------------------------------------------------------
inline std::vector<Subject> gSubjects;
inline std::vector<SubjectQuestions> gSubjectQuestions;
inline std::vector<SubjectLevels> gSubjectLevels;
inline std::vector<Student> gStudents;

inline RangeTable gnLow1{};
inline RangeTable gnHigh1{};
inline RangeTable gnLow2{};
inline RangeTable gnHigh2{};
inline std::array<std::string, kLevelCount> gsOperations;
inline std::array<std::array<bool, 2>, kLevelCount> gbSwitch{};  // [level][0 switch numbers, 1 blank box]
inline std::array<std::string, kOperationCount> gsOpSymbol;      // "+", "-", "x", "/"

// The 24 orders of the four choices of a multiple-choice question; entry (r, j) tells
// which text goes to option j: 0 the answer, 1..3 the wrong answers.
inline std::array<std::array<int16_t, 4>, 24> gnSequence{};

inline int32_t gnSubjectCount = -1;  // highest subject index; -1 until the tests are loaded
inline int32_t gnMaxQuestion = -1;   // highest question index of every bank

inline std::string gsDataPath;  // the data folder, ending with a separator
inline std::string gsStudentsFile;
inline std::string gsTestsFile;
inline std::string gsBlankFile;
// Why files cannot be written in the data folder, found at start and told then; empty when
// they can. While it is set, saves are refused with it (see SavesRefusedBecause).
inline std::string gsDataFolderProblem;
inline bool gbDataFolderProblemLasts = false;  // looked at again only when false

inline int32_t gnCurrentSubject = 0;
inline std::string gsCurrentSubject;
inline int32_t gnCurrentLevel = 0;
inline int32_t gnCurrentStudent = 0;
inline std::string gsCurrentStudent;
inline int32_t gnDuration = 0;
inline bool gbShowByStudent = true;

// Puts every global back to its state at program start (all tables empty). For tests.
void ResetStore();

// The data folder and the paths of the three files in it.
void SetDataPaths(const std::string& dataFolder);

// --- shape changes that keep the store's invariants ---------------------------------------------
// Adds a subject at index gnSubjectCount + 1 with one blank question at level K, 30 seconds,
// and a zeroed result for every student. Returns its index. The name is stored as given.
int AddSubject(std::string_view name);
// Moves the later subjects (and every student's results) down by one and shrinks the tables.
void DeleteSubject(int subject);
// Adds a blank question at the end of a level, growing every bank when the level is full.
// Returns the new question's index.
int AddQuestion(int subject, int level);
// Removes question `index` of a level; the later ones move down.
void DeleteQuestion(int subject, int level, int index);
// Appends a student with no name, level K, not current, and zeroed results. Returns its index.
int AddStudent();
void DeleteStudent(int student);
// Every score of one student, or of every student, back to 0.
void ResetStudentTotals(int student);
void ResetAllTotals();
// A zeroed result for every subject.
std::vector<StudentResult> FreshResults();
// Every result of `student` back to 0.
void ZeroResults(Student& student);
// A zeroed result at `subject`, the results grown to reach it: a subject added there starts
// from zeros, even where the student held results beyond the subjects known.
void ZeroResultAt(Student& student, size_t subject);

// Whether a test can be given at this level: for Arithmetic, when the level has operations;
// for any other subject, when the level has at least one question.
bool LevelAvailable(int subject, int level);

// "K" for level 0, otherwise the number.
std::string LevelCaption(int level);
// The first `count` characters (not bytes) of UTF-8 text.
std::string FirstChars(std::string_view text, size_t count);
// Text without leading and trailing blanks.
std::string Trimmed(std::string_view text);

// --- the data files -----------------------------------------------------------------------------
enum class LoadOutcome {
    Loaded,        // the file was read into the store
    CreatedFresh,  // no file: the store holds the defaults (and for students, the fresh file was saved)
    Refused,       // the file could not be read as the format; it was set aside and the
                   // store holds what a missing file gives
    Unreadable,    // the file could not be opened or read now (permission, memory, not a
                   // file); it was left in place, the store holds what a missing file gives,
                   // and no save replaces it until it is read again or is gone
};

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::Loaded;
    std::string reason;     // why a file was refused, for the user
    std::string keptAs;     // where the refused file now lies
    std::string saveError;  // students only: the fresh roster could not be saved
    std::vector<std::string> notes;  // students only: this copy's changes that could not be kept
};

struct SaveResult {
    SaveResult() = default;
    SaveResult(bool ok_, std::string error_, bool toldAtStart_ = false)
        : ok(ok_), error(std::move(error_)), toldAtStart(toldAtStart_) {}
    bool ok = true;
    std::string error;               // why the write failed, for the user
    bool toldAtStart = false;        // refused for the data folder's problem, which the user was told at start
    std::vector<std::string> notes;  // this copy's changes that could not be kept, for the user
    explicit operator bool() const { return ok; }
};

// Reads gsTestsFile, or builds the defaults when it is missing. Never throws.
LoadResult LoadTests();
// Reads gsStudentsFile, or makes and saves a fresh roster of one unnamed student. Never throws.
// With several copies on the folder this is where the others' work is taken in (sharing.h).
LoadResult LoadStudents();
// Write the file through a temporary beside it, under the folder's data lock; the old file
// stays whole on failure. The students file gets this copy's changes applied to it as it
// is on disk (sharing.h), so that other copies' work is kept.
SaveResult SaveTests();
SaveResult SaveStudents();
// Both, under one lock: after a subject was added or deleted, or everything reverted.
struct BothSaved {
    SaveResult students;
    SaveResult tests;
};
BothSaved SaveStudentsAndTests();

// --- built-in content -------------------------------------------------------------------------------
void BuildDefaultTests();
// "Arithmetic", "Spelling", ...: the subjects a missing tests file gives.
std::vector<std::string> BuiltInSubjectNames();
void SetDefaultArithmetic();
void SetDefaultSpelling();
void SetDefaultGeography();
void SetDefaultHistory();
void SetDefaultMusic();
void SetDefaultScience();

void AddSpellingQuestion(int32_t level, int32_t index, std::string_view answer, std::string_view wrong1,
                         std::string_view wrong2, std::string_view wrong3, std::string_view question);
void AddGeographyQuestion(int32_t level, int32_t index, std::string_view answer, std::string_view wrong1,
                          std::string_view wrong2, std::string_view wrong3, std::string_view question);
void AddHistoryQuestion(int32_t level, int32_t index, std::string_view answer, std::string_view wrong1,
                        std::string_view wrong2, std::string_view wrong3, std::string_view question);
void AddMusicQuestion(int32_t level, int32_t index, std::string_view answer, std::string_view wrong1,
                      std::string_view wrong2, std::string_view wrong3, std::string_view question);
void AddScienceQuestion(int32_t level, int32_t index, std::string_view answer, std::string_view wrong1,
                        std::string_view wrong2, std::string_view wrong3, std::string_view question);

}  // namespace lernova
