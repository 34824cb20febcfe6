// Files of questions: what spreadsheets save reads back question for question, every row that
// cannot be taken is named by its line, and an export read back gives the same bank.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../store/file_test_support.h"
#include "editor/core/editing.h"
#include "store/store.h"
#include "teacher/core/csv.h"
#include "teacher/core/question_file.h"

namespace {

using namespace lernova;
using lernova::testing::DataFolderTest;
using lernova::testing::ReadBytes;
using lernova::testing::WriteBytes;
namespace fs = std::filesystem;

// A row as the tests write it: level and the five texts.
struct Row {
    // Level 0 is kindergarten, written K in the files. The defaulted comparison lets whole vectors
    // of rows be checked in one EXPECT_EQ, texts and levels together.
    int level;
    std::string question, answer, wrong1, wrong2, wrong3;
    bool operator==(const Row&) const = default;
};

// gtest finds this function by the type of its argument and uses it in failure messages; without
// it a mismatch would be printed as raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.level << " | " << r.question << " | " << r.answer << " | " << r.wrong1 << " | " << r.wrong2
        << " | " << r.wrong3;
}

// Keeps the order of the file and drops the line numbers, which GoodLines checks on its own. A
// failure then shows whether the texts or the counting of lines went wrong.
std::vector<Row> Rows(const QuestionFile& file) {
    std::vector<Row> rows;
    for (const ImportRow& r : file.good)
        rows.push_back({r.level, r.question.Question, r.question.Answer, r.question.Wrong1, r.question.Wrong2,
                        r.question.Wrong3});
    return rows;
}

// Lines are counted from 1 as a text editor counts them, header and blank lines included. A row
// that spans several lines is known by the one it starts on.
std::vector<size_t> GoodLines(const QuestionFile& file) {
    std::vector<size_t> lines;
    for (const ImportRow& r : file.good) lines.push_back(r.line);
    return lines;
}

std::vector<size_t> BadLines(const QuestionFile& file) {
    std::vector<size_t> lines;
    for (const RejectedRow& r : file.bad) lines.push_back(r.line);
    return lines;
}

