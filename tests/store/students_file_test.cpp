/*
 * Tests how the student roster is written to and read from its binary file, both through the
 * global store and on byte strings in memory. One group saves and loads real files in a test
 * folder and compares bytes, globals and the folder's listing. Another encodes a
 * `StudentsContent`, alters either the content before encoding or the bytes after it, and expects
 * ReadStudentsFile to correct the value or refuse the file with a reason. The built-in subjects
 * must exist before a load, because the results and the current subject are fitted to them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>

#include "file_test_support.h"
#include "store/data_files.h"
#include "store/store.h"

namespace lernova {
namespace {

using testing::DataFolderTest;
using testing::FileSizeLimit;
using testing::InChild;
using testing::ReadBytes;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Gives the four bytes lowest first, so 4 becomes 04 00 00 00. A negative number converted to
// uint32_t keeps its two's complement form, and -1 becomes four FF bytes.
std::string Le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
std::string Le16(uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Fills both score rows from one seed so that neighbouring levels and the two rows differ. Seed 1
// at level 12 gives a last score of 100 - 84 = 16 and a high score of 112.
StudentResult Scores(int seed) {
    StudentResult r;
    for (int level = 0; level < kLevelCount; ++level) {
        r.LastScore[level] = static_cast<int16_t>(seed * 100 - level * 7);  // negative scores too
        r.HighScore[level] = static_cast<int16_t>(seed * 100 + level);
    }
    return r;
}

// The six built-in subjects are known before the students are read, as at start-up.
class StudentsFile : public DataFolderTest {
protected:
    void SetUp() override {
        // The override hides the base version, so it has to be called here, before the subjects
        // are built.
        DataFolderTest::SetUp();
        BuildDefaultTests();
    }
};

TEST_F(StudentsFile, MissingFileGivesAndSavesTheFreshRoster) {
    const LoadResult result = LoadStudents();
    EXPECT_EQ(result.outcome, LoadOutcome::CreatedFresh);
    EXPECT_EQ(result.saveError, "");

    // The fields in order: the show-by-student flag, current subject, last student index, name
    // length, level, results header, scores and current-student flag. True is stored as FF FF. The
    // header holds one dimension, 6 entries and a lower bound of 0. The scores take 6 subjects *
    // 13 levels * 2 rows * 2 bytes = 312. Lengths are passed explicitly because a plain literal
    // would end at its first zero byte.
    const std::string expected = std::string("\xFF\xFF", 2) + std::string(4, '\0') + std::string(4, '\0') +
                                 std::string(2, '\0') + std::string(2, '\0') +
                                 std::string("\x01\x00\x06\x00\x00\x00\x00\x00\x00\x00", 10) +
                                 std::string(312, '\0') + std::string("\xFF\xFF", 2);
    ASSERT_EQ(expected.size(), 338u);
    EXPECT_EQ(ReadBytes(gsStudentsFile), expected);

    ASSERT_EQ(gStudents.size(), 1u);
    EXPECT_EQ(gStudents[0].Name, "");
    EXPECT_EQ(gStudents[0].Level, 0);
    EXPECT_TRUE(gStudents[0].IsCurrent);
    EXPECT_EQ(gStudents[0].Results, std::vector<StudentResult>(6));
    EXPECT_EQ(gnCurrentSubject, 0);
    EXPECT_EQ(gsCurrentSubject, "Arithmetic");
    EXPECT_TRUE(gbShowByStudent);
}

TEST_F(StudentsFile, RosterSurvivesWriteReadWrite) {
    for (int k = 0; k < 3; ++k) AddStudent();
    gStudents[0].Name = "Ana";
    gStudents[1].Name = "Zo\u00EB \u00D1\u00FA\u00F1ez";
    gStudents[1].IsCurrent = true;
    for (int k = 0; k < 3; ++k) {
        gStudents[k].Level = static_cast<int16_t>(4 * k);
        // The seeds run from -9 to 8 without repeating, so results swapped between students or
        // subjects would be noticed, and the scores still fit in 16 bits.
        for (int s = 0; s < 6; ++s) gStudents[k].Results[s] = Scores(k * 6 + s - 9);
    }
    gbShowByStudent = false;
    gnCurrentSubject = 4;
    const std::vector<Student> roster = gStudents;
    {
        const SaveResult saved = SaveStudents();
        ASSERT_TRUE(saved.ok) << saved.error;
    }
    const std::string first = ReadBytes(gsStudentsFile);
    // The third number is the last student index, so three students are stored as 2.
    EXPECT_EQ(first.substr(0, 10), Le16(0) + Le32(4) + Le32(2));

    // Everything the file should restore is first set to something else, so that values left in
    // memory cannot make the comparisons pass.
    gStudents.clear();
    gbShowByStudent = true;
    gnCurrentSubject = 0;
    gsCurrentSubject.clear();
    ASSERT_EQ(LoadStudents().outcome, LoadOutcome::Loaded);
    EXPECT_EQ(gStudents, roster);
    EXPECT_FALSE(gbShowByStudent);
    EXPECT_EQ(gnCurrentSubject, 4);
    EXPECT_EQ(gsCurrentSubject, "Music");

    {
        const SaveResult saved = SaveStudents();
        ASSERT_TRUE(saved.ok) << saved.error;
    }
    // Equal bytes after the second save show that reading loses nothing that writing depends on.
    EXPECT_EQ(ReadBytes(gsStudentsFile), first);
}

// --- corrections made silently on reading ----------------------------------------------------

struct Correction {
    const char* name;
    // Runs before encoding, so the odd value really passes through the file's bytes; `check` then
    // sees what the reader made of it.
    std::function<void(StudentsContent&)> store;  // what a file holds
    std::function<void(const StudentsContent&)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the row.
void PrintTo(const Correction& row, std::ostream* out) {
    *out << row.name;
}

class StudentsFileCorrection : public ::testing::TestWithParam<Correction> {};

TEST_P(StudentsFileCorrection, IsMadeOnReading) {
    StudentsContent written;
    written.currentSubject = 2;
    written.students.resize(1);
    for (int s = 0; s < 6; ++s) written.students[0].Results.push_back(Scores(s + 1));
    GetParam().store(written);
    // The 5 is the last subject index, not a count. Six results per student are therefore
    // expected, and a current subject of 5 is kept while 6 falls back to 0.
    const ReadOutcome<StudentsContent> read = ReadStudentsFile(EncodeStudentsFile(ViewOf(written)), 5);
    ASSERT_TRUE(read.content.has_value()) << read.reason;
    ASSERT_EQ(read.content->students.size(), 1u);
    EXPECT_EQ(read.content->students[0].Results.size(), 6u);
    GetParam().check(*read.content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StudentsFileCorrection,
    ::testing::Values(
        Correction{"FewerResultsGainZeroedEntries",
                   [](StudentsContent& c) { c.students[0].Results.resize(3); },
                   [](const StudentsContent& c) {
                       EXPECT_EQ(c.students[0].Results[2], Scores(3));
                       EXPECT_EQ(c.students[0].Results[3], StudentResult{});
                       EXPECT_EQ(c.students[0].Results[5], StudentResult{});
                   }},
        Correction{"NoResultsAtAll", [](StudentsContent& c) { c.students[0].Results.clear(); },
                   [](const StudentsContent& c) {
                       EXPECT_EQ(c.students[0].Results, std::vector<StudentResult>(6));
                   }},
        Correction{"CurrentSubjectBeyondTheLast", [](StudentsContent& c) { c.currentSubject = 6; },
                   [](const StudentsContent& c) { EXPECT_EQ(c.currentSubject, 0); }},
        Correction{"NegativeCurrentSubject", [](StudentsContent& c) { c.currentSubject = INT32_MIN; },
                   [](const StudentsContent& c) { EXPECT_EQ(c.currentSubject, 0); }},
        Correction{"LastSubjectIsKept", [](StudentsContent& c) { c.currentSubject = 5; },
                   [](const StudentsContent& c) { EXPECT_EQ(c.currentSubject, 5); }},
        Correction{"LevelAboveTwelve", [](StudentsContent& c) { c.students[0].Level = 13; },
                   [](const StudentsContent& c) { EXPECT_EQ(c.students[0].Level, 0); }},
        Correction{"NegativeLevel", [](StudentsContent& c) { c.students[0].Level = -1; },
                   [](const StudentsContent& c) { EXPECT_EQ(c.students[0].Level, 0); }},
        Correction{"LevelTwelveIsKept", [](StudentsContent& c) { c.students[0].Level = 12; },
                   [](const StudentsContent& c) { EXPECT_EQ(c.students[0].Level, 12); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(StudentsFile, CorrectedSubjectNamesTheCurrentSubject) {
    StudentsContent written;
    written.currentSubject = 9;
    written.students.resize(1);
    WriteBytes(gsStudentsFile, EncodeStudentsFile(ViewOf(written)));
    // The stale name shows that loading sets the name again from the corrected index, 9 becoming
    // 0, and does not only fix the number.
    gsCurrentSubject = "stale";
    ASSERT_EQ(LoadStudents().outcome, LoadOutcome::Loaded);
    EXPECT_EQ(gnCurrentSubject, 0);
    EXPECT_EQ(gsCurrentSubject, "Arithmetic");
    EXPECT_EQ(gStudents[0].Results.size(), 6u);
}

// --- damaged files ------------------------------------------------------------------------

// Two students, "Ann" and "Bob", six results each.
struct Layout {
    // The count sits behind a 2-byte flag and a 4-byte subject, and holds the last student index.
    // The other offsets follow from field sizes: a name takes 2 + 3 bytes and the level 2, so the
    // first header is at 17, the second student at 341 and the end at 672.
    static constexpr size_t count = 6;
    static constexpr size_t first = 10;
    static constexpr size_t firstHeader = first + 5 + 2;
    static constexpr size_t second = firstHeader + 10 + 312 + 2;
    static constexpr size_t end = second + 5 + 2 + 10 + 312 + 2;
};

// Builds the sound file that the damage is applied to. Names must stay three letters long and
// results six per student, or the offsets in `Layout` no longer match.
std::string DamageBase() {
    StudentsContent c;
    c.students.resize(2);
    c.students[0].Name = "Ann";
    c.students[1].Name = "Bob";
    for (Student& s : c.students) s.Results.resize(6);
    return EncodeStudentsFile(ViewOf(c));
}

using Damage = std::function<void(std::string&)>;
Damage Cut(size_t length) {
    return [=](std::string& f) { f.resize(length); };
}
// The value is 64 bits wide so that both -1 and 0xFFFFFFFF can be passed as written; the cast
// keeps the low 32 bits. The replacement has the same length, so later offsets stay valid.
Damage Put32(size_t at, int64_t value) {
    return [=](std::string& f) { f.replace(at, 4, Le32(static_cast<uint32_t>(value))); };
}
Damage Put16(size_t at, uint16_t value) {
    return [=](std::string& f) { f.replace(at, 2, Le16(value)); };
}

struct DamageCase {
    const char* name;
    Damage damage;
    // Only a part of the expected message, matched anywhere in the reader's reason.
    const char* reason;
};

void PrintTo(const DamageCase& row, std::ostream* out) {
    *out << row.name;
}

class DamagedStudentsFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStudentsFile, IsRefusedWithItsReason) {
    std::string file = DamageBase();
    // The size and the successful read are checked before the damage, so a refusal afterwards can
    // only come from the damage itself.
    ASSERT_EQ(file.size(), Layout::end);
    ASSERT_TRUE(ReadStudentsFile(file, 5).content.has_value());
    GetParam().damage(file);
    const ReadOutcome<StudentsContent> read = ReadStudentsFile(file, 5);
    EXPECT_FALSE(read.content.has_value());
    EXPECT_NE(read.reason.find(GetParam().reason), std::string::npos) << read.reason;
}

// The stored number is the last index, so -1 means no students and -3 a negative count. INT32_MAX
// plus one does not fit in a signed 32-bit integer, yet must still be refused as too many. Within
// a results header the dimension count is at 0, the entry count at 2 and the lower bound at 6.
// Cutting just the final byte hits the last flag, which is reported with the scores' reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStudentsFile,
    ::testing::Values(
        DamageCase{"Empty", Cut(0), "ends before the number of students"},
        DamageCase{"CutInTheCount", Cut(Layout::count + 3), "ends before the number of students"},
        DamageCase{"CutInTheSecondName", Cut(Layout::second + 3), "ends before all of its students"},
        DamageCase{"CutInScores", Cut(Layout::firstHeader + 100),
                   "too short to hold the scores of student \"Ann\""},
        DamageCase{"CutBeforeTheLastFlag", Cut(Layout::end - 1),
                   "too short to hold the scores of student \"Bob\""},
        DamageCase{"ByteAfterTheEnd", [](std::string& f) { f += "x"; }, "more data after its last item"},
        DamageCase{"NoStudents", Put32(Layout::count, -1), "holds no students"},
        DamageCase{"NegativeStudentCount", Put32(Layout::count, -3), "negative number of students"},
        DamageCase{"StudentsBeyondTheFileSize", Put32(Layout::count, 100000),
                   "too short to hold the students"},
        DamageCase{"HugeStudentCount", Put32(Layout::count, INT32_MAX), "too short to hold the students"},
        DamageCase{"ResultsOfTwoDimensions", Put16(Layout::firstHeader, 2),
                   "student \"Ann\" does not have the expected shape"},
        DamageCase{"ResultsFromOne", Put32(Layout::firstHeader + 6, 1), "does not have the expected shape"},
        DamageCase{"ResultsBeyondTheFileSize", Put32(Layout::firstHeader + 2, 0xFFFFFFFF),
                   "too short to hold the scores of student \"Ann\""},
        DamageCase{"UnnamedStudentIsNamedByPlace",
                   [](std::string& f) {
                       // Five bytes of length and name become a zero length, which shortens the
                       // file by 3 but leaves it well formed. The header now starts 4 bytes after
                       // the student, and the damage goes there. With no name to quote, the
                       // message counts students from one.
                       f.replace(Layout::second, 5, Le16(0));
                       f.replace(Layout::second + 4, 2, Le16(3));
                   },
                   "student number 2 does not have the expected shape"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DamagedStudentsFile, EveryShorterFileIsRefused) {
    const std::string file = DamageBase();
    // Tries lengths 0 to 671, so a cut at each field border and inside each field is covered.
    // ASSERT stops at the first length accepted.
    for (size_t length = 0; length < file.size(); ++length) {
        const ReadOutcome<StudentsContent> read =
            ReadStudentsFile(std::string_view(file).substr(0, length), 5);
        ASSERT_FALSE(read.content.has_value()) << "a file cut to " << length << " bytes was accepted";
        // A search limited to position 0 tests that the reason begins with these words.
        ASSERT_EQ(read.reason.rfind("The file", 0), 0u) << read.reason;
    }
}

TEST_F(StudentsFile, RefusedFileIsKeptAsideAndAFreshRosterSaved) {
    std::string damaged = DamageBase();
    // Three bytes into the second student leaves its name length and one letter, so the first
    // student is complete when reading fails.
    damaged.resize(Layout::second + 3);
    WriteBytes(gsStudentsFile, damaged);
    const LoadResult result = LoadStudents();
    EXPECT_EQ(result.outcome, LoadOutcome::Refused);
    EXPECT_EQ(result.reason, "The file ends before all of its students could be read.");
    EXPECT_EQ(result.keptAs, gsStudentsFile + ".damaged-1");
    EXPECT_EQ(result.saveError, "");
    EXPECT_EQ(ReadBytes(result.keptAs), damaged);

    ASSERT_EQ(gStudents.size(), 1u);  // the fresh roster, not half of the bad one
    EXPECT_EQ(gStudents[0].Name, "");
    EXPECT_TRUE(gStudents[0].IsCurrent);
    EXPECT_EQ(fs::file_size(gsStudentsFile), 338u);
}

// A class's file that this user may not read: it stays as it is, and no fresh roster is
// saved over it, neither at loading nor later.
TEST_F(StudentsFile, UnreadableFileIsNotReplacedByAFreshRoster) {
    StudentsContent c;
    c.students.resize(3);
    c.students[1].Name = "Bob";
    for (Student& s : c.students) s.Results.resize(6);
    const std::string file = EncodeStudentsFile(ViewOf(c));
    WriteBytes(gsStudentsFile, file);
    ASSERT_EQ(::chmod(gsStudentsFile.c_str(), 0600), 0);
    // The open folder lets the other user create and rename files in it, so the folder's
    // permissions are not what keeps the file in place.
    ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
    // The switch of user happens in a child process, so the parent keeps its own identity and can
    // still read the file afterwards. The child's changes to the globals do not reach the parent
    // either, which is why they are judged inside the lambda.
    const int status = InChild([] {
        if (!testing::BecomeAnotherUser()) return false;
        const LoadResult result = LoadStudents();
        const bool fresh = gStudents.size() == 1 && gStudents[0].Name.empty();
        gStudents[0].Name = "Someone";
        const bool refused = !SaveStudents().ok;
        return result.outcome == LoadOutcome::Unreadable && result.saveError.empty() && fresh && refused;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(gsStudentsFile), file);
    // The single entry shows that no copy was set aside and no other file was left behind.
    EXPECT_EQ(Listing(), std::vector<std::string>{"Skolaro_Students.dat"});
}

TEST_F(StudentsFile, FailedWriteLeavesTheOldFileAndTheStoreAsTheyWere) {
    ASSERT_EQ(LoadStudents().outcome, LoadOutcome::CreatedFresh);
    const std::string old = ReadBytes(gsStudentsFile);
    const std::string oldIds = ReadBytes(gsDataPath + "Lernova_Ids.txt");
    // The index is evaluated before the element is looked up, so the reference is taken after the
    // vector has grown.
    for (int k = 0; k < 5; ++k) gStudents[AddStudent()].Name = "Student " + std::to_string(k);
    const std::vector<Student> roster = gStudents;
    SaveResult result;
    {
        // The limit is the old file's 338 bytes, while six students need 10 + 6 * 328 + 45 bytes
        // of names = 2023, so the write must fail part way. The block ends the limit object's life
        // before the checks.
        const FileSizeLimit limit(old.size());
        result = SaveStudents();
    }
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("File too large"), std::string::npos) << result.error;
    EXPECT_EQ(ReadBytes(gsStudentsFile), old);
    EXPECT_EQ(ReadBytes(gsDataPath + "Lernova_Ids.txt"), oldIds);  // the ids stay those of the file
    EXPECT_EQ(gStudents, roster);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Lernova_Ids.txt", "Skolaro_Students.dat"}));
}

// The reader refuses a file without students, so such a file is never written.
TEST_F(StudentsFile, EmptyRosterIsNotWritten) {
    ASSERT_EQ(LoadStudents().outcome, LoadOutcome::CreatedFresh);
    const std::string old = ReadBytes(gsStudentsFile);
    // Without students the last index would be -1, the value refused in the NoStudents case.
    gStudents.clear();
    EXPECT_FALSE(SaveStudents().ok);
    EXPECT_EQ(ReadBytes(gsStudentsFile), old);
}

TEST_F(StudentsFile, FreshRosterThatCannotBeSavedSaysWhy) {
    // The folder does not exist, so the roster file counts as missing, not unreadable. The outcome
    // stays CreatedFresh, the failed save is reported separately, and the roster remains usable in
    // memory.
    SetDataPaths((folder_ / "gone").string());
    const LoadResult result = LoadStudents();
    EXPECT_EQ(result.outcome, LoadOutcome::CreatedFresh);
    EXPECT_NE(result.saveError.find("No such file or directory"), std::string::npos) << result.saveError;
    EXPECT_EQ(gStudents.size(), 1u);
}

}  // namespace
}  // namespace lernova
