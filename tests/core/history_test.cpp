// The test history: lines that read back field for field, times with their offset, damaged
// lines skipped and counted without spoiling their neighbours, appending after a crash, and
// copying a date range.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/store.h"
#include "teacher/core/csv.h"
#include "teacher/core/history.h"
#include "teacher/core/scores.h"
#include "testing/core/arithmetic.h"
#include "testing/core/judging.h"
#include "testing/core/multichoice.h"
#include "testing/core/test_record.h"
#include "testing_fixture.h"

namespace lernova {
namespace {

namespace fs = std::filesystem;

// The folder carries the test's name and the process number, so tests running side by side do not
// share one. Anything left under the same name is removed first, and each caller removes the
// folder at its end.
fs::path ScratchFolder(const std::string& name) {
    const char* root = std::getenv("LERNOVA_TEST_TMP");
    fs::path folder = fs::path(root ? root : fs::temp_directory_path().string()) /
                      ("history-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The bytes come back unchanged, line ends and byte order mark included, so they can be compared
// with HistoryLine directly. A file that cannot be opened gives an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Opening for writing empties the file first, so this replaces the contents; to append, a caller
// puts Slurp in front.
void Spit(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The values are chosen to strain the format: a question with a comma and quotes, letters beyond
// ASCII and a negative score (3 right less 5 wrong is -2). The IDs, the run length and the answers
// are left unset, which makes it a record that does not state them.
HistoryRecord Sample(std::string student, int64_t time = 1'797'000'000) {
    HistoryRecord r;
    r.time = time;
    r.utcOffset = 3600;
    r.computer = "lab-3";
    r.student = std::move(student);
    r.subject = "Geography";
    r.level = 4;
    r.seconds = 45;
    r.right = 3;
    r.wrong = 5;
    r.score = -2;
    r.ending = TestEnding::Stopped;
    r.questions =
        ChoiceItem(4, "Rivers, \"big\" ones?", true) + " | " + ChoiceItem(3, "Ł\u00f3d\u017a?", false);
    return r;
}

TEST(History, LinesReadBackFieldForField) {
    HistoryRecord written = Sample("Zoë \"Z\" O'Neil, Jr.");
    // The name needs CSV quoting for its comma and its quotes. One ID begins with zeros and the
    // other uses the top bit, so both the padding and the full unsigned range are tried.
    written.studentId = 0x00ab000000000001;
    written.subjectId = 0xfedcba9876543210;
    written.secondsRun = 12;
    written.answers = "Danube | Kraków";
    const std::string bytes = HistoryFileStart() + HistoryLine(written) + HistoryLine(Sample("Ann"));
    // The byte order mark is 3 bytes long and stands once, at the start of the file.
    EXPECT_EQ(bytes.substr(0, 3), kUtf8Bom);
    // Any CSV reader sees the header and thirteen columns.
    const CsvTable table = ParseCsv(bytes);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0].fields, HistoryColumns());
    // The row has fifteen fields. IDs are written as 16 hex digits with their leading zeros, and
    // the "!" after a level marks a wrong answer. The time is local: 1,797,000,000 is 14:40 UTC,
    // shown as 15:40 with the offset of one hour.
    EXPECT_EQ(table.rows[1].fields,
              (std::vector<std::string>{"2026-12-11T15:40:00+01:00", "lab-3", "Zoë \"Z\" O'Neil, Jr.",
                                        "Geography", "4", "45", "3", "5", "-2", "stopped",
                                        "4: Rivers, \"big\" ones? | 3!: Łódź?", "00ab000000000001",
                                        "fedcba9876543210", "12", "Danube | Kraków"}));

    const HistoryFile read = ParseHistory(bytes);
    EXPECT_EQ(read.skipped, 0u);
    ASSERT_EQ(read.records.size(), 2u);
    const HistoryRecord& r = read.records[0];
    EXPECT_EQ(r.time, written.time);
    EXPECT_EQ(r.utcOffset, 3600);
    EXPECT_EQ(r.student, written.student);
    EXPECT_EQ(r.subject, "Geography");
    EXPECT_EQ(r.level, 4);
    EXPECT_EQ(r.seconds, 45);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.wrong, 5);
    EXPECT_EQ(r.score, -2);
    EXPECT_EQ(r.ending, TestEnding::Stopped);
    EXPECT_EQ(r.studentId, written.studentId);
    EXPECT_EQ(r.subjectId, written.subjectId);
    EXPECT_EQ(r.secondsRun, 12);
    // The value -1 stands for a blank column, which keeps it apart from a run of 0 seconds.
    EXPECT_EQ(read.records[1].secondsRun, -1);  // a record that did not say
    // The questions are asked of the HistoryFile, which holds the bytes, by way of a record that
    // knows its place in them.
    EXPECT_EQ(read.Questions(r), written.questions);
    // A record's offset and length cover its line without the line end, so the "\r\n" has to be
    // added to get the written line back.
    EXPECT_EQ(read.bytes.substr(r.offset, r.length) + "\r\n", HistoryLine(written));
}

// Calc's text import splits at semicolons and tabs as well as commas unless told otherwise:
// both files quote a field holding one, so that the name stays in one cell.
TEST(History, FieldsWithAnySeparatorAreQuoted) {
    const std::string name = "Łukasz Żółć; \t☺";
    const std::string quoted = "\"" + name + "\"";
    EXPECT_NE(HistoryLine(Sample(name)).find("," + quoted + ","), std::string::npos);
    // This row has no tests: the count is 0 and the four columns after it, last score to date,
    // stay blank instead of showing zeros.
    EXPECT_NE(ScoresCsv({ScoreRow{name, "Music", 2, {}, 3}}, ReportPeriod{})
                  .find("\r\n" + quoted + ",Music,2,,,0,,,,,3\r\n"),
              std::string::npos);
    const HistoryFile read = ParseHistory(HistoryFileStart() + HistoryLine(Sample(name)));
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].student, name);
}

