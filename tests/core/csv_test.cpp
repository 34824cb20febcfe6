// CSV: what spreadsheets write reads back field for field, with the line each row starts on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "teacher/core/csv.h"

namespace {

using lernova::CsvField;
using lernova::CsvLine;
using lernova::GuessCsvDelimiter;
using lernova::ParseCsv;
using Fields = std::vector<std::string>;

TEST(Csv, ReadsQuotingLineBreaksAndLineNumbers) {
    const std::string bytes = std::string(lernova::kUtf8Bom) +
                              "Level,Question\r\n"
                              "3,\"Say \"\"hi\"\", then\r\nwave\"\r\n"
                              "\r\n"
                              " 4 ,plain\n"
                              "5,last";
    const auto table = ParseCsv(bytes);
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0].fields, (Fields{"Level", "Question"}));
    EXPECT_EQ(table.rows[1].fields, (Fields{"3", "Say \"hi\", then\r\nwave"}));
    EXPECT_EQ(table.rows[2].fields, (Fields{" 4 ", "plain"}));
    EXPECT_EQ(table.rows[3].fields, (Fields{"5", "last"}));
    EXPECT_EQ(table.rows[0].line, 1u);
    EXPECT_EQ(table.rows[1].line, 2u);
    EXPECT_EQ(table.rows[2].line, 5u);  // after the quoted break and the blank line
    EXPECT_EQ(table.rows[3].line, 6u);
    EXPECT_TRUE(table.rows[2].complete);
    EXPECT_FALSE(table.rows[3].complete);  // no line end: a cut file
}

TEST(Csv, WrittenFieldsReadBackUnchanged) {
    const Fields fields = {"", "plain", "a,b", "say \"x\"", "two\nlines", " padded ", "tab\tin", "Łukasz ☺"};
    for (char delimiter : {',', ';', '\t'}) {
        const auto table = ParseCsv(CsvLine(fields, delimiter) + CsvLine({"x"}, delimiter), delimiter);
        ASSERT_EQ(table.rows.size(), 2u) << delimiter;
        EXPECT_EQ(table.rows[0].fields, fields) << delimiter;
        EXPECT_TRUE(table.rows[1].complete);
    }
    EXPECT_EQ(CsvField("plain"), "plain");
    EXPECT_EQ(CsvField("a;b", ';'), "\"a;b\"");
    EXPECT_EQ(CsvField("a;b", ','), "a;b");
    EXPECT_EQ(CsvField("a;b", ',', lernova::CsvQuote::AnySeparator), "\"a;b\"");
    EXPECT_EQ(CsvField("a\tb", ';', lernova::CsvQuote::AnySeparator), "\"a\tb\"");
}

// What a student can type that a spreadsheet would run as a formula is written as text, with
// an apostrophe a reader of ours takes off again; numbers stay numbers.
TEST(Csv, FormulaLikeTextsAreWrittenAsTextAndReadBack) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"=1+1", "\"'=1+1\""},
        {"+SUM(A1)", "\"'+SUM(A1)\""},
        {"-2+3", "\"'-2+3\""},
        {"@cmd", "\"'@cmd\""},
        {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""},
        {"-", "\"'-\""},
        {"=\"a\"", "\"'=\"\"a\"\"\""},
        {"'=x", "\"''=x\""},  // already guarded by hand: kept as typed
        {"-6", "-6"},
        {"+1.5", "+1.5"},
        {"-.5", "-.5"},
        {"a=b", "a=b"},
        {"'plain", "'plain"},
        {"", ""},
    };
    for (const auto& [text, field] : cases) {
        EXPECT_EQ(CsvField(text), field) << text;
        const auto table = ParseCsv(field + "\r\n");
        if (text.empty()) continue;
        ASSERT_EQ(table.rows.size(), 1u) << text;
        EXPECT_EQ(lernova::UnguardCsvText(table.rows[0].fields.at(0)), text);
    }
}

TEST(Csv, TrimsBlanksAroundUnquotedFieldsOnlyWhenAsked) {
    using lernova::CsvBlanks;
    EXPECT_EQ(ParseCsv(" a , \" b \" ,\tc\t\n", ',', CsvBlanks::Trim).rows[0].fields,
              (Fields{"a", " b ", "c"}));
    EXPECT_EQ(ParseCsv(" a , b\n", ',', CsvBlanks::Keep).rows[0].fields, (Fields{" a ", " b"}));
    // With tabs between fields, only spaces are blanks.
    EXPECT_EQ(ParseCsv(" a \t\tb \n", '\t', CsvBlanks::Trim).rows[0].fields, (Fields{"a", "", "b"}));
}