// Writes the mark FF FE and then each character as its low byte followed by a zero byte, so "K"
// becomes 4B 00. That is right for ASCII alone; other letters would need a real conversion.
std::string Utf16Le(std::string_view ascii) {
    std::string out = "\xFF\xFE";
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Several layouts below hold these same two rows, so they can share one expectation whatever their
// delimiter, quoting or column order.
const std::vector<Row> kTwoRows = {
    {0, "An animal that meows", "cat", "cet", "kat", "catt"},
    {3, "Which is East", "Right", "Left", "Up", "Down"},
};

// One file as bytes, with all that the reader should find out about it by itself: nothing but the
// bytes is passed in.
struct FileCase {
    const char* name;
    std::string bytes;
    char delimiter;
    bool header;
    TextEncoding encoding;
    std::vector<Row> rows;
    // The line each row starts on, one entry for each entry of rows.
    std::vector<size_t> lines;
};

// Every way a spreadsheet or a person writes the same kind of file.
TEST(QuestionFile, ReadsEveryFormSpreadsheetsSave) {
    const std::vector<FileCase> cases = {
        {"comma, header",
         "Level,Question,Answer,Wrong Answer 1,Wrong Answer 2,Wrong Answer 3\r\n"
         "K,An animal that meows,cat,cet,kat,catt\r\n3,Which is East,Right,Left,Up,Down\r\n",
         ',',
         true,
         TextEncoding::Utf8,
         kTwoRows,
         {2, 3}},
        {"semicolon, all quoted, LF",
         "\"Level\";\"Question\";\"Answer\";\"Wrong Answer 1\";\"Wrong Answer 2\";\"Wrong Answer 3\"\n"
         "\"K\";\"An animal that meows\";\"cat\";\"cet\";\"kat\";\"catt\"\n3;\"Which is "
         "East\";Right;Left;Up;Down\n",
         ';',
         true,
         TextEncoding::Utf8,
         kTwoRows,
         {2, 3}},
        {"tab, no header, no last line end",
         "0\tAn animal that meows\tcat\tcet\tkat\tcatt\n3\tWhich is East\tRight\tLeft\tUp\tDown",
         '\t',
         false,
         TextEncoding::Utf8,
         kTwoRows,
         {1, 2}},
        {"byte-order mark, blanks a person types, blank lines",
         std::string(kUtf8Bom) + "level, question, answer, wrong1, wrong2, wrong3\r\n\r\n"
                                 "k , An animal that meows , cat, cet, kat, catt\r\n,,,,,\r\n"
                                 "3, Which is East, Right, Left, Up, Down\r\n",
         ',',
         true,
         TextEncoding::Utf8WithBom,
         kTwoRows,
         {3, 5}},
        {"header in another order, case and spaces ignored, a column of notes",
         "ANSWER,Wrong Answer #3,notes,wrong answer 2,LEVEL,  Question ,WrongAnswer1\n"
         "cat,catt,easy,kat,K,An animal that meows,cet\nRight,Down,,Up,3,Which is East,Left\n",
         ',',
         true,
         TextEncoding::Utf8,
         kTwoRows,
         {2, 3}},
        {"quoted commas, quotes, line breaks and a kept edge blank",
         "Level,Question,Answer,Wrong Answer 1,Wrong Answer 2,Wrong Answer 3\n"
         "5,\"Who said \"\"Eureka\"\", and where\",Archimedes,\"Newton, Isaac\",Galileo,Darwin\n"
         "7,\"Two\r\nlines\",\" light\",lamp,late,lit\n"
         "1,After the break,a,b,c,d\n",
         ',',
         true,
         TextEncoding::Utf8,
         {{5, "Who said \"Eureka\", and where", "Archimedes", "Newton, Isaac", "Galileo", "Darwin"},
          {7, "Two lines", " light", "lamp", "late", "lit"},  // one line, as a test shows it
          {1, "After the break", "a", "b", "c", "d"}},
         {2, 3, 5}},
        {"Windows-1252",
         "Level;Question;Answer;Wrong Answer 1;Wrong Answer 2;Wrong Answer 3\r\n"
         "12;O\xF9 est la tour (29 \x80);\xC0 Paris;\xC0 Lyon;\xC0 Nice;\xC0 Lille\r\n",
         ';',
         true,
         TextEncoding::Windows1252,
         {{12, "O\xC3\xB9 est la tour (29 \xE2\x82\xAC)", "\xC3\x80 Paris", "\xC3\x80 Lyon", "\xC3\x80 Nice",
           "\xC3\x80 Lille"}},
         {2}},
        {"UTF-8 accents",
         "12,O\xC3\xB9,\xC3\x80 Paris,Lyon,Nice,Lille\n",
         ',',
         false,
         TextEncoding::Utf8,
         {{12, "O\xC3\xB9", "\xC3\x80 Paris", "Lyon", "Nice", "Lille"}},
         {1}},
        {"UTF-16 text with tabs",
         Utf16Le("Level\tQuestion\tAnswer\tWrong1\tWrong2\tWrong3\r\n2\t\tsix\tfour\tfive\tten\r\n"),
         '\t',
         true,
         TextEncoding::Utf16,
         {{2, "", "six", "four", "five", "ten"}},
         {2}},
        {"Spelling: no question, and a clue at level 9",
         "4,,necessary,necesary,neccesary,neccessary\n9,A word for very "
         "big,enormous,enormus,enourmous,inormous\n",
         ',',
         false,
         TextEncoding::Utf8,
         {{4, "", "necessary", "necesary", "neccesary", "neccessary"},
          {9, "A word for very big", "enormous", "enormus", "enourmous", "inormous"}},
         {1, 2}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QuestionFile file = ReadQuestionBytes(c.bytes);
        EXPECT_EQ(file.error, "");
        EXPECT_EQ(file.delimiter, c.delimiter);
        EXPECT_EQ(file.hasHeader, c.header);
        EXPECT_EQ(file.encoding, c.encoding);
        EXPECT_EQ(Rows(file), c.rows);
        EXPECT_EQ(GoodLines(file), c.lines);
        // The message is evaluated only when the check fails, that is when bad has an entry, so
        // front() is valid there.
        EXPECT_TRUE(file.bad.empty()) << file.bad.front().line << ": " << file.bad.front().reason;
    }
    // Index 4 is the case with the column of notes, so this line has to follow if cases are put in
    // before it. An unknown column is left out and listed under its name; it does not make the
    // file fail.
    EXPECT_EQ(ReadQuestionBytes(cases[4].bytes).ignoredColumns, (std::vector<std::string>{"notes"}));
}

// Each kind of row that cannot be taken is named with its line and reason, and the good rows
// around it are still there.
TEST(QuestionFile, ReportsEveryBadRowByLineAndKeepsTheGoodOnes) {
    const std::string q100(100, 'q');
    const std::string accents40 = [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "\xC3\xA9";  // 40 characters, 80 bytes
        return s;
    }();
    const std::string bytes =
        "Level,Question,Answer,Wrong Answer 1,Wrong Answer 2,Wrong Answer 3\n"  // 1
        "K,Good,a,b,c,d\n"                                                      // 2
        "1,No answer,,b,c,d\n"                                                  // 3
        "2,Two wrong,a,b,,d\n"                                                  // 4
        "3,Repeated,a,b,a,d\n"                                                  // 5
        "13,No such level,a,b,c,d\n"                                            // 6
        "X,No such level,a,b,c,d\n"                                             // 7
        ",No level,a,b,c,d\n"                                                   // 8
        "4," +
        q100 +
        "q,a,b,c,d\n"  // 9
        "4,Answer," +
        std::string(41, 'a') +
        ",b,c,d\n"  // 10
        "4,Wrong 1,a," +
        std::string(51, 'b') +
        ",c,d\n"  // 11
        "4,Wrong 2,a,b," +
        std::string(41, 'c') +
        ",d\n"  // 12
        "4,Wrong 3,a,b,c," +
        std::string(51, 'd') +
        "\n"                                         // 13
        "5,Smile \xE2\x98\xBA,a,b,c,\xE2\x9C\x93\n"  // 14
        "6,\"Quoted\nover lines\",,b\n"              // 15, 16
        "7," +
        q100 + "," + accents40 +
        ",b,c,d\n"                  // 17: at the limits
        "8,\" \",a, b ,c,\"b\"\n";  // 18
    const QuestionFile file = ReadQuestionBytes(bytes);
    // A stop here rather than a mere failure, because a refused file would leave nothing worth
    // comparing below.
    ASSERT_EQ(file.error, "");
    EXPECT_EQ(GoodLines(file), (std::vector<size_t>{2, 17}));
    EXPECT_EQ(BadLines(file), (std::vector<size_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18}));
    // One reason for each bad line, in the order of BadLines above. Two limits show in them: 40
    // characters for the answer and wrong answer 2, 50 for wrong answers 1 and 3.
    const std::vector<std::string> reasons = {
        "The row has no answer.",
        "The row has 2 wrong answers; three are needed.",
        "The answer \"a\" is given twice among the four.",
        "There is no level \"13\": the levels are K (or 0) and 1 to 12.",
        "There is no level \"X\": the levels are K (or 0) and 1 to 12.",
        "The row has no level.",
        "The question is 101 characters long; at most 100 fit.",
        "The answer is 41 characters long; at most 40 fit.",
        "The wrong answer 1 is 51 characters long; at most 50 fit.",
        "The wrong answer 2 is 41 characters long; at most 40 fit.",
        "The wrong answer 3 is 51 characters long; at most 50 fit.",
        "The tests file cannot hold the characters \"\xE2\x98\xBA\" of the question. The tests file cannot "
        "hold "
        "the characters \"\xE2\x9C\x93\" of the wrong answer 3.",
        "The row has no answer. The row has 1 wrong answer; three are needed.",
        "The answer \"b\" is given twice among the four.",
    };
    // The loop indexes bad by the length of reasons, so unequal lengths have to stop the test
    // first.
    ASSERT_EQ(file.bad.size(), reasons.size());
    for (size_t i = 0; i < reasons.size(); ++i) EXPECT_EQ(file.bad[i].reason, reasons[i]) << file.bad[i].line;
    EXPECT_EQ(file.CountsPerLevel()[0], 1);
    EXPECT_EQ(file.CountsPerLevel()[7], 1);
}

// A quote left open swallows the rows after it: the preview names the line it opened on and
// how many lines it took in, wherever the quote opens.
TEST(QuestionFile, NamesWhereAQuoteLeftOpenStartedAndWhatItTookIn) {
    const std::string header = "Level,Question,Answer,Wrong Answer 1,Wrong Answer 2,Wrong Answer 3\r\n";
    const QuestionFile toTheEnd = ReadQuestionBytes(header +
                                                    "K,Good,a,b,c,d\r\n"              // 2
                                                    "1,\"Open,a,b,c,d\r\n"            // 3: never closed
                                                    "2,Swallowed,a,b,c,d\r\n"          // 4
                                                    "3,Swallowed too,a,b,c,d\r\n");    // 5
    ASSERT_EQ(toTheEnd.error, "");
    EXPECT_EQ(GoodLines(toTheEnd), (std::vector<size_t>{2}));
    ASSERT_EQ(toTheEnd.bad.size(), 1u);
    EXPECT_EQ(toTheEnd.bad[0].line, 3u);
    EXPECT_EQ(toTheEnd.bad[0].reason,
              "A quote opened on line 3 is never closed: it takes in the 3 lines to the end of the file as one "
              "text. Close the quote (or write it twice, \"\") and import the file again.");

    // Closed again by a quote further down: the rows between are one text.
    const QuestionFile closedLater = ReadQuestionBytes(header +
                                                       "K,Good,a,b,c,\"d\r\n"   // 2: opens in the 6th
                                                       "1,Taken,a,b,c,d\r\n"    // 3
                                                       "2,In,a,b,c,d\"\r\n"      // 4: closes it
                                                       "3,After,a,b,c,d\r\n");  // 5
    EXPECT_EQ(GoodLines(closedLater), (std::vector<size_t>{5}));
    ASSERT_EQ(closedLater.bad.size(), 1u);
    EXPECT_EQ(closedLater.bad[0].reason,
              "A quote opened on line 2 takes in 3 lines (to line 4) as one text, rows of questions among "
              "them. Check the quotes there and import the file again.");
}

// The tests put the question mark after every question: those in the file are taken off, and
// the preview says so once.
TEST(QuestionFile, TakesOffTheTrailingQuestionMark) {
    const QuestionFile file = ReadQuestionBytes(
        "K,What is naive 6?,a,b,c,d\n"
        "1,Which one??,a,b,c,d\n"
        "2,Why not,a,b,c,d\n"
        "3,What? Where,a,b,c,d\n");
    ASSERT_EQ(file.error, "");
    std::vector<std::string> questions;
    for (const ImportRow& row : file.good) questions.push_back(row.question.Question);
    // "Which one??" would show as "Which one??" after one mark, and its export would lose
    // another mark on each import.
    EXPECT_EQ(questions, (std::vector<std::string>{"What is naive 6", "Which one", "Why not", "What? Where"}));
    EXPECT_EQ(file.questionMarksTaken, 2u);
    EXPECT_EQ(NotesOn(file),
              (std::vector<std::string>{"2 questions end with \"?\": it is taken off, since the tests add it."}));
    // When nothing was changed in reading there is nothing to note, and the preview gets an empty
    // list.
    EXPECT_TRUE(NotesOn(ReadQuestionBytes("K,Why not,a,b,c,d\n")).empty());
}

// A quoted text over two lines (or with a tab) is one line in a test: the line break becomes
// a space, the preview says so, and the subject exports and imports again unchanged (the
// fuzzer found the export of such a text refused as an open quote).
TEST(QuestionFile, ALineBreakOrTabInsideATextBecomesASpace) {
    const QuestionFile file = ReadQuestionBytes(
        "Level,Question,Answer,Wrong Answer 1,Wrong Answer 2,Wrong Answer 3\n"
        "K,\"Which word\r\nrhymes with both\",light,lamp,\"la\tte\",lit\n"
        "1,Plain,a,b,c,d\n");
    ASSERT_EQ(file.error, "");
    ASSERT_EQ(file.good.size(), 2u);
    // The carriage return and the line feed together become one space, not two.
    EXPECT_EQ(file.good[0].question.Question, "Which word rhymes with both");
    EXPECT_EQ(file.good[0].question.Wrong2, "la te");
    // Counts rows, not texts: this one row had a line break in its question and a tab in its
    // second wrong answer, yet it counts once.
    EXPECT_EQ(file.rowsPutOnOneLine, 1u);
    EXPECT_EQ(NotesOn(file), (std::vector<std::string>{"1 row has a line break or a tab inside a text: each became "
                                                      "a space, as a test shows a text on one line."}));
}

// These are failures of the file as a whole: error is set and no row is offered, unlike a bad row,
// which leaves error empty.
TEST(QuestionFile, RefusesWhatIsNoFileOfQuestions) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    };
    // The two binary samples give their length, 16 and 8 bytes, because they hold zero bytes at
    // which a plain string literal would end. The file with a column named twice also has no
    // Question column; the repeated name is what gets reported.
    const std::vector<Case> cases = {
        {"empty", "", "The file is empty: it holds no questions."},
        {"a byte-order mark and blank rows", std::string(kUtf8Bom) + "\r\n,,,,,\r\n \r\n",
         "The file is empty: it holds no questions."},
        {"a header alone", "Level,Question,Answer,Wrong Answer 1,Wrong Answer 2,Wrong Answer 3\n",
         "The file holds a header row but no questions."},
        {"a header without wrong answers", "Level,Question,Answer\nK,a,b\n",
         "The header row has no column \"Wrong Answer 1\", \"Wrong Answer 2\", \"Wrong Answer 3\". The "
         "columns "
         "are Level, Question, Answer, Wrong Answer 1, Wrong Answer 2 and Wrong Answer 3."},
        {"a column named twice", "Level,Answer,Level,Wrong1,Wrong2,Wrong3\n",
         "The header row names the column \"Level\" twice."},
        {"a picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
         "This is not a text file: it holds bytes that no CSV or text file holds."},
        {"a spreadsheet's own file", std::string("PK\x03\x04\x14\0\x06\0", 8),
         "This is a spreadsheet's own file (such as .xlsx or .ods), not a CSV file. Open it in the "
         "spreadsheet "
         "and save it as CSV (text separated by commas), then import that file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QuestionFile file = ReadQuestionBytes(c.bytes);
        EXPECT_EQ(file.error, c.error);
        EXPECT_TRUE(file.good.empty());
    }
}

