// The tests file "Skolaro_Tests.dat": subjects, question banks, question counts and test
// times, arithmetic settings.
#include <limits>
#include <string>

#include "store/data_files.h"
#include "store/safe_write.h"
#include "store/sharing.h"
#include "store/store.h"
#include "store/test_time.h"

namespace lernova {

namespace {

// One table as WriteRanges lays it out: a 4-byte integer for each pair of row and operation.
constexpr uint64_t kRangeTableBytes = uint64_t{kRangeRows} * kOperationCount * 4;
// The least that follows the level records: the four range tables, 13 empty operation
// strings and 26 booleans.
constexpr uint64_t kSettingsBytes = 4 * kRangeTableBytes + kLevelCount * 2 + kLevelCount * 2 * 2;
// The dimension count takes 2 bytes, and each of the two dimensions a 4-byte size and a 4-byte
// lower bound: 2 + 2 * 8 = 18.
constexpr uint64_t kBankHeaderBytes = 18;
// A last question for each of the 13 levels and then the test time, 4 bytes each: 14 * 4 = 56.
constexpr uint64_t kLevelsBytes = (kLevelCount + 1) * 4;
// An empty text is just its 2-byte count, and a question has five texts.
constexpr uint64_t kEmptyQuestionBytes = 5 * 2;
// The position of a symbol is its operation's column in the range tables; CheckRange indexes this
// string with the same `op`.
constexpr const char* kOperationSymbols = "+-x/";

// A name for a message; a damaged file may hold a very long one.
std::string Quoted(const std::string& name) {
    std::string quoted(1, '"');
    quoted += FirstChars(name, 40);
    quoted += '"';
    return quoted;
}

// An index past the last subject is shown as a number, so that building a message cannot read
// outside the list.
std::string SubjectName(const TestsView& tests, size_t subject) {
    return subject < tests.subjects.size() ? Quoted(tests.subjects[subject].Name) : std::to_string(subject);
}

// Accepts the known symbols in any order, each at most once: "x+" and the empty string pass, "++"
// and "+a" do not.
bool ValidOperations(const std::string& operations) {
    std::string seen;
    for (const char c : operations) {
        if (std::string_view(kOperationSymbols).find(c) == std::string_view::npos) return false;
        if (seen.find(c) != std::string::npos) return false;
        seen.push_back(c);
    }
    return true;
}

// The levels are written as the first dimension, one of the two orders ReadBank accepts. Slots go
// out in table order and the five texts in the order ReadBank takes them; nothing in the file
// labels them, so a change here needs the same change there.
void WriteBank(ByteWriter& out, const QuestionTable& table) {
    out.U16(2);
    out.U32(kLevelCount);  // level dimension first
    out.I32(0);
    out.U32(static_cast<uint32_t>(table.IndexCount()));
    out.I32(0);
    for (size_t slot = 0; slot < table.SlotCount(); ++slot) {
        const Question& q = table.Slot(slot);
        out.Text(q.Question);
        out.Text(q.Answer);
        out.Text(q.Wrong1);
        out.Text(q.Wrong2);
        out.Text(q.Wrong3);
    }
}

// The operation is the outer loop although the tables are indexed by level first: the file holds
// all rows of one operation, then all rows of the next. ReadRanges has to loop the same way.
// Exchanging the loops on one side would keep the length right and put the numbers in the wrong
// cells.
void WriteRanges(ByteWriter& out, const RangeTable& table) {
    for (int op = 0; op < kOperationCount; ++op)
        for (int level = 0; level < kRangeRows; ++level)
            out.I32(table[static_cast<size_t>(level)][static_cast<size_t>(op)]);
}

void ReadRanges(ByteReader& in, RangeTable& table) {
    for (int op = 0; op < kOperationCount; ++op)
        for (int level = 0; level < kRangeRows; ++level)
            table[static_cast<size_t>(level)][static_cast<size_t>(op)] = in.I32();
}

// Reads one subject's table and throws FormatError unless its header agrees with `maxQuestion`,
// which comes earlier in the file. The shape is settled before the table is made, so the loop can
// rely on the slot count.
QuestionTable ReadBank(ByteReader& in, const std::string& subjectName, int32_t maxQuestion) {
    const uint16_t dimensions = in.U16();
    const uint32_t count1 = in.U32();
    const int32_t lower1 = in.I32();
    const uint32_t count2 = in.U32();
    const int32_t lower2 = in.I32();
    // Added in 64 bits so that the sum cannot overflow; -1, meaning no questions, gives 0.
    const auto indices = static_cast<uint32_t>(int64_t{maxQuestion} + 1);
    // Either order of the two dimensions describes the same table; the elements come
    // level fastest in both.
    const bool levelsFirst = count1 == kLevelCount && count2 == indices;
    // With 13 questions per level both orders match, which does no harm because the two flags
    // serve this test alone.
    const bool indicesFirst = count1 == indices && count2 == kLevelCount;
    if (dimensions != 2 || lower1 != 0 || lower2 != 0 || !(levelsFirst || indicesFirst))
        throw FormatError("The question table of subject " + Quoted(subjectName) +
                          " does not have the expected shape (13 levels of " + std::to_string(indices) +
                          " questions).");

    QuestionTable table(maxQuestion + 1);
    Question q;
    for (size_t slot = 0; slot < table.SlotCount(); ++slot) {
        q.Question = in.Text();
        q.Answer = in.Text();
        q.Wrong1 = in.Text();
        q.Wrong2 = in.Text();
        q.Wrong3 = in.Text();
        table.SetSlot(slot, std::move(q));  // an empty slot stays unallocated
        // The move leaves the strings with unspecified contents, so the next slot starts from a
        // new Question.
        q = Question{};
    }
    return table;
}

}  // namespace

// Replaces the tests in memory with `content`, which is left emptied by the moves. Nothing is
// checked here: the content must already satisfy CheckTests, as whatever ReadTestsFile returns
// does. The subject count is taken before the subjects are moved away, and it is the last index,
// not the number: three subjects give 2.
void InstallTests(TestsContent&& content) {
    gnSubjectCount = static_cast<int32_t>(content.subjects.size()) - 1;
    gnMaxQuestion = content.maxQuestion;
    gSubjects = std::move(content.subjects);
    gSubjectQuestions = std::move(content.banks);
    gSubjectLevels = std::move(content.levels);
    gnLow1 = content.low1;
    gnHigh1 = content.high1;
    gnLow2 = content.low2;
    gnHigh2 = content.high2;
    gsOperations = std::move(content.operations);
    gbSwitch = content.switches;
}

// Returns the first problem of one low and high pair, or an empty string. The lower limit depends
// on the operation and the upper one does not; equal ends are allowed and leave a single number.
std::string CheckRange(const RangeTable& low, const RangeTable& high, int level, int op) {
    const int32_t least = RangeLeast(op);
    const int32_t lo = low.at(static_cast<size_t>(level)).at(static_cast<size_t>(op));
    const int32_t hi = high.at(static_cast<size_t>(level)).at(static_cast<size_t>(op));
    const std::string where = std::string("The \"") + kOperationSymbols[op] +
                              "\" settings of arithmetic level " + LevelCaption(level);
    if (lo < least || lo > kRangeMost || hi < least || hi > kRangeMost)
        return where + " hold a number outside " + std::to_string(least) + " to " +
               std::to_string(kRangeMost) + ".";
    if (lo > hi) return where + " have a low end above the high end.";
    return {};
}

// The values are matched to the members by position, here and in StoredTests. The four range
// tables share one type, so two of them exchanged would still compile.
TestsView ViewOf(const TestsContent& c) {
    return TestsView{c.subjects, c.maxQuestion, c.banks, c.levels,     c.low1,
                     c.high1,    c.low2,        c.high2, c.operations, c.switches};
}

TestsView StoredTests() {
    return TestsView{gSubjects, gnMaxQuestion, gSubjectQuestions, gSubjectLevels, gnLow1,
                     gnHigh1,   gnLow2,        gnHigh2,           gsOperations,   gbSwitch};
}

// Returns the first inconsistency found, or an empty string. ReadTestsFile runs it on what it has
// read and WriteTestsNow on what it is about to save, so both directions keep the same rules. Test
// times are not looked at: reading replaces an unsuitable one instead of refusing the file.
std::string CheckTests(const TestsView& tests) {
    const size_t count = tests.subjects.size();
    // Has to come first, because the loops below use a subject's index for `banks` and `levels`
    // too.
    if (count == 0 || count > kMaxSubjectCount || tests.banks.size() != count || tests.levels.size() != count)
        return "The subjects, their questions and their question counts do not match.";
    if (tests.maxQuestion < -1) return "The number of questions per level is negative.";
    for (size_t s = 0; s < count; ++s) {
        if (tests.banks[s].Questions.IndexCount() != int64_t{tests.maxQuestion} + 1)
            return "The question table of subject " + SubjectName(tests, s) +
                   " does not have the expected shape (13 levels of " +
                   std::to_string(int64_t{tests.maxQuestion} + 1) + " questions).";
        for (int level = 0; level < kLevelCount; ++level) {
            // This is the index of the last question, not a count: -1 is a level without
            // questions, and `maxQuestion` one that fills the table.
            const int32_t last = tests.levels[s].LastQuestion[static_cast<size_t>(level)];
            if (last < -1 || last > tests.maxQuestion)
                return "The number of questions of subject " + SubjectName(tests, s) + " at level " +
                       LevelCaption(level) + " does not fit its question table.";
        }
    }
    for (int level = 0; level < kLevelCount; ++level) {
        for (int op = 0; op < kOperationCount; ++op) {
            std::string problem = CheckRange(tests.low1, tests.high1, level, op);
            // The second pair is looked at only if the first is in order, so the earlier message
            // is not overwritten.
            if (problem.empty()) problem = CheckRange(tests.low2, tests.high2, level, op);
            if (!problem.empty()) return problem;
        }
        if (!ValidOperations(tests.operations[static_cast<size_t>(level)]))
            return "The arithmetic operations of level " + LevelCaption(level) + " are not valid.";
    }
    return {};
}

// Writes without checking; WriteTestsNow runs CheckTests before it gets here. The order is the
// file format and ReadTestsFile follows it step by step. In particular the questions per level
// must precede the banks, as the reader needs that number to judge their shape.
void WriteTestsFile(ByteWriter& out, const TestsView& tests) {
    // The file holds the last index, so three subjects are written as 2.
    out.I32(static_cast<int32_t>(tests.subjects.size()) - 1);
    for (const Subject& subject : tests.subjects) {
        out.Text(subject.Name);
        out.Bool(subject.UseAdjacentLevels);
    }
    out.I32(tests.maxQuestion);
    for (const SubjectQuestions& bank : tests.banks) WriteBank(out, bank.Questions);
    for (const SubjectLevels& levels : tests.levels) {
        for (const int32_t last : levels.LastQuestion) out.I32(last);
        out.I32(levels.Duration);
    }
    WriteRanges(out, tests.low1);
    WriteRanges(out, tests.high1);
    WriteRanges(out, tests.low2);
    WriteRanges(out, tests.high2);
    for (const std::string& operations : tests.operations) out.Text(operations);
    // All levels' first switches come before all levels' second ones, 2 * 13 = 26 booleans in
    // total.
    for (size_t entry = 0; entry < 2; ++entry)
        for (const auto& level : tests.switches) out.Bool(level[entry]);
}

// Builds the content in a local object and returns it only once the whole file has been consumed
// and CheckTests is content; anything else throws FormatError, so a caller never receives half a
// file. The announced counts are compared with the bytes left before memory is made for them, so a
// damaged count ends in a message and not in a huge allocation.
TestsContent ReadTestsFile(ByteReader& in) {
    TestsContent c;
    in.Reading("the number of subjects");
    const int32_t subjectCount = in.I32();
    if (subjectCount < 0) throw FormatError("The file announces a negative number of subjects.");
    // The number is a last index, so one equal to the maximum already means a subject too many.
    if (subjectCount >= kMaxSubjectCount)
        throw FormatError("The file announces " + std::to_string(int64_t{subjectCount} + 1) +
                          " subjects, more than the program can hold.");
    // The test below asks at least 4 + 18 + 56 = 78 bytes for a subject, where the 4 are an empty
    // name and a boolean of 2 bytes each. The single 4 added after that is the number of questions
    // per level.
    const auto subjects = static_cast<uint64_t>(subjectCount) + 1;
    // Every subject takes at least a name, a bank header and its levels; refuse before
    // making room for more than the file can hold.
    if (subjects * (4 + kBankHeaderBytes + kLevelsBytes) + 4 + kSettingsBytes > in.Remaining())
        throw FormatError("The file is too short to hold the subjects it announces (" +
                          std::to_string(subjects) + ").");

    in.Reading("all of its subjects");
    c.subjects.resize(subjects);
    for (Subject& subject : c.subjects) {
        subject.Name = in.Text();
        subject.UseAdjacentLevels = in.Bool();
    }

    in.Reading("the number of questions per level");
    c.maxQuestion = in.I32();
    if (c.maxQuestion < -1) throw FormatError("The file announces a negative number of questions per level.");
    // ReadBank adds 1 to this number in 32 bits, which would overflow for the largest value.
    if (c.maxQuestion == std::numeric_limits<int32_t>::max())
        throw FormatError("The file announces more questions per level than the program can hold.");
    // Counted in 64 bits, as 13 times a large count does not fit in 32. With a `maxQuestion` of 99
    // there are 1300 slots, so a subject needs at least 18 + 13000 + 56 = 13074 bytes.
    const uint64_t slots = uint64_t{kLevelCount} * (static_cast<uint64_t>(c.maxQuestion) + 1);
    const uint64_t leastPerSubject = kBankHeaderBytes + slots * kEmptyQuestionBytes + kLevelsBytes;
    const uint64_t rest = in.Remaining();
    // The first half keeps the unsigned subtraction from wrapping around. Dividing the room by the
    // subjects, instead of multiplying the need, rules out an overflow, and rounding down changes
    // nothing because the need is a whole number.
    if (rest < kSettingsBytes || leastPerSubject > (rest - kSettingsBytes) / subjects)
        throw FormatError("The file is too short to hold the questions per level it announces (" +
                          std::to_string(int64_t{c.maxQuestion} + 1) + ").");

    in.Reading("all of its questions");
    c.banks.reserve(subjects);
    for (const Subject& subject : c.subjects)
        c.banks.push_back(SubjectQuestions{ReadBank(in, subject.Name, c.maxQuestion)});

    in.Reading("the question counts and test times");
    c.levels.resize(subjects);
    for (SubjectLevels& levels : c.levels) {
        // Taken as they come; CheckTests compares them with `maxQuestion` at the end.
        for (int32_t& last : levels.LastQuestion) last = in.I32();
        // The editor never stores another time; a file that holds one would end a test at
        // once or never.
        levels.Duration = CheckedTestTime(in.I32());
    }

    in.Reading("the arithmetic settings");
    ReadRanges(in, c.low1);
    ReadRanges(in, c.high1);
    ReadRanges(in, c.low2);
    ReadRanges(in, c.high2);
    for (std::string& operations : c.operations) operations = in.Text();
    for (size_t entry = 0; entry < 2; ++entry)
        for (auto& level : c.switches) level[entry] = in.Bool();

    if (!in.AtEnd()) throw FormatError("The file holds more data after its last item.");
    if (std::string problem = CheckTests(ViewOf(c)); !problem.empty()) throw FormatError(problem);
    return c;
}

// Reads just the front of the file and stops after the last name, so damage further on goes
// unnoticed. A subject takes at least 4 bytes here, the count of its name and its boolean, which
// bounds the list before it is made.
std::vector<std::string> ReadTestsSubjectNames(ByteReader& in) {
    in.Reading("the number of subjects");
    const int32_t subjectCount = in.I32();
    if (subjectCount < 0 || subjectCount >= kMaxSubjectCount)
        throw FormatError("The file announces an impossible number of subjects.");
    const auto subjects = static_cast<uint64_t>(subjectCount) + 1;
    if (subjects * 4 > in.Remaining())
        throw FormatError("The file is too short to hold the subjects it announces (" +
                          std::to_string(subjects) + ").");
    in.Reading("all of its subjects");
    std::vector<std::string> names(subjects);
    for (std::string& name : names) {
        name = in.Text();
        // The value is not wanted, but it has to be consumed to reach the next name.
        in.Bool();
    }
    return names;
}

// Turns a FormatError into an outcome without content but with its message. Other exceptions, such
// as running out of memory, pass through to the caller.
ReadOutcome<TestsContent> ReadTestsFile(std::string_view bytes) {
    ByteReader in(bytes);
    try {
        return {ReadTestsFile(in), {}};
    } catch (const FormatError& e) {
        return {std::nullopt, e.what()};
    }
}

// Encodes without running CheckTests, so unlike WriteTestsNow it does not refuse inconsistent
// tests.
std::string EncodeTestsFile(const TestsView& tests) {
    ByteWriter out;
    WriteTestsFile(out, tests);
    return std::move(out.Bytes());
}

// Leaves the store with either the file's tests or the default ones, and reports which through the
// outcome. The file is read into `content` first and installed only when the outcome is Loaded, so
// a failed read does not touch the tests in memory.
LoadResult LoadTests() {
    LoadResult result;
    try {
        TestsContent content;
        result = ReadOrSetAside(gsTestsFile, [&](ByteReader& in) { content = ReadTestsFile(in); });
        if (result.outcome == LoadOutcome::Loaded) {
            InstallTests(std::move(content));
            NoteTestsOnDisk();
        } else {
            BuildDefaultTests();
        }
        // Works on gSubjects, so it has to follow both branches that fill it.
        TakeSubjectIds(gSubjects, ReadIdsFile(false, nullptr).subjects);
    } catch (const std::exception& e) {
        // Nothing above should throw; if it did, the store must still be usable.
        result.outcome = LoadOutcome::Refused;
        result.reason = std::string("The tests could not be loaded (") + e.what() + ").";
        // Building the defaults may be the very step that failed above, so a second failure is
        // swallowed; the result already says Refused.
        try {
            BuildDefaultTests();
        } catch (...) {
        }
    }
    return result;
}

SaveResult WriteTestsNow() {
    try {
        const TestsView tests = StoredTests();
        // Inconsistent tests are turned away before WriteFileSafely is called, so the file on disk
        // stays as it was.
        if (std::string problem = CheckTests(tests); !problem.empty())
            return SaveResult{false, "The tests were not saved because they are inconsistent: " + problem};
        return WriteFileSafely(gsTestsFile, [&](ByteWriter& out) { WriteTestsFile(out, tests); });
    } catch (const std::exception& e) {
        return SaveResult{false, std::string("The tests could not be saved (") + e.what() + ")."};
    }
}

}  // namespace lernova
