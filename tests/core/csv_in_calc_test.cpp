// The CSV files the program writes, opened by LibreOffice Calc: a text a student typed as a
// formula stays text, and numbers stay numbers. Calc runs headless with a profile of its own
// and saves what it read as a flat spreadsheet, whose cells say what Calc made of each field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../store/file_test_support.h"
#include "store/store.h"
#include "teacher/core/history.h"
#include "teacher/core/question_file.h"
#include "teacher/core/scores.h"

namespace lernova::testing {
namespace {

struct Cell {
    std::string type;  // "string", "float", or "" for an empty cell
    bool formula = false;
    std::string text;  // as Calc shows it
};
using Sheet = std::vector<std::vector<Cell>>;

// Gives an empty string when the tag lacks the attribute, which CellsOf relies on to tell a cell
// without a formula. The 2 skips the equals sign and the opening quote.
std::string Attribute(std::string_view tag, std::string_view name) {
    const size_t at = tag.find(std::string(name) + "=\"");
    if (at == std::string_view::npos) return {};
    const size_t from = at + name.size() + 2;
    return std::string(tag.substr(from, tag.find('"', from) - from));
}

// "&amp;" has to come last: replaced first, it would turn "&amp;lt;" into "&lt;" and then into
// "<". The search goes on one character after each replacement, so an ampersand just written is
// not read again as the start of an entity.
std::string Unescape(std::string text) {
    for (const auto& [entity, c] : {std::pair<std::string, std::string>{"&apos;", "'"},
                                    {"&quot;", "\""},
                                    {"&lt;", "<"},
                                    {"&gt;", ">"},
                                    {"&amp;", "&"}}) {
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), c);
    }
    return text;
}

// The cells of the first table of a flat spreadsheet, row by row.
Sheet CellsOf(const std::string& fods) {
    Sheet sheet;
    for (size_t at = fods.find("<table:table-row"); at != std::string::npos;
         at = fods.find("<table:table-row", at + 1)) {
        const size_t end = fods.find("</table:table-row>", at);
        const std::string_view row = std::string_view(fods).substr(at, end - at);
        std::vector<Cell> cells;
        for (size_t c = row.find("<table:table-cell"); c != std::string_view::npos;
             c = row.find("<table:table-cell", c + 1)) {
            // Only the opening tag is searched for attributes, so neither the cell's text nor a
            // later cell can supply its type or formula.
            const std::string_view tag = row.substr(c, row.find('>', c) - c);
            Cell cell;
            cell.type = Attribute(tag, "office:value-type");
            cell.formula = !Attribute(tag, "table:formula").empty();
            const size_t close = row.find("</table:table-cell>", c);
            const size_t p = row.find("<text:p>", c);
            if (p != std::string_view::npos && p < close) {
                const size_t from = p + 8;
                cell.text = Unescape(std::string(row.substr(from, row.find("</text:p>", from) - from)));
            }
            cells.push_back(cell);
        }
        sheet.push_back(cells);
    }
    return sheet;
}

class CsvInCalc : public DataFolderTest {
protected:
    // Opens `bytes` as Calc opens a comma-separated UTF-8 file, and returns its cells.
    Sheet OpenInCalc(const std::string& name, const std::string& bytes) {
        const fs::path csv = folder_ / (name + ".csv");
        WriteBytes(csv, bytes);
        fs::create_directories(folder_ / "profile");
        // The command changes into the test's folder because soffice writes the converted file to
        // the current directory. A HOME of its own keeps the user's Calc settings out of the
        // result. In the filter options, 44 and 34 are the character codes of the comma and the
        // double quote, and 76 stands for UTF-8.
        const std::string command = "cd '" + folder_.string() + "' && HOME='" +
                                    (folder_ / "profile").string() +
                                    "' soffice --headless --infilter='CSV:44,34,76,1' --convert-to fods '" +
                                    csv.filename().string() + "' >calc.log 2>&1";
        // Not an ASSERT_, which cannot be used in a function that returns a value. After a failed
        // run the log is added to the message.
        EXPECT_EQ(std::system(command.c_str()), 0)
            << "LibreOffice Calc did not run (scripts/setup.sh installs it): "
            << ReadBytes(folder_ / "calc.log");
        return CellsOf(ReadBytes(folder_ / (name + ".fods")));
    }

    static void ExpectNoFormula(const Sheet& sheet) {
        for (size_t r = 0; r < sheet.size(); ++r)
            for (size_t c = 0; c < sheet[r].size(); ++c)
                EXPECT_FALSE(sheet[r][c].formula)
                    << "row " << r << ", column " << c << ": " << sheet[r][c].text;
    }