// Gives the tests that need real files a data folder of their own, made and removed by the base
// class.
class QuestionFileOnDisk : public DataFolderTest {};

// A file over the limit is refused from its size alone, before a byte is read.
TEST_F(QuestionFileOnDisk, RefusesAFiftyMegabyteFileAndReadsOneAtTheLimit) {
    const fs::path big = folder_ / "big.csv";
    {
        std::string row = "K,An animal that meows,cat,cet,kat,catt\r\n";
        std::string block;
        while (block.size() < (1u << 20)) block += row;
        // Cuts the block to exactly 1 MiB, so 50 of them make 50 * 1024 * 1024 bytes. This may
        // split a row in the middle, which does not matter in a file that is refused for its size.
        block.resize(1u << 20);
        // The stream is closed at the end of this scope, so all bytes are written out before the
        // size is checked below.
        std::ofstream out(big, std::ios::binary);
        for (int i = 0; i < 50; ++i) out << block;
    }
    ASSERT_EQ(fs::file_size(big), 50u * 1024 * 1024);
    const QuestionFile file = ReadQuestionFile(big.string());
    EXPECT_EQ(
        file.error,
        "The file is 50.0 MB; a file of questions can be at most 10.0 MB. Split it into smaller files and "
        "import them one after another.");
    EXPECT_TRUE(file.good.empty());

    const std::string row = "3,Which is East,Right,Left,Up,Down\n";
    std::string atLimit;
    while (atLimit.size() + row.size() <= kMaxQuestionFileBytes) atLimit += row;
    // Fills the rest, less than one row, with line ends. Blank lines are not questions, so the
    // file reaches the limit to the byte without adding a row.
    atLimit.append(kMaxQuestionFileBytes - atLimit.size(), '\n');
    WriteBytes(folder_ / "limit.csv", atLimit);
    const QuestionFile limit = ReadQuestionFile((folder_ / "limit.csv").string());
    EXPECT_EQ(limit.error, "");
    // A row is 35 bytes long, and the loop above stops when another would not fit, so the
    // whole-number division gives the same count as the loop.
    EXPECT_EQ(limit.good.size(), kMaxQuestionFileBytes / row.size());
    // The limit holds for bytes already in memory too. One byte over is shown as 10.1 MB, rounded
    // up, because "10.0 MB" next to "at most 10.0 MB" would make no sense to the reader.
    EXPECT_EQ(ReadQuestionBytes(atLimit + "\n").error.substr(0, 20), "The file is 10.1 MB;");

    // A missing file and a folder each have their own message, so neither is mistaken for an empty
    // file.
    EXPECT_EQ(ReadQuestionFile((folder_ / "missing.csv").string()).error, "The file could not be found.");
    EXPECT_EQ(ReadQuestionFile(folder_.string()).error, "This is a folder, not a file.");
}