TEST(Csv, GuessesTheDelimiterOutsideQuotes) {
    struct Case {
        std::string bytes;
        char expected;
    };
    const std::vector<Case> cases = {
        {"Level,Question,Answer\n1,a,b\n", ','},
        {"Level;Question;Answer\n1;\"a, b, c\";b\n", ';'},
        {"Level\tQuestion\tAnswer\n1\ta,b\tc\n", '\t'},
        {"\"x,y,z,w\";1\n\"p,q\";2\n", ';'},
        {"single\n", ','},
    };
    for (const auto& c : cases) EXPECT_EQ(GuessCsvDelimiter(c.bytes), c.expected) << c.bytes;
}

}  // namespace

namespace {

TEST(Csv, OneRecordAtATimeReadsAsTheWholeFileReader) {
    const std::vector<std::string> records = {
        "a,b,c",
        "",
        ",",
        "a,,",
        " x , y ",
        "\"a,b\",c",
        "\"say \"\"hi\"\"\",\"\"",
        "\"two\r\nlines\",z",
        "plain \"inner\" quote,2",
        "Łódź,☺",
        // Quoting that is not regular: libcsv decides, as for a whole file.
        " \"a\",b",
        "\"a\",",
        "\"\"",
        "\"a\"\"\",b",
        "x,\"y\"",
        "a\"b,c",
        "\"a,b\"\"\",\"\"\"\"",
        ",\"\",",
        "\"\",\"\"",
        "\"\"\"\"\"\"",
    };
    lernova::CsvRecordReader reader;
    Fields fields;
    for (const std::string& record : records) {
        ASSERT_TRUE(reader.Read(record, fields)) << record;
        const auto table = ParseCsv(record + "\r\n");
        const Fields expected = table.rows.empty() ? Fields{""} : table.rows[0].fields;
        EXPECT_EQ(fields, expected) << record;
    }
    EXPECT_TRUE(lernova::CsvQuotesClosed("\"a\"\"b\",c"));
    EXPECT_FALSE(lernova::CsvQuotesClosed("x,\"cut here"));
}

// The splitter without copies takes what this program writes and agrees with libcsv on it;
// anything it is not sure of, it leaves to libcsv.
TEST(Csv, RegularRecordsSplitWithoutCopiesAsLibcsvReadsThem) {
    struct Case {
        std::string record;
        bool regular;
    };
    const std::vector<Case> cases = {
        {CsvLine({"2026-12-11T15:40:00+01:00", "Zoë \"Z\" O'Neil, Jr.", "",
                  "4: Rivers, \"big\" ones? | 3!: Łódź?", " padded ", "\"", "\"\""}),
         true},
        {"a,,b,", true},
        {"", true},
        {"\"\"", true},
        {"\"a\"\"\"", true},   // the last quote doubled, then closing
        {"\"\"\"\",x", true},  // one quote alone
        {"\"a\",\"b,c\",d", true},
        {"\"open,b", false},   // never closed: a line cut in a field
        {"\"a\"\",b", false},  // the doubled quote leaves the field open
        {"\"a\"b,c", false},   // text after the closing quote
        {"\"a\" ,b", false},
        {"a\"b\",c", false},  // a quote inside an unquoted field
        {"a,b\"", false},
        {" \"a\",b", false},
    };
    std::vector<lernova::CsvSpan> spans;
    for (const Case& c : cases) {
        std::string record = c.record;
        if (record.size() >= 2 && record.substr(record.size() - 2) == "\r\n")
            record.resize(record.size() - 2);
        ASSERT_EQ(lernova::SplitRegularCsv(record, ',', spans), c.regular) << record;
        if (!c.regular) continue;
        Fields split;
        for (const lernova::CsvSpan& span : spans) {
            // Spans point into the record itself.
            EXPECT_TRUE(span.raw.data() >= record.data() &&
                        span.raw.data() + span.raw.size() <= record.data() + record.size());
            split.push_back(span.Text());
        }
        const auto table = ParseCsv(record + "\r\n");
        EXPECT_EQ(split, table.rows.empty() ? Fields{""} : table.rows[0].fields) << record;
        EXPECT_TRUE(lernova::CsvQuotesClosed(record)) << record;
    }
    ASSERT_TRUE(lernova::SplitRegularCsv(std::string_view(), ',', spans));  // no data at all
    EXPECT_EQ(spans.size(), 1u);
}

}  // namespace
