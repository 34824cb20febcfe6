/*
 * Checks how the question store is written to its binary file and read back. The disk tests fill
 * the global store, save it, and compare the bytes, the size or the reloaded store with what is
 * expected. The damage tests skip the disk: they encode one small valid store, change it at a
 * known offset and hand the bytes to the reader, which must refuse them with the right reason. The
 * last tests return to the disk and check what remains after a refused file or a failed save.
 * Before a reload the store is reset and its data paths are set again.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <climits>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "file_test_support.h"
#include "store/data_files.h"
#include "store/safe_write.h"
#include "store/store.h"
#include "store/text.h"

namespace lernova {
namespace {

using testing::DataFolderTest;
using testing::FileSizeLimit;
using testing::ReadBytes;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Copies the global store into one value that later changes cannot touch, so that two states can
// be compared with ==. gnSubjectCount is not part of it, which is why the round trip checks it
// separately.
TestsContent Snapshot() {
    TestsContent c;
    c.subjects = gSubjects;
    c.maxQuestion = gnMaxQuestion;
    c.banks = gSubjectQuestions;
    c.levels = gSubjectLevels;
    c.low1 = gnLow1;
    c.high1 = gnHigh1;
    c.low2 = gnLow2;
    c.high2 = gnHigh2;
    c.operations = gsOperations;
    c.switches = gbSwitch;
    return c;
}

// Writes the low byte first whatever the byte order of the machine: Le32(11) gives 0B 00 00 00. It
// does not use the encoder, so a mistake there cannot slip into the expected bytes.
std::string Le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
std::string Le16(uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
// Saves and fails the test with the reason when that does not work.
#define ASSERT_SAVED(call)                      \
    do {                                        \
        const SaveResult saved_ = (call);       \
        ASSERT_TRUE(saved_.ok) << saved_.error; \
    } while (false)

// A two-byte length, then the characters with no end mark. The input must be ASCII, because size()
// counts bytes in memory and not in the file's encoding.
std::string Counted(const std::string& ascii) {
    return Le16(static_cast<uint16_t>(ascii.size())) + ascii;
}

// A store that uses everything the file carries: unused slots that still hold text, empty
// question texts, text beyond ASCII, rows 13 to 30 of the range tables, both switch flags,
// and a bank that grew past its first size.
void FillRichStore() {
    // The count is the highest subject index, not the number of subjects: 2 goes with the three
    // entries 0 to 2.
    gnSubjectCount = 2;
    gnMaxQuestion = 1;
    gSubjects = {{"Arithmetic", false}, {"G\u00E9ographie & co", true}, {"Music \u20AC", false}};
    gSubjectQuestions.assign(3, SubjectQuestions{QuestionTable(2)});
    gSubjectLevels.assign(3, SubjectLevels{});
    // LastQuestion holds the index of the last question, so -1 stands for a level without
    // questions; 0 would mean one.
    gSubjectLevels[0].LastQuestion.fill(-1);
    gSubjectLevels[0].Duration = 30;
    for (int s = 1; s <= 2; ++s) {
        gSubjectLevels[s].Duration = 40 + s;
        for (int level = 0; level < kLevelCount; ++level) {
            // Runs through -1, 0 and 1 as the level rises, which covers an empty, a half-filled
            // and a full level of a two-index table.
            gSubjectLevels[s].LastQuestion[level] = level % 3 - 1;
            for (int index = 0; index < 2; ++index) {
                const std::string tag =
                    std::to_string(s) + "/" + std::to_string(level) + "/" + std::to_string(index);
                // Slots above LastQuestion keep text too; it must travel.
                gSubjectQuestions[s].Questions(level, index) = Question{
                    level % 2 ? "" : "Q " + tag, "A " + tag, "W1 " + tag, "W2 " + tag, "W3 \u201C" + tag};
            }
        }
    }
    for (int level = 0; level < kRangeRows; ++level) {
        for (int op = 0; op < kOperationCount; ++op) {
            // Rows up to level 12 must pass the reader's range check. The rows after them are not
            // checked and get negative and extreme values, to show that they are carried
            // unchanged.
            const bool used = level < kLevelCount;
            // The extra 1 keeps division away from zero, which the reader refuses. The largest
            // base in a used row is at level 12 with op 3: 15 + 1 = 16, and its high end of 21
            // stays below 30.
            const int32_t base = (level + op) % 20 + (op == 3 ? 1 : 0);
            gnLow1[level][op] = used ? base : -level * 1000 - op;
            gnHigh1[level][op] = used ? base + 5 : 70000 + level;
            gnLow2[level][op] = used ? base : INT32_MIN + level;
            gnHigh2[level][op] = used ? 30 : INT32_MAX - op;
        }
    }
    const char* ops[] = {"+", "+-x/", "", "x", "/x", "-+", "/", "x/-+", "", "-", "+x", "x-", "/+-"};
    for (int level = 0; level < kLevelCount; ++level) {
        gsOperations[level] = ops[level];
        gbSwitch[level] = {level % 2 == 0, level % 3 == 0};
    }
    // Three questions at level 4 of subject 1: the second grows every bank by one index.
    AddQuestion(1, 4);
    AddQuestion(1, 4);
    // Index 2 exists only after the growth above, so this line cannot move before the two calls.
    gSubjectQuestions[1].Questions(4, 2) = Question{"grown", "yes", "no", "maybe", "never"};
}

class TestsFile : public DataFolderTest {};

TEST_F(TestsFile, MissingFileBuildsTheDefaultsAndWritesNothing) {
    const LoadResult result = LoadTests();
    EXPECT_EQ(result.outcome, LoadOutcome::CreatedFresh);
    EXPECT_EQ(gnSubjectCount, 5);
    EXPECT_EQ(gnMaxQuestion, 11);
    ASSERT_EQ(gSubjects.size(), 6u);
    EXPECT_EQ(gSubjects[1].Name, "Spelling");
    EXPECT_TRUE(Listing().empty());
}

TEST_F(TestsFile, DefaultFileBeginsWithTheKnownBytes) {
    BuildDefaultTests();
    ASSERT_SAVED(SaveTests());
    const std::string file = ReadBytes(gsTestsFile);

    // In order: the highest subject index, six subjects as name and two-byte flag (0xFFFF is
    // true), the highest question index 11, then the header of the first bank. That header gives 2
    // dimensions and, for both, a number of entries and a first index: 13 levels from 0 and 12
    // questions from 0.
    const std::string opening = Le32(5) + Counted("Arithmetic") + Le16(0) + Counted("Spelling") +
                                Le16(0xFFFF) + Counted("Geography") + Le16(0xFFFF) + Counted("History") +
                                Le16(0xFFFF) + Counted("Music") + Le16(0xFFFF) + Counted("Science") +
                                Le16(0xFFFF) + Le32(11) + Le16(2) + Le32(13) + Le32(0) + Le32(12) + Le32(0);
    EXPECT_EQ(file.substr(0, opening.size()), opening);

    // The level records sit before the range tables, the operation strings and the switches.
    size_t operationBytes = 0;
    for (const std::string& ops : gsOperations) operationBytes += 2 + ops.size();
    // Counted back from the end, since the questions before this point vary in length. After the
    // level records come 4 * 496 bytes of ranges, the operation strings and 52 bytes of switches.
    // One level record is 13 * 4 + 4 = 56 bytes, and there are 6.
    const size_t levelsAt = file.size() - 52 - operationBytes - 4 * 496 - 6 * 56;
    std::string levels;
    for (int s = 0; s < 6; ++s) {
        // 0xFFFFFFFF is -1 in 32 bits: Arithmetic has no stored questions. Spelling goes up to
        // index 11, the other subjects to 5.
        const uint32_t last = s == 0 ? 0xFFFFFFFF : s == 1 ? 11 : 5;
        for (int level = 0; level < 13; ++level) levels += Le32(last);
        levels += Le32(30);
    }
    EXPECT_EQ(file.substr(levelsAt, levels.size()), levels);
}

// The size follows from the layout alone: every item's fixed width plus the strings.
TEST_F(TestsFile, DefaultFileHasTheSizeOfItsLayout) {
    BuildDefaultTests();
    ASSERT_SAVED(SaveTests());
    size_t expected = 4;
    // size() counts bytes of the text in memory, which equals the bytes in the file as long as the
    // default names are plain ASCII. The two extra 2s are the length and the flag.
    for (const Subject& subject : gSubjects) expected += 2 + subject.Name.size() + 2;
    expected += 4;
    for (const SubjectQuestions& bank : gSubjectQuestions) {
        expected += 18;
        for (size_t slot = 0; slot < bank.Questions.SlotCount(); ++slot) {
            const Question& q = bank.Questions.Slot(slot);
            expected += 10 + q.Question.size() + q.Answer.size() + q.Wrong1.size() + q.Wrong2.size() +
                        q.Wrong3.size();
        }
    }
    // 56 bytes of level record per subject, four tables of 124 cells (31 rows by 4 operations) of
    // 4 bytes, and 26 switches of 2 bytes.
    expected += 6 * 56 + 4 * 124 * 4 + 26 * 2;
    for (const std::string& ops : gsOperations) expected += 2 + ops.size();
    EXPECT_EQ(fs::file_size(gsTestsFile), expected);
}

struct RoundTrip {
    const char* name;
    std::function<void()> fill;
};

void PrintTo(const RoundTrip& row, std::ostream* out) {
    *out << row.name;
}

class TestsFileRoundTrip : public DataFolderTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(TestsFileRoundTrip, WriteReadWriteGivesTheSameStoreAndBytes) {
    GetParam().fill();
    const TestsContent before = Snapshot();
    ASSERT_SAVED(SaveTests());
    const std::string first = ReadBytes(gsTestsFile);

    // Without the reset, a load that skipped a field would go unnoticed, because the old value
    // would still be there.
    ResetStore();
    SetDataPaths(folder_.string());
    ASSERT_EQ(LoadTests().outcome, LoadOutcome::Loaded);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(gnSubjectCount, static_cast<int32_t>(before.subjects.size()) - 1);

    ASSERT_SAVED(SaveTests());
    EXPECT_EQ(ReadBytes(gsTestsFile), first);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Lernova_Ids.txt", "Skolaro_Tests.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Stores, TestsFileRoundTrip,
                         ::testing::Values(RoundTrip{"Defaults", [] { BuildDefaultTests(); }},
                                           RoundTrip{"Rich", FillRichStore},
                                           RoundTrip{"DefaultsWithAddedSubjectAndGrownBanks",
                                                     [] {
                                                         BuildDefaultTests();
                                                         AddSubject("Added");
                                                         // Thirteen questions need indices 0 to 12, one past
                                                         // the default highest of 11, so the banks have to
                                                         // grow.
                                                         for (int i = 0; i < 13; ++i) AddQuestion(6, 2);
                                                     }}),
                         [](const auto& row) { return std::string(row.param.name); });

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LERNOVA_TEST_ASAN
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(LERNOVA_TEST_ASAN)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// Memory follows the data: a file that is mostly empty question slots (each 10 bytes on
// disk) loads into no more than about three times its size.
TEST_F(TestsFile, MostlyEmptySlotsTakeMemoryInProportion) {
    if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator is not counted by mallinfo2";
    BuildDefaultTests();
    // Spelling starts at index 11, so this ends at 20011. The file then holds 6 subjects * 13
    // levels * 20012 indices, about 1.56 million slots or 15.6 MB at 10 bytes each, nearly all of
    // them empty.
    for (int i = 0; i < 20000; ++i) AddQuestion(1, 0);
    ASSERT_SAVED(SaveTests());
    const auto fileBytes = static_cast<double>(fs::file_size(gsTestsFile));
    ResetStore();
    SetDataPaths(folder_.string());
    malloc_trim(0);
    const auto allocated = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd);  // small blocks and mapped ones
    };
    // Taken after the reset, so the memory of the first store is not in the baseline.
    const double before = allocated();
    ASSERT_EQ(LoadTests().outcome, LoadOutcome::Loaded);
    const double grown = allocated() - before;
    EXPECT_LT(grown, 3 * fileBytes) << "file " << fileBytes / 1e6 << " MB, loaded " << grown / 1e6 << " MB";
    EXPECT_EQ(gSubjectLevels[1].LastQuestion[0], gnMaxQuestion);
    EXPECT_EQ(gSubjectQuestions[1].Questions(0, gnMaxQuestion), Question{});
}

TEST_F(TestsFile, GrownBanksAnnounceTheNewSizeEverywhere) {
    FillRichStore();
    ASSERT_EQ(gnMaxQuestion, 2);
    ASSERT_SAVED(SaveTests());
    const std::string file = ReadBytes(gsTestsFile);
    size_t at = 4;
    // The 4 is the length and the flag, two bytes each. The name is measured after conversion
    // because an accented letter is one byte in the file's encoding but can take more in memory.
    for (const Subject& subject : gSubjects) at += 4 + ToCp1252(subject.Name).size();
    EXPECT_EQ(file.substr(at, 4), Le32(2));
    at += 4;
    for (const SubjectQuestions& bank : gSubjectQuestions) {
        // The 3 is the highest index plus one. It must appear in all three banks, though questions
        // were added to subject 1 alone.
        EXPECT_EQ(file.substr(at, 18), Le16(2) + Le32(13) + Le32(0) + Le32(3) + Le32(0));
        at += 18;
        for (size_t slot = 0; slot < bank.Questions.SlotCount(); ++slot) {
            const Question& q = bank.Questions.Slot(slot);
            for (const std::string* text : {&q.Question, &q.Answer, &q.Wrong1, &q.Wrong2, &q.Wrong3})
                at += 2 + ToCp1252(*text).size();
        }
    }
}

// --- damaged files ------------------------------------------------------------------------

// One subject "N...N" with M = 0 whose slot (K, 0) has a long question and whose slot
// (12, 0) a long third wrong answer; long texts leave room to cut inside every part.
constexpr size_t kLong = 3000;

// Byte offsets in the file that DamageBase makes, worked out one from another. With a name of 3000
// characters, maxQuestion is 4 + 2 + 3000 + 2 = 3008 and bank is 3012. The slots take 13 * 10
// bytes of lengths plus the two long texts; the operation strings are empty and take 2 bytes each.
// They hold for that file alone.
struct Layout {
    static constexpr size_t name = 4;
    static constexpr size_t maxQuestion = name + 2 + kLong + 2;
    static constexpr size_t bank = maxQuestion + 4;
    static constexpr size_t slots = bank + 18;
    static constexpr size_t levels = slots + 13 * 10 + 2 * kLong;
    static constexpr size_t ranges = levels + 56;
    static constexpr size_t operations = ranges + 4 * 496;
    static constexpr size_t switches = operations + 13 * 2;
    static constexpr size_t end = switches + 52;
    // Within a table the level runs fastest: op 1, level 4 of table 2 is cell 31 + 4 = 35, at
    // ranges + 2 * 496 + 140.
    static size_t Range(int table, int level, int op) { return ranges + table * 496 + (op * 31 + level) * 4; }
};

std::string DamageBase() {
    TestsContent c;
    c.subjects = {{std::string(kLong, 'N'), false}};
    c.maxQuestion = 0;
    c.banks = {SubjectQuestions{QuestionTable(1)}};
    c.banks[0].Questions(0, 0).Question = std::string(kLong, 'q');
    c.banks[0].Questions(12, 0).Wrong3 = std::string(kLong, 'w');
    c.levels = {SubjectLevels{}};
    c.levels[0].LastQuestion.fill(-1);
    c.levels[0].Duration = 30;
    // Division, operation 3, must lie in 1 to 30, so its cells cannot stay at 0; the undamaged
    // file would be refused without this.
    for (auto* table : {&c.low1, &c.high1, &c.low2, &c.high2})
        for (int level = 0; level < kLevelCount; ++level) (*table)[level][3] = 1;
    return EncodeTestsFile(ViewOf(c));
}

using Damage = std::function<void(std::string&)>;
Damage Cut(size_t length) {
    return [=](std::string& f) { f.resize(length); };
}
// Takes 64 bits so that negative and large values can be passed alike; the cast wraps -1 to FF FF
// FF FF. Replacing 4 bytes by 4 keeps the later offsets valid.
Damage Put32(size_t at, int64_t value) {
    return [=](std::string& f) { f.replace(at, 4, Le32(static_cast<uint32_t>(value))); };
}
Damage Put16(size_t at, uint16_t value) {
    return [=](std::string& f) { f.replace(at, 2, Le16(value)); };
}
// The two bytes replaced are the zero length of an empty string. The new string makes the file
// longer: "+*" adds 2 bytes and shifts what follows, so the offset fits only a file whose earlier
// strings are still empty.
Damage Operations(int level, const std::string& ops) {
    return [=](std::string& f) { f.replace(Layout::operations + 2 * level, 2, Counted(ops)); };
}

struct DamageCase {
    const char* name;
    Damage damage;
    const char* reason;  // part of the message the refusal must give
};

void PrintTo(const DamageCase& row, std::ostream* out) {
    *out << row.name;
}

class DamagedTestsFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedTestsFile, IsRefusedWithItsReason) {
    std::string file = DamageBase();
    // Ties the offsets to the encoder: if the format changes size, this fails before a damage hits
    // the wrong field.
    ASSERT_EQ(file.size(), Layout::end);
    // The base must be accepted first, or a refusal below could have another cause than the
    // damage.
    ASSERT_TRUE(ReadTestsFile(file).content.has_value()) << ReadTestsFile(file).reason;
    GetParam().damage(file);
    const ReadOutcome<TestsContent> read = ReadTestsFile(file);
    EXPECT_FALSE(read.content.has_value());
    EXPECT_NE(read.reason.find(GetParam().reason), std::string::npos) << read.reason;
}

// The large counts test two separate limits: 40000 subjects are more than the program can hold,
// while 1000 pass that check but need more bytes than the file has. The cuts fall inside a part:
// 2500 lies within the 3000-character name. LowAboveHigh writes 5, which is within 0 to 30, so it
// is the order of the two ends that is wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTestsFile,
    ::testing::Values(
        DamageCase{"Empty", Cut(0), "ends before the number of subjects"},
        DamageCase{"CutInSubjectNames", Cut(2500), "ends before all of its subjects"},
        DamageCase{"CutInQuestionCount", Cut(Layout::maxQuestion + 2),
                   "ends before the number of questions per level"},
        DamageCase{"CutInQuestions", Cut(Layout::slots + 2500), "ends before all of its questions"},
        DamageCase{"CutInLevels", Cut(Layout::levels + 10), "ends before the question counts and test times"},
        DamageCase{"CutInRanges", Cut(Layout::ranges + 100), "ends before the arithmetic settings"},
        DamageCase{"CutInSwitches", Cut(Layout::end - 1), "ends before the arithmetic settings"},
        DamageCase{"ByteAfterTheEnd", [](std::string& f) { f.push_back('\0'); },
                   "more data after its last item"},
        DamageCase{"NegativeSubjectCount", Put32(0, -1), "negative number of subjects"},
        DamageCase{"TooManySubjects", Put32(0, 40000), "more than the program can hold"},
        DamageCase{"SubjectsBeyondTheFileSize", Put32(0, 1000), "too short to hold the subjects"},
        DamageCase{"HugeSubjectCount", Put32(0, INT32_MAX), "more than the program can hold"},
        DamageCase{"NegativeQuestionCount", Put32(Layout::maxQuestion, -2), "negative number of questions"},
        DamageCase{"QuestionsBeyondTheFileSize", Put32(Layout::maxQuestion, 100000),
                   "too short to hold the questions"},
        DamageCase{"HugeQuestionCount", Put32(Layout::maxQuestion, INT32_MAX),
                   "more questions per level than"},
        DamageCase{"BankOfOneDimension", Put16(Layout::bank, 1), "expected shape"},
        DamageCase{"BankOfTwelveLevels", Put32(Layout::bank + 2, 12), "expected shape"},
        DamageCase{"BankLevelsFromOne", Put32(Layout::bank + 6, 1), "expected shape"},
        DamageCase{"BankWithTooManyIndices", Put32(Layout::bank + 10, 2), "expected shape"},
        DamageCase{"BankIndicesFromMinusOne", Put32(Layout::bank + 14, -1), "expected shape"},
        DamageCase{"LastQuestionAboveTheTable", Put32(Layout::levels + 4 * 5, 1), "at level 5 does not fit"},
        DamageCase{"LastQuestionBelowMinusOne", Put32(Layout::levels, -2), "at level K does not fit"},
        DamageCase{"RangeAboveThirty", Put32(Layout::Range(0, 3, 0), 31),
                   "\"+\" settings of arithmetic level 3"},
        DamageCase{"NegativeRange", Put32(Layout::Range(3, 12, 2), -1), "outside 0 to 30"},
        DamageCase{"DivisionByZeroRange", Put32(Layout::Range(0, 0, 3), 0), "outside 1 to 30"},
        DamageCase{"LowAboveHigh", Put32(Layout::Range(2, 4, 1), 5), "low end above the high end"},
        DamageCase{"UnknownOperation", Operations(3, "+*"), "operations of level 3"},
        DamageCase{"OperationTwice", Operations(7, "x/x"), "operations of level 7"},
        DamageCase{"OperationNotAscii", Operations(1, "\xD7"), "operations of level 1"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DamagedTestsFile, EveryShorterFileIsRefused) {
    const std::string file = DamageBase();
    for (size_t length = 0; length < file.size(); ++length) {
        const ReadOutcome<TestsContent> read = ReadTestsFile(std::string_view(file).substr(0, length));
        ASSERT_FALSE(read.content.has_value()) << "a file cut to " << length << " bytes was accepted";
        ASSERT_EQ(read.reason.rfind("The file", 0), 0u) << read.reason;
    }
}

// What the program never checks travels as it is.
TEST(DamagedTestsFile, UncheckedValuesAreKept) {
    std::string file = DamageBase();
    Put32(Layout::Range(0, 13, 0), 999)(file);
    Put32(Layout::Range(3, 30, 3), -7)(file);
    Put16(Layout::switches, 1)(file);  // True in any other bit pattern
    const ReadOutcome<TestsContent> read = ReadTestsFile(file);
    ASSERT_TRUE(read.content.has_value()) << read.reason;
    EXPECT_EQ(read.content->low1[13][0], 999);
    EXPECT_EQ(read.content->high2[30][3], -7);
    EXPECT_TRUE(read.content->switches[0][0]);
}

// A stored test time outside 5 to 999 seconds is read as the editor would store it: 30.
TEST(DamagedTestsFile, TestTimeOutsideTheEditorsRangeIsReadAs30) {
    for (const auto& [stored, read] : std::vector<std::pair<int64_t, int32_t>>{{0, 30},
                                                                               {-5, 30},
                                                                               {4, 30},
                                                                               {1000, 30},
                                                                               {INT32_MAX, 30},
                                                                               {INT32_MIN, 30},
                                                                               {5, 5},
                                                                               {999, 999},
                                                                               {120, 120}}) {
        std::string file = DamageBase();
        // The time follows the 13 four-byte question indices of the record, hence 52.
        Put32(Layout::levels + 52, stored)(file);
        const ReadOutcome<TestsContent> outcome = ReadTestsFile(file);
        ASSERT_TRUE(outcome.content.has_value()) << outcome.reason;
        EXPECT_EQ(outcome.content->levels[0].Duration, read) << "stored " << stored;
    }
}

TEST(DamagedTestsFile, DimensionsInTheOtherOrderDescribeTheSameTable) {
    const std::string file = DamageBase();
    std::string swapped = file;
    // Exchanges the two 8-byte pairs of count and first index: 13 from 0 and 1 from 0 become 1
    // from 0 and 13 from 0. The slots stay where they are.
    swapped.replace(Layout::bank + 2, 16,
                    file.substr(Layout::bank + 10, 8) + file.substr(Layout::bank + 2, 8));
    const ReadOutcome<TestsContent> a = ReadTestsFile(file);
    const ReadOutcome<TestsContent> b = ReadTestsFile(swapped);
    ASSERT_TRUE(b.content.has_value()) << b.reason;
    EXPECT_TRUE(*a.content == *b.content);
}

TEST_F(TestsFile, RefusedFileIsKeptAsideAndTheDefaultsUsed) {
    BuildDefaultTests();
    const TestsContent defaults = Snapshot();
    ResetStore();
    SetDataPaths(folder_.string());

    std::string damaged = DamageBase();
    // Cut inside the level records, so the subjects and questions before them are intact; the
    // comparison with the defaults below would show if these had reached the store.
    damaged.resize(Layout::levels + 10);
    WriteBytes(gsTestsFile, damaged);
    const LoadResult first = LoadTests();
    EXPECT_EQ(first.outcome, LoadOutcome::Refused);
    EXPECT_EQ(first.reason, "The file ends before the question counts and test times could be read.");
    EXPECT_EQ(first.keptAs, gsTestsFile + ".damaged-1");
    EXPECT_EQ(ReadBytes(first.keptAs), damaged);
    EXPECT_TRUE(Snapshot() == defaults);  // nothing of the bad file reached the store

    // A second bad file never replaces the first kept copy.
    WriteBytes(gsTestsFile, "junk");
    const LoadResult second = LoadTests();
    EXPECT_EQ(second.outcome, LoadOutcome::Refused);
    EXPECT_EQ(second.keptAs, gsTestsFile + ".damaged-2");
    EXPECT_EQ(ReadBytes(second.keptAs), "junk");
    EXPECT_EQ(ReadBytes(first.keptAs), damaged);
    // The bad files were moved, not copied: nothing is left under the original name, and the
    // defaults have not been written there either.
    EXPECT_EQ(Listing(),
              (std::vector<std::string>{"Skolaro_Tests.dat.damaged-1", "Skolaro_Tests.dat.damaged-2"}));
}

// Something that is not a file stands where the tests file should be: it is left there, the
// defaults are used, and the editor's saves do not replace it.
TEST_F(TestsFile, FolderInPlaceOfTheFileIsLeftWhereItIs) {
    fs::create_directory(gsTestsFile);
    WriteBytes(fs::path(gsTestsFile) / "inside", "kept");
    const LoadResult result = LoadTests();
    // Unreadable is kept apart from Refused: no content was judged, and nothing is set aside.
    EXPECT_EQ(result.outcome, LoadOutcome::Unreadable);
    EXPECT_EQ(result.reason, "It is a folder, not a file.");
    EXPECT_EQ(result.keptAs, "");
    EXPECT_EQ(gnSubjectCount, 5);
    EXPECT_FALSE(SaveTests().ok);
    EXPECT_EQ(ReadBytes(fs::path(gsTestsFile) / "inside"), "kept");
    EXPECT_EQ(Listing(), std::vector<std::string>{"Skolaro_Tests.dat"});
}

TEST_F(TestsFile, FailedWriteLeavesTheOldFileAndTheStoreAsTheyWere) {
    BuildDefaultTests();
    ASSERT_SAVED(SaveTests());
    const std::string old = ReadBytes(gsTestsFile);

    AddSubject("Big");
    for (int i = 0; i < 40; ++i) AddQuestion(6, 0);  // grows every bank: a file well past the limit
    const TestsContent edited = Snapshot();
    SaveResult result;
    {
        // The limit holds until the end of this block. It equals the old size, so the larger new
        // file cannot be written in full, while the save further down works again.
        const FileSizeLimit limit(old.size());
        result = SaveTests();
    }
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(gsTestsFile), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("File too large"), std::string::npos) << result.error;
    EXPECT_EQ(ReadBytes(gsTestsFile), old);
    EXPECT_TRUE(Snapshot() == edited);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Lernova_Ids.txt", "Skolaro_Tests.dat"}));  // no temporary left

    // Once there is room again the same store is saved.
    ASSERT_SAVED(SaveTests());
    EXPECT_GT(ReadBytes(gsTestsFile).size(), old.size());
}

// A store the reader would refuse is never written, so a save cannot make the next start fail.
TEST_F(TestsFile, InconsistentStoreIsNotWritten) {
    BuildDefaultTests();
    ASSERT_SAVED(SaveTests());
    const std::string old = ReadBytes(gsTestsFile);
    // One past the highest index of the tables, which the reader would refuse in a file.
    gSubjectLevels[2].LastQuestion[4] = gnMaxQuestion + 1;
    const SaveResult result = SaveTests();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("\"Geography\" at level 4"), std::string::npos) << result.error;
    EXPECT_EQ(ReadBytes(gsTestsFile), old);
}

TEST_F(TestsFile, WriteToAMissingFolderFailsWithTheReason) {
    BuildDefaultTests();
    SetDataPaths((folder_ / "gone").string());
    const SaveResult result = SaveTests();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("No such file or directory"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace lernova