// Names a student typed as formulas reach a spreadsheet as text, and the program's own reader
// takes them back as they were typed; scores stay numbers.
TEST(History, FormulaLikeTextsAreWrittenAsTextAndReadBack) {
    HistoryRecord r = Sample("=1+1");
    r.computer = "@lab";
    r.subject = "+SUM(A1)";
    r.questions = "-3+4=1";
    const std::string line = HistoryLine(r);
    // The text is compared from the first comma on, which leaves the time out. Each text starting
    // with "=", "+", "-" or "@" gets an apostrophe and quotes, while the score -2 stays a bare
    // number. The four commas after the questions lead to blank IDs, run length and answers.
    EXPECT_EQ(line.substr(line.find(',')),
              ",\"'@lab\",\"'=1+1\",\"'+SUM(A1)\",4,45,3,5,-2,stopped,\"'-3+4=1\",,,,\r\n");
    const HistoryFile read = ParseHistory(HistoryFileStart() + line);
    ASSERT_EQ(read.records.size(), 1u);
    // The apostrophe belongs to the file and must be gone again here, or names would no longer
    // match the students they came from.
    EXPECT_EQ(read.records[0].computer, "@lab");
    EXPECT_EQ(read.records[0].student, "=1+1");
    EXPECT_EQ(read.records[0].subject, "+SUM(A1)");
    EXPECT_EQ(read.Questions(read.records[0]), "-3+4=1");
    LevelResults once;
    once.tests = 1;
    // One test of -6 makes last, best and average all -6, so the line holds negative numbers
    // beside texts that begin with a sign.
    once.last = once.best = -6;
    once.total = -6;
    EXPECT_NE(ScoresCsv({ScoreRow{"=1+1", "-Music", 2, once, 0}}, ReportPeriod{})
                  .find("\r\n\"'=1+1\",\"'-Music\",2,,,1,-6,-6,-6,1970-01-01,0\r\n"),
              std::string::npos);
}

TEST(History, TextWithLineBreaksStaysOnOneLine) {
    HistoryRecord r = Sample("Two\r\nLines");
    r.questions = ChoiceItem(0, "a\nb", false);
    const std::string line = HistoryLine(r);
    // The first line feed must be the final character, so no field brings one of its own.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    const HistoryFile read = ParseHistory(HistoryFileStart() + line);
    ASSERT_EQ(read.records.size(), 1u);
    // Carriage return and line feed become one blank each, hence the two blanks.
    EXPECT_EQ(read.records[0].student, "Two  Lines");
    // Level 0 is written as "K".
    EXPECT_EQ(read.Questions(read.records[0]), "K!: a b");
}