// Files that LibreOffice Calc saved from tests/fixtures/questions/spreadsheet.fods.
TEST(QuestionFile, ReadsWhatLibreOfficeCalcSaved) {
    // Both saved files must give these same rows. "Madrid; Spain" holds the delimiter of the
    // second file and has to come back as one text, and the euro sign has to survive Windows-1252
    // as well as UTF-8.
    const std::vector<Row> expected = {
        {0, "An animal that meows", "cat", "cet", "kat", "catt"},
        {2, "How many legs does an insect have", "6", "4", "8", "3"},
        {3, "Which city, of these four, is in France", "Paris", "Rome", "Madrid; Spain", "Berlin"},
        {5, "Who cried \"Eureka\" in the bath", "Archimedes", "Newton", "Galileo", "Darwin"},
        {7, "Read the two lines: which word rhymes with both", "light", "lamp", "late", "lit"},
        {4, "", "necessary", "necesary", "neccesary", "neccessary"},
        {12, "O\xC3\xB9 se trouve la tour Eiffel (billet \xC3\xA0 29 \xE2\x82\xAC)", "\xC3\x80 Paris",
         "\xC3\x80 Lyon", "\xC3\x80 Nice", "\xC3\x80 Lille"},
    };
    struct Case {
        const char* file;
        char delimiter;
        TextEncoding encoding;
    };
    for (const Case& c : {Case{"libreoffice-default.csv", ',', TextEncoding::Windows1252},
                          Case{"libreoffice-semicolon.csv", ';', TextEncoding::Utf8}}) {
        SCOPED_TRACE(c.file);
        const QuestionFile file =
            ReadQuestionFile(std::string(LERNOVA_FIXTURES_DIR) + "/questions/" + c.file);
        ASSERT_EQ(file.error, "");
        EXPECT_EQ(file.delimiter, c.delimiter);
        EXPECT_EQ(file.encoding, c.encoding);
        EXPECT_TRUE(file.hasHeader);
        EXPECT_EQ(Rows(file), expected);
        EXPECT_EQ(GoodLines(file), (std::vector<size_t>{2, 3, 4, 5, 6, 8, 9}));
        EXPECT_EQ(BadLines(file), (std::vector<size_t>{10, 11}));
    }
}