    static void ExpectText(const Sheet& sheet, size_t row, size_t column, const std::string& shown) {
        // These bounds checks guard the indexing below. They leave only this helper, not the test
        // that called it.
        ASSERT_LT(row, sheet.size());
        ASSERT_LT(column, sheet[row].size());
        EXPECT_EQ(sheet[row][column].type, "string") << shown;
        EXPECT_EQ(sheet[row][column].text, shown);
    }

    // Type and text are both compared, because a number kept as text would look the same on the
    // sheet.
    static void ExpectNumber(const Sheet& sheet, size_t row, size_t column, const std::string& shown) {
        ASSERT_LT(row, sheet.size());
        ASSERT_LT(column, sheet[row].size());
        EXPECT_EQ(sheet[row][column].type, "float") << shown;
        EXPECT_EQ(sheet[row][column].text, shown);
    }
};

TEST_F(CsvInCalc, TheScoresExportShowsFormulaLikeNamesAsTextAndScoresAsNumbers) {
    // Every cell filled and none like its neighbour, so that the columns are where the header says.
    LevelResults once;
    once.tests = 1;
    once.last = -6;
    once.best = -5;
    once.total = -6;
    // Days times 86400 seconds gives midnight of a day inside the week reported on below.
    once.lastTime = DaysFromCivil(2026, 12, 15) * 86400;
    LevelResults twice = once;
    twice.tests = 2;
    const ReportPeriod week = MakeReportPeriod(ReportPeriodKind::Range, 0, 0, DaysFromCivil(2026, 12, 14),
                                               DaysFromCivil(2026, 12, 20));
    const Sheet sheet = OpenInCalc("scores", ScoresCsv({ScoreRow{"=1+1", "Geography", 2, once, 0},
                                                        ScoreRow{"@SUM(1;2)", "+A1", 0, twice, 7}},
                                                       week));
    ExpectNoFormula(sheet);
    // The apostrophe shows in the cell because Calc reads it from the file as part of the text,
    // and it is what keeps Calc from working out the formula.
    ExpectText(sheet, 1, 0, "'=1+1");
    // A leading minus alone does not bring an apostrophe: "-6" is a whole number and stays one, so
    // the column can still be added up.
    ExpectNumber(sheet, 1, 6, "-6");  // Last
    ExpectText(sheet, 2, 0, "'@SUM(1;2)");
    ExpectText(sheet, 2, 1, "'+A1");
    ExpectNumber(sheet, 2, 10, "7");  // High
}

TEST_F(CsvInCalc, TheHistoryShowsFormulaLikeTextsAsText) {
    HistoryRecord r;
    r.time = 1'797'000'000;
    r.computer = "=cmd|' /C calc'!A0";
    r.student = "+SUM(A1)";
    // Starts with a minus but is no number, so it needs the apostrophe, while the score of -2 in
    // the same row must do without it.
    r.subject = "-Owls";
    r.level = 3;
    r.seconds = 30;
    r.wrong = 2;
    r.score = -2;
    // A genuine Arithmetic fact that begins with a negative number; unguarded, Calc could take it
    // for a formula.
    r.questions = "-3+4=1";
    const Sheet sheet = OpenInCalc("history", HistoryFileStart() + HistoryLine(r));
    ExpectNoFormula(sheet);
    ExpectText(sheet, 1, 1, "'=cmd|' /C calc'!A0");
    ExpectText(sheet, 1, 2, "'+SUM(A1)");
    ExpectText(sheet, 1, 3, "'-Owls");
    ExpectNumber(sheet, 1, 8, "-2");
    ExpectText(sheet, 1, 10, "'-3+4=1");
}

TEST_F(CsvInCalc, TheQuestionsExportShowsFormulaLikeTextsAsText) {
    BuildDefaultTests();
    const int subject = AddSubject("Tricks");
    // The five texts mix formulas with plain signed numbers. "=1+1", "@A1" and "-2+3" have to come
    // out as guarded text, "-6" and "+7" as numbers.
    ApplyImport({{0, 2, Question{"=1+1", "-6", "@A1", "+7", "-2+3"}}}, {subject, "", ImportMode::Replace});
    const Sheet sheet = OpenInCalc("questions", ExportSubject(subject));
    ExpectNoFormula(sheet);
    ExpectNumber(sheet, 1, 0, "2");
    ExpectText(sheet, 1, 1, "'=1+1");
    ExpectNumber(sheet, 1, 2, "-6");
    ExpectText(sheet, 1, 3, "'@A1");
    // Calc shows the number 7 without the plus sign that was typed.
    ExpectNumber(sheet, 1, 4, "7");
    ExpectText(sheet, 1, 5, "'-2+3");
}

}  // namespace
}  // namespace lernova::testing