TEST(History, IsoTimes) {
    struct Case {
        std::string text;
        bool valid;
        int64_t time;
        int32_t offset;
    };
    const std::vector<Case> cases = {
        {"1970-01-01T00:00:00+00:00", true, 0, 0},
        {"2026-12-18T19:27:31+01:00", true, 1'797'618'451, 3600},
        {"2026-12-18T19:27:31-05:30", true, 1'797'618'451 + 3600 + 5 * 3600 + 1800, -19800},
        {"2026-12-18T18:27:31Z", true, 1'797'618'451, 0},
        {"2026-12-18 18:27", true, 1'797'618'420, 0},  // as a spreadsheet may write it back
        {"2024-02-29T12:00:00+00:00", true, 1'709'208'000, 0},
        {"2026-13-01T00:00:00+00:00", false, 0, 0},
        {"2026-12-18T24:00:00+00:00", false, 0, 0},
        {"2026-12-18T19:27:31+1:00", false, 0, 0},
        {"18/12/2026 19:27", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseIsoTime(c.text);
        // The check is fatal because the result is dereferenced below, and the next line skips the
        // cases that have no result.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (!c.valid) continue;
        EXPECT_EQ(parsed->time, c.time) << c.text;
        EXPECT_EQ(parsed->utcOffset, c.offset) << c.text;
    }
    EXPECT_EQ(FormatIsoTime(1'797'618'451, -19800), "2026-12-18T12:57:31-05:30");
    // One second before 1970 must fall on the day before. Division that rounds towards zero would
    // put it on 1 January.
    EXPECT_EQ(FormatIsoTime(-1, 0), "1969-12-31T23:59:59+00:00");
    // A year before 1000 (a line edited by hand) is written with four digits and reads back.
    const auto early = ParseIsoTime("0026-12-11T09:40:00-05:00");
    ASSERT_TRUE(early.has_value());
    EXPECT_EQ(FormatIsoTime(early->time, early->utcOffset), "0026-12-11T09:40:00-05:00");
    // Each day number must survive the way to a date and back. Day 0 is 1 January 1970, 59 is 1
    // March of that year, just past the end of February, and 2932896 is the last day of 9999. The
    // first value lies before year 0.
    for (int64_t day : {-800000, -1, 0, 59, 20000, 2932896}) {
        const CivilDate d = CivilFromDays(day);
        EXPECT_EQ(DaysFromCivil(d.year, d.month, d.day), day);
    }
}

TEST(History, DamagedLinesAreSkippedAndCountedAlone) {
    const std::string good1 = HistoryLine(Sample("Ann"));
    const std::string good2 = HistoryLine(Sample("Ben"));
    const std::string good3 = HistoryLine(Sample("Cy"));
    // A line cut inside a quoted field must not swallow the lines after it.
    const std::string cutInQuotes = good1.substr(0, good1.find("Rivers") + 3);
    const std::string bytes = HistoryFileStart() + good1 +    // line 2
                              "Name;Score\r\n" +              // 3: foreign
                              cutInQuotes + "\r\n" +          // 4: cut by a crash, closed later
                              good2 +                         // 5
                              "\r\n" +                        // 6: blank, not counted
                              HistoryFileStart().substr(3) +  // 7: a second header, not counted
                              "2026-12-11T16:40:00+01:00,lab,Di,Music,13,30,1,0,1,completed,\r\n"  // 8: level
                              "2026-12-11T16:40:00+01:00,lab,Di,Music,2,30,one,0,1,completed,\r\n"  // 9
                              "2026-12-11T16:40:00+01:00,lab,Di,Music,2,30,1,0,1,ended,\r\n"        // 10
                              "2026-12-11T16:40:00+01:00,lab,Di,Music,2,30,1,0,1,stopped,,Di,\r\n"  // 11: id
                              + good3 +                                                             // 12
                              "2026-12-11T16:40:00+01:00,lab,Di,Music,2,30,1,0,1,stopped,,,,5s,\r\n"  // 13: run
                              "2026-12-11T16:40:00+01:00,lab,Di,Music,2,30,1,0,1,stopped,,,,5,a,b\r\n"  // 14
                              "2026-12-11T16:40:00+01:00,lab,Ed,Music,2,30,1,0,1,stopped,,,,5,a\r\n"  // 15: good
                              "2026-12-11T16:40:00+01:00,lab,Fay,Music,2,30,1,0,1,stopped,,,\r\n"  // 16: no run yet
                              + good1.substr(0, 40);  // 17: the last line, cut
    const HistoryFile read = ParseHistory(bytes);
    ASSERT_EQ(read.records.size(), 5u);
    EXPECT_EQ(read.records[0].student, "Ann");
    EXPECT_EQ(read.records[1].student, "Ben");
    EXPECT_EQ(read.records[2].student, "Cy");
    EXPECT_EQ(read.records[3].secondsRun, 5);
    // The line for Fay stops before the run length, which reads as not stated and not as damage.
    EXPECT_EQ(read.records[4].secondsRun, -1);
    // Nine lines are counted: 3, 4, 8, 9, 10, 11, 13, 14 and 17. The blank line and the repeated
    // header are passed over without counting.
    EXPECT_EQ(read.skipped, 9u);
    EXPECT_EQ(read.firstSkippedLine, 3u);
}

// This is the counterpart of the line cut inside quotes: here the quote is closed on the next
// line, so the two lines belong together. A change to how quotes are followed over line ends has
// to satisfy both tests.
TEST(History, AQuotedFieldOverSeveralLinesIsOneRecord) {
    // As a spreadsheet writes a cell that was given a line break by hand; then quotes typed
    // into a cell by hand, which a spreadsheet reads as they are.
    const std::string bytes =
        HistoryFileStart() +
        "2026-12-11T16:40:00+01:00,lab,\"Ann\r\nB.\",Arithmetic,K,30,1,0,1,completed,7x8=56 9-4=5!\r\n" +
        "2026-12-11T16:41:00+01:00,lab,Cy,Music,K,30,1,0,1,completed,K: say \"hi\" now\r\n" +
        HistoryLine(Sample("Ben"));
    const HistoryFile read = ParseHistory(bytes);
    EXPECT_EQ(read.skipped, 0u);
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[0].student, "Ann\r\nB.");
    // "K" reads back as level 0.
    EXPECT_EQ(read.records[0].level, 0);
    EXPECT_EQ(read.Questions(read.records[0]), "7x8=56 9-4=5!");
    EXPECT_EQ(read.records[1].student, "Cy");
    // The field does not begin with a quote, so the quotes inside it are ordinary characters and
    // stay.
    EXPECT_EQ(read.Questions(read.records[1]), "K: say \"hi\" now");
    EXPECT_EQ(read.records[2].student, "Ben");
    EXPECT_EQ(read.Questions(read.records[2]), Sample("Ben").questions);
}

TEST(History, AppendStartsAFileAndClosesALineACrashCut) {
    const fs::path folder = ScratchFolder("append");
    const std::string path = (folder / "Lernova_History.csv").string();
    ASSERT_TRUE(AppendHistory(path, Sample("Ann")));
    // The first append creates the file, so the mark and the header come before the line.
    EXPECT_EQ(Slurp(path), HistoryFileStart() + HistoryLine(Sample("Ann")));

    // A crash in the middle of the next line.
    Spit(path, Slurp(path) + HistoryLine(Sample("Ben")).substr(0, 30));
    // The cut line has no line end. The append must supply one first, or this record would run
    // into the remains of the last and both would be lost.
    ASSERT_TRUE(AppendHistory(path, Sample("Cy")));
    const HistoryFile read = ReadHistory(path);
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0].student, "Ann");
    EXPECT_EQ(read.records[1].student, "Cy");
    EXPECT_EQ(read.skipped, 1u);
    EXPECT_EQ(read.firstSkippedLine, 3u);
    fs::remove_all(folder);
}

TEST(History, AFileThatCannotBeWrittenOrReadSaysWhy) {
    const fs::path folder = ScratchFolder("refused");
    fs::create_directory(folder / "Lernova_History.csv");  // a folder in the file's place
    const SaveResult appended = AppendHistory((folder / "Lernova_History.csv").string(), Sample("Ann"));
    EXPECT_FALSE(appended);
    EXPECT_NE(appended.error.find("Lernova_History.csv"), std::string::npos);
    const HistoryFile read = ReadHistory((folder / "Lernova_History.csv").string());
    EXPECT_FALSE(read.error.empty());
    EXPECT_TRUE(read.records.empty());
    // A file that is not there is told by its own flag, apart from one that exists but cannot be
    // read.
    EXPECT_TRUE(ReadHistory((folder / "none.csv").string()).missing);
    // A link in the file's place is never written through, and the message says so.
    fs::create_symlink(folder / "elsewhere.csv", folder / "linked.csv");
    const SaveResult linked = AppendHistory((folder / "linked.csv").string(), Sample("Ann"));
    EXPECT_NE(linked.error.find("is a link, and the history is never written through one"), std::string::npos)
        << linked.error;
    // The link points to a file that does not exist. Opening it for writing would have created the
    // target, so its absence shows that nothing went through the link.
    EXPECT_FALSE(fs::exists(folder / "elsewhere.csv"));
    if (::geteuid() != 0) {  // root writes anywhere
        fs::create_directory(folder / "locked");
        ::chmod((folder / "locked").c_str(), 0500);
        // Mode 0500 lets the owner list and enter the folder but not create files in it, so the
        // append fails on a file that does not exist yet.
        EXPECT_FALSE(AppendHistory((folder / "locked" / "h.csv").string(), Sample("Ann")));
        ::chmod((folder / "locked").c_str(), 0700);
    }
    fs::remove_all(folder);
}

TEST(History, ExportCopiesTheReadableLinesOfADateRange) {
    const fs::path folder = ScratchFolder("export");
    const int64_t day = 86400;
    std::string bytes = HistoryFileStart();
    // Each line falls at noon UTC of day d, which is 13:00 at the sample's offset, so the UTC day
    // and the local day are the same.
    for (int d = 0; d < 5; ++d) bytes += HistoryLine(Sample("S" + std::to_string(d), d * day + 12 * 3600));
    bytes += "damaged\r\n";
    const HistoryFile history = ParseHistory(bytes);
    const std::string out = (folder / "week.csv").string();
    // The range is given in days since 1 January 1970 and includes both ends: days 1 to 3 give
    // three lines. The damaged line is not copied, and the copied ones keep their bytes.
    const HistoryExport exported = ExportHistory(history, out, 1, 3);
    ASSERT_TRUE(exported.saved);
    EXPECT_EQ(exported.lines, 3u);
    EXPECT_EQ(Slurp(out), HistoryFileStart() + HistoryLine(Sample("S1", day + 12 * 3600)) +
                              HistoryLine(Sample("S2", 2 * day + 12 * 3600)) +
                              HistoryLine(Sample("S3", 3 * day + 12 * 3600)));
    // A folder that cannot be written says so and leaves nothing under the name.
    const std::string nowhere = (folder / "missing" / "h.csv").string();
    EXPECT_FALSE(ExportHistory(history, nowhere, 0, 9).saved);
    EXPECT_FALSE(fs::exists(nowhere));
    fs::remove_all(folder);
}

// The "!" marks what the student got wrong; the number before it is the true result, so "9-4=5!"
// is a fact answered wrongly. "3x=9" lacks a number, "4x4=16!!" and "5+5=10x" have too much at the
// end, and these are dropped with "junk", which leaves four facts.
TEST(History, ArithmeticFactsOfAQuestionsColumn) {
    std::vector<ArithmeticFact> facts;
    ForEachArithmeticFact("7x8=56 9-4=5! 56/8=7 12+0=12! junk 3x=9 4x4=16!! 5+5=10x",
                          [&](const ArithmeticFact& f) { facts.push_back(f); });
    ASSERT_EQ(facts.size(), 4u);
    EXPECT_EQ(facts[0].op, 'x');
    EXPECT_EQ(facts[0].num1, 7);
    EXPECT_EQ(facts[0].num2, 8);
    EXPECT_TRUE(facts[0].right);
    EXPECT_EQ(facts[1].op, '-');
    EXPECT_FALSE(facts[1].right);
    EXPECT_EQ(facts[2].op, '/');
    EXPECT_EQ(facts[2].answer, 7);
    EXPECT_EQ(facts[3].num1, 12);
    EXPECT_FALSE(facts[3].right);
}

// The line a finished test leaves, from the run's own state.
class FinishedTest : public TestingCoreTest {};

TEST_F(FinishedTest, ArithmeticQuestionsWithTheirResults) {
    gStudents[0].Name = "Ann";
    gStudents[0].Id = 0x0123456789abcdef;
    gsOperations[1] = "x-";
    // Ranges with equal ends leave one possible question per operation. Operation 2 gives 7x8;
    // operation 1 takes 4 as the number subtracted and 5 as the result, so the question starts
    // from their sum, 9-4=5.
    SetRanges(1, 2, 7, 7, 8, 8);
    SetRanges(1, 1, 4, 4, 5, 5);
    // Level and duration are set before the run starts, and the record takes both from the run's
    // state.
    gnCurrentLevel = 1;
    gnDuration = 40;
    StartTestRun();
    // The operations "x-" are taken in turn, so the three answers fall on 7x8, 9-4 and 7x8 again,
    // the middle one wrong.
    for (bool right : {true, false, true}) {
        ASSERT_TRUE(NextArithmeticQuestion());
        CountAnswer(right);
    }
    ASSERT_TRUE(NextArithmeticQuestion());  // on screen when the time ran out: not answered
    // No seconds left is what makes the ending Completed, and the run length is then the full 40.
    gnSecondsLeft = 0;
    const HistoryRecord r = FinishedTestRecord(1'797'618'451);
    EXPECT_EQ(r.questions, "7x8=56 9-4=5! 7x8=56");
    EXPECT_EQ(r.student, "Ann");
    EXPECT_EQ(r.studentId, 0x0123456789abcdefu);
    EXPECT_EQ(r.subject, "Arithmetic");
    EXPECT_EQ(r.subjectId, gSubjects[0].Id);
    // Comparing the two IDs would also succeed if both were unset, so the value is checked against
    // 0 as well.
    EXPECT_NE(r.subjectId, 0u);
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.seconds, 40);
    EXPECT_EQ(r.secondsRun, 40);
    EXPECT_EQ(r.answers, "");  // the questions column says what was typed wrong
    EXPECT_EQ(r.right, 2);
    EXPECT_EQ(r.wrong, 1);
    EXPECT_EQ(r.score, 1);
    EXPECT_EQ(r.ending, TestEnding::Completed);
    EXPECT_EQ(r.computer, ComputerName());
}

TEST_F(FinishedTest, MultipleChoiceQuestionsWithTheirLevelAndText) {
    const int subject = AddEmptySubject("Music");
    AddNamedQuestion(subject, 2);
    // This question has no text of its own, just an answer. The record then writes the answer,
    // "separate", in the question's place.
    const int bare = AddQuestion(subject, 2);
    gSubjectQuestions[static_cast<size_t>(subject)].Questions(2, bare) =
        Question{"", "separate", "a", "b", "c"};
    gnCurrentSubject = subject;
    gnCurrentLevel = 2;
    gnDuration = 12;
    StartTestRun();
    std::vector<std::string> expected, chosen;
    // The level has two questions and two are drawn. The wrong answer comes first, so the first
    // item carries the "!". The order of the draw is left open, which is why the expected texts
    // are gathered as the questions come.
    for (bool right : {false, true}) {
        const auto q = NextMultipleChoiceQuestion();
        ASSERT_TRUE(q);
        // The drawn question is looked up by its index in the store, so the expected text does not
        // come from what was shown on screen.
        const Question& stored = gSubjectQuestions[static_cast<size_t>(subject)].Questions(2, q->index);
        expected.push_back(ChoiceItem(2, stored.Question.empty() ? stored.Answer : stored.Question, right));
        // The option the student chose, as the main window files it.
        const int32_t option = right ? q->answer : (q->answer + 1) % 4;
        gQuestionOnScreen->chosen = option;
        // The answers column holds the captions as the student saw them, so the caption is taken
        // by its place on screen.
        chosen.push_back(q->captions[static_cast<size_t>(option)]);
        CountAnswer(right);
    }
    // Stopped after 5 of its 12 seconds: 7 left, and the Stop's tick took one more.
    gnSecondsLeft = 6;
    // With 6 seconds left of 12 the plain difference is 6; a stopped run takes off one more, which
    // gives the 5 below. The test that ran out of time has no such correction.
    const HistoryRecord r = FinishedTestRecord(0);
    EXPECT_EQ(r.secondsRun, 5);
    EXPECT_EQ(r.answers, chosen[0] + " | " + chosen[1]);
    // The first answer was given wrongly, so it cannot be "separate", even when the question
    // without a text came first.
    EXPECT_NE(chosen[0], "separate");
    EXPECT_EQ(r.questions, expected[0] + " | " + expected[1]);
    EXPECT_NE(r.questions.find("2!: "), std::string::npos);
    // This holds only if both questions were drawn, so the second draw may not repeat the first.
    EXPECT_NE(r.questions.find("separate"), std::string::npos);
    // Time was still left on the clock, which is what tells a stopped test from a completed one.
    EXPECT_EQ(r.ending, TestEnding::Stopped);
    EXPECT_EQ(r.subject, "Music");
}

}  // namespace
}  // namespace lernova