TEST(QuestionFile, TheExampleFileImportsWhole) {
    const QuestionFile file = ReadQuestionFile(std::string(LERNOVA_EXAMPLES_DIR) + "/birds.csv");
    ASSERT_EQ(file.error, "");
    EXPECT_TRUE(file.bad.empty());
    EXPECT_EQ(file.good.size(), 15u);
    // The eighth row, picked because its question holds a comma, which must not split it into two
    // columns.
    EXPECT_EQ(file.good[7].question.Question, "Which bird hoots at night, and sees in the dark");
}

// The file's rows as ImportRows, for the store tests.
std::vector<ImportRow> ImportRows(const std::vector<Row>& rows) {
    // The line is set to 0, as these rows come from no file; the tests that use them check what
    // reaches the store and not where a row stood.
    std::vector<ImportRow> out;
    for (const Row& r : rows)
        out.push_back({0, r.level, Question{r.question, r.answer, r.wrong1, r.wrong2, r.wrong3}});
    return out;
}

// LastQuestion is an index and not a count: 5 means six questions, and -1 means none, in which
// case the loop does not run and the result is empty.
std::vector<Question> LevelQuestions(int subject, int level) {
    std::vector<Question> questions;
    const auto s = static_cast<size_t>(subject);
    for (int i = 0; i <= gSubjectLevels[s].LastQuestion[static_cast<size_t>(level)]; ++i)
        questions.push_back(gSubjectQuestions[s].Questions(level, i));
    return questions;
}

class QuestionImport : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        BuildDefaultTests();
        // One student is enough to show whether a new subject also gives each student a place for
        // its score.
        gStudents = {Student{"Ann", 0, FreshResults(), true}};
    }
};

// Level 3 starts with six questions at 0 to 5, so the two new ones land at 6 and 7. The row for K
// between them in the file does not disturb their order. ApplyImport returns the index of the
// subject it filled, here 2.
TEST_F(QuestionImport, AddsAtTheEndOfEachLevelInFileOrder) {
    const std::vector<Question> before = LevelQuestions(2, 3);
    const auto rows = ImportRows(
        {{3, "q1", "a", "b", "c", "d"}, {0, "k1", "a", "b", "c", "d"}, {3, "q2", "a", "b", "c", "d"}});
    ASSERT_EQ(ApplyImport(rows, {2, "", ImportMode::Add}), 2);
    std::vector<Question> level3 = LevelQuestions(2, 3);
    ASSERT_EQ(level3.size(), before.size() + 2);
    // The questions that were there keep their places; adding may not reorder or overwrite them.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), level3.begin()));
    EXPECT_EQ(level3[6].Question, "q1");
    EXPECT_EQ(level3[7].Question, "q2");
    EXPECT_EQ(LevelQuestions(2, 0).back().Question, "k1");
    EXPECT_EQ(gSubjectLevels[2].LastQuestion[1], 5);  // untouched levels stay
}

// Levels that the file does not mention are emptied as well: only level 5 has a row, so its last
// index is 0 and the other levels go to -1. The copy of subject 1 shows that other subjects are
// left alone.
TEST_F(QuestionImport, ReplacesEveryLevelOfTheSubject) {
    const auto spellingBefore = gSubjectQuestions[1];
    ASSERT_EQ(ApplyImport(ImportRows({{5, "only", "a", "b", "c", "d"}}), {3, "", ImportMode::Replace}), 3);
    for (int level = 0; level < kLevelCount; ++level)
        EXPECT_EQ(gSubjectLevels[3].LastQuestion[static_cast<size_t>(level)], level == 5 ? 0 : -1);
    EXPECT_EQ(LevelQuestions(3, 5).front().Question, "only");
    EXPECT_EQ(gSubjectQuestions[1], spellingBefore);
}

TEST_F(QuestionImport, ANewSubjectHoldsTheFileAloneAndEveryStudentAScore) {
    // A subject of -1 asks for a new one under the given name. The built-in subjects take the
    // indexes 0 to 5, so the new one is 6.
    const int subject = ApplyImport(ImportRows({{4, "q", "a", "b", "c", "d"}}),
                                    {-1, "Geography of Europe and Asia", ImportMode::Add});
    ASSERT_EQ(subject, 6);
    EXPECT_EQ(gSubjects[6].Name, "Geography of Europe ");  // the editor's 20 characters
    EXPECT_EQ(gSubjectLevels[6].LastQuestion[0], -1);      // no blank question left at K
    EXPECT_EQ(gSubjectLevels[6].LastQuestion[4], 0);
    // One result for each of the seven subjects, the new one included.
    EXPECT_EQ(gStudents[0].Results.size(), 7u);
}

// A level that needs more slots than the banks have grows every bank, as the editor does.
TEST_F(QuestionImport, GrowsEveryBankWhenALevelNeedsMoreSlots) {
    const auto scienceBefore = gSubjectQuestions[5];
    std::vector<Row> rows;
    for (int i = 0; i < 20; ++i) rows.push_back({3, "q" + std::to_string(i), "a", "b", "c", "d"});
    ASSERT_EQ(ApplyImport(ImportRows(rows), {1, "", ImportMode::Add}), 1);
    // Level 3 had twelve questions, so twenty more make 32 and the last index is 31. The banks of
    // all subjects share one width, so they all go to 32 slots, though only this one needed them.
    EXPECT_EQ(gSubjectLevels[1].LastQuestion[3], 31);
    EXPECT_EQ(gnMaxQuestion, 31);
    for (const SubjectQuestions& bank : gSubjectQuestions) EXPECT_EQ(bank.Questions.IndexCount(), 32);
    // Widening a bank may not move what it holds: in a subject the import did not touch, the same
    // level and index must still give the same question.
    for (int level = 0; level < kLevelCount; ++level)
        for (int i = 0; i <= 5; ++i)
            EXPECT_EQ(gSubjectQuestions[5].Questions(level, i), scienceBefore.Questions(level, i));
    EXPECT_EQ(LevelQuestions(1, 3).back().Question, "q19");
}

// Four calls that must return -1 and change nothing: into Arithmetic at 0, past the last subject,
// with no rows, and for a new subject without a name. The one without rows asks for Replace, which
// would otherwise empty the subject and put nothing in its place.
TEST_F(QuestionImport, RefusesArithmeticNoRowsAndNoName) {
    const auto rows = ImportRows({{0, "q", "a", "b", "c", "d"}});
    const auto before = gSubjectLevels;
    EXPECT_EQ(ApplyImport(rows, {0, "", ImportMode::Add}), -1);
    EXPECT_EQ(ApplyImport(rows, {gnSubjectCount + 1, "", ImportMode::Add}), -1);
    EXPECT_EQ(ApplyImport({}, {1, "", ImportMode::Replace}), -1);
    EXPECT_EQ(ApplyImport(rows, {-1, "", ImportMode::Add}), -1);
    EXPECT_EQ(gSubjectLevels, before);
    // The count is the index of the last subject, 5 for six subjects, which is why 6 was out of
    // range above.
    EXPECT_EQ(gnSubjectCount, 5);
}

// A new subject may not take the name of one there is, in any case or with blanks around it.
TEST_F(QuestionImport, ANewSubjectNamedLikeAnExistingOneIsRefused) {
    // Names are compared without regard to case or to blanks at the ends, and the message quotes
    // the existing subject's own spelling, not what was typed.
    for (const char* name : {"Spelling", "spelling", " SPELLING "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(NewSubjectNameProblem(name),
                  "There is already a subject named \"Spelling\". Choose it under \"Into the subject:\", or "
                  "give the new subject another name.");
    }
    EXPECT_EQ(NewSubjectNameProblem("Birds"), "");
    // Only the whole name counts: one that merely begins like an existing subject is free.
    EXPECT_EQ(NewSubjectNameProblem("Spelling 2"), "");
}

TEST(QuestionFile, TheImportButtonSaysWhatItReplaces) {
    // The third argument is the number of questions that would be lost. It matters in Replace mode
    // alone; with Add neither it nor the subject's name appears in the caption. Both modes use the
    // singular for 1.
    EXPECT_EQ(ImportButtonCaption(5, ImportMode::Replace, 156, "Spelling"),
              "Replace 156 Questions of Spelling with 5");
    EXPECT_EQ(ImportButtonCaption(1, ImportMode::Replace, 1, "Birds"), "Replace 1 Question of Birds with 1");
    EXPECT_EQ(ImportButtonCaption(5, ImportMode::Add, 156, "Spelling"), "Import 5 Questions");
    EXPECT_EQ(ImportButtonCaption(1, ImportMode::Add, 0, "Birds"), "Import 1 Question");
}

// Export, then import into a new subject: the same questions at the same levels in the same order.
TEST_F(QuestionImport, EveryBuiltInSubjectSurvivesTheRoundTrip) {
    // Starts at 1 because subject 0, Arithmetic, takes no questions from a file. The bound is the
    // fixed number of built-in subjects, so the copies added on the way are not exported in turn.
    for (int subject = 1; subject < kBuiltInSubjectCount; ++subject) {
        SCOPED_TRACE(gSubjects[static_cast<size_t>(subject)].Name);
        const QuestionFile file = ReadQuestionBytes(ExportSubject(subject));
        ASSERT_EQ(file.error, "");
        EXPECT_TRUE(file.bad.empty()) << file.bad.front().line << ": " << file.bad.front().reason;
        // Each round adds another subject named "Copy". ApplyImport takes the repeated name; the
        // check for names already in use is made by NewSubjectNameProblem.
        const int copy = ApplyImport(file.good, {-1, "Copy", ImportMode::Add});
        ASSERT_GT(copy, 0);
        // Compares the last index of all levels at once, so a level that is empty in the original
        // must be empty in the copy too.
        EXPECT_EQ(gSubjectLevels[static_cast<size_t>(copy)].LastQuestion,
                  gSubjectLevels[static_cast<size_t>(subject)].LastQuestion);
        for (int level = 0; level < kLevelCount; ++level)
            EXPECT_EQ(LevelQuestions(copy, level), LevelQuestions(subject, level)) << level;
    }
}

// Text that a spreadsheet has to quote, and Windows-1252 letters, come back as they went.
TEST_F(QuestionImport, AwkwardTextSurvivesTheRoundTrip) {
    const int subject = AddSubject("Awkward");
    // The rows stand in rising order of level, which is also the order they are expected back in
    // below.
    const std::vector<Row> rows = {
        {0, "", "a,b", "\"quoted\"", "semi;colon", "tab\there"},
        {0, "Two\r\nlines and \xE2\x82\xAC", " lead", "trail ", "\xC3\xA9t\xC3\xA9", "K"},
        // What a spreadsheet would run as a formula goes out as text and comes back as typed.
        {3, "=1+1", "+SUM(A1)", "@cmd", "-2+3", "'=x"},
        {3, "\tTab first", "-6", "+1.5", "'plain", "-"},
        // Enough semicolons to outnumber the commas, were they not quoted.
        {5, "a;b;c;d;e;f;g;h;i;j", "1;2;3;4;5;6;7;8;9", "x;y;z;w;v;u;t;s;r", "p;q;r;s;t;u;v;w;x",
         "o;n;m;l;k;j;i;h;g"},
        {12, "12", "0", "00", "1", "-1"},
    };
    // Replace, so that the subject holds these rows alone, without whatever AddSubject put there.
    ApplyImport(ImportRows(rows), {subject, "", ImportMode::Replace});
    const std::string exported = ExportSubject(subject);
    const QuestionFile file = ReadQuestionBytes(exported);
    ASSERT_EQ(file.error, "");
    EXPECT_TRUE(file.bad.empty());
    // Everything comes back as it went, but for the line break and the tab inside a text (a
    // subject kept from before texts were one line), which come back as spaces.
    std::vector<Row> oneLine = rows;
    // The expected rows are the originals with three texts changed. A tab becomes one space, a
    // carriage return with its line feed also becomes one, and a tab at the very start leaves a
    // leading space that is kept.
    oneLine[0].wrong3 = "tab here";
    oneLine[1].question = "Two lines and \xE2\x82\xAC";
    oneLine[3].question = " Tab first";
    EXPECT_EQ(Rows(file), oneLine);

    // A text that begins like a formula goes out quoted with an apostrophe in front. One that
    // already begins with an apostrophe and a formula sign, "'=x", gets a second, so that taking
    // one off on import gives back what was typed.
    EXPECT_NE(exported.find("\r\n3,\"'=1+1\",\"'+SUM(A1)\",\"'@cmd\",\"'-2+3\",\"''=x\"\r\n"), std::string::npos);
    // Plain numbers such as -6 and +1.5 are no formulas and go out as they are, and so does an
    // apostrophe before ordinary text. A lone "-" is not a number and gets the apostrophe.
    EXPECT_NE(exported.find(",-6,+1.5,'plain,\"'-\"\r\n"), std::string::npos);
    EXPECT_EQ(exported.substr(0, 3), kUtf8Bom);
    // The header starts after the 3 bytes of the mark. With the first line feed at position p, the
    // length p - 2 takes in everything from 3 to p, line feed included.
    EXPECT_EQ(exported.substr(3, exported.find('\n') - 2),
              "Level,Question,Answer,Wrong Answer 1,Wrong Answer 2,Wrong Answer 3\r\n");
}

TEST_F(QuestionImport, ExportsAllSubjectsInOneFileOrOneEach) {
    AddSubject("Science");  // a second subject of that name
    AddSubject("Maths: a/b?");
    const QuestionFile all = ReadQuestionBytes(ExportAllSubjects());
    ASSERT_EQ(all.error, "");
    EXPECT_TRUE(all.bad.empty());
    EXPECT_EQ(all.good.size(), 468u);  // the two new subjects' blank questions are left out
    // "Science" appears once although two subjects have that name: the second has nothing but a
    // blank question and adds no row.
    EXPECT_EQ(all.subjectsNamed,
              (std::vector<std::string>{"Spelling", "Geography", "History", "Music", "Science"}));

    const std::vector<ExportFile> files = ExportEachSubject();
    std::vector<std::string> names;
    for (const ExportFile& f : files) names.push_back(f.fileName);
    // One file for each subject but Arithmetic, the two without real questions included. A
    // repeated name gets " (2)", so that one file does not overwrite the other, and the characters
    // : / ? each become an underscore.
    EXPECT_EQ(names, (std::vector<std::string>{"Spelling.csv", "Geography.csv", "History.csv", "Music.csv",
                                               "Science.csv", "Science (2).csv", "Maths_ a_b_.csv"}));
    // Arithmetic has no file, so a file's index is one less than its subject's: files[1] is
    // Geography, subject 2.
    EXPECT_EQ(files[1].bytes, ExportSubject(2));

    const fs::path path = folder_ / files[1].fileName;
    EXPECT_EQ(WriteExportFile(path.string(), files[1].bytes), "");
    EXPECT_EQ(ReadBytes(path), files[1].bytes);
    // A folder that does not exist gives an error text. The exporter is expected to report it, not
    // to create the folder.
    EXPECT_NE(WriteExportFile((folder_ / "no such folder" / "x.csv").string(), "x"), "");
}

TEST(QuestionFile, ChecksCharactersAndLevelsOneByOne) {
    EXPECT_EQ(CharactersCp1252Lacks("plain \xC3\xA9\xE2\x82\xAC\xC5\x93"), "");  // é € œ
    // Each missing character is given once, in the order of its first appearance, and those the
    // code page has, such as the accented o here, are left out.
    EXPECT_EQ(CharactersCp1252Lacks("\xC5\x81\xC3\xB3\xC5\x81\xE2\x98\xBA"), "\xC5\x81\xE2\x98\xBA");  // Ł ☺
    EXPECT_EQ(CharactersCp1252Lacks("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");  // an emoji
    // Blanks around a level and a leading zero are accepted, so " 0 " is 0 and "07" is 7. Anything
    // else that is not K or a whole number from 0 to 12 gives -1, "1.0" and the empty text among
    // them.
    for (const auto& [text, level] : std::vector<std::pair<std::string, int>>{{"K", 0},
                                                                              {"k", 0},
                                                                              {" 0 ", 0},
                                                                              {"1", 1},
                                                                              {"07", 7},
                                                                              {"12", 12},
                                                                              {"13", -1},
                                                                              {"-1", -1},
                                                                              {"1.0", -1},
                                                                              {"", -1},
                                                                              {"KG", -1},
                                                                              {"100", -1}})
        EXPECT_EQ(ParseLevel(text), level) << text;
}

}  // namespace
