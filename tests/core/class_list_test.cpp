// The class list from a spreadsheet or a text file, every refused row with its reason, and the
// class written out with levels and extra time and read back.
#include <gtest/gtest.h>

#include "../store/file_test_support.h"
#include "store/store.h"
#include "teacher/core/class_list.h"
#include "teacher/core/csv.h"

namespace {

using namespace lernova;

// Ann is in the class before each test, which is what lets a row with her name be refused as
// already there.
class ClassList : public lernova::testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        BuildDefaultTests();
        gStudents[static_cast<size_t>(AddStudent())].Name = "Ann";
    }
};

std::vector<std::pair<std::string, int>> Good(const ClassListFile& file) {
    std::vector<std::pair<std::string, int>> rows;
    for (const ClassListRow& row : file.good) rows.emplace_back(row.name, row.level);
    return rows;
}

TEST_F(ClassList, ReadsOneNameALineOrAColumnNamedNameOrStudent) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::pair<std::string, int>> good;
    };
    // The byte EB is ë in the Windows and Latin-1 encodings and not valid UTF-8 here, yet the name
    // has to arrive as UTF-8. Blank lines are passed over, blanks around fields are dropped, and K
    // or a missing level becomes 0. Without a header, an unreadable level such as "x" also becomes
    // 0 and the row is still taken.
    const std::vector<Case> cases = {
        {"a text file", "Ben\r\nCy Dale\r\n\r\nZo\xEB\r\n", {{"Ben", 0}, {"Cy Dale", 0}, {"Zoë", 0}}},
        {"a CSV file with levels", "\xEF\xBB\xBFStudent;Level;Notes\n Ben ;3;tall\nCy;K;\n", {{"Ben", 3}, {"Cy", 0}}},
        {"Name after other columns", "Id,Name\n7,Ben\n", {{"Ben", 0}}},
        {"no header, a level beside", "Ben,4\nCy,x\n", {{"Ben", 4}, {"Cy", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClassListFile file = ReadClassListBytes(c.bytes);
        ASSERT_EQ(file.error, "");
        EXPECT_TRUE(file.bad.empty());
        EXPECT_EQ(Good(file), c.good);
    }
    // A column with an unknown heading does not stop the import; its heading is reported so that
    // the teacher can be told.
    EXPECT_EQ(ReadClassListBytes("Student;Level;Notes\nBen;3;tall\n").ignoredColumns,
              (std::vector<std::string>{"Notes"}));
    EXPECT_NE(ReadClassListBytes("").error, "");
    // These bytes open a ZIP archive, which is what an .xlsx workbook is. The file is refused as a
    // whole instead of being read as rows of names.
    EXPECT_NE(ReadClassListBytes(std::string("PK\x03\x04xx", 6)).error, "");
}

TEST_F(ClassList, RefusesEachBadRowWithItsLineAndReason) {
    const ClassListFile file = ReadClassListBytes(
        "Name,Level\n"                                  // 1
        "Ben,2\n"                                       // 2
        "Ann,1\n"                                       // 3: in the class
        "Ben,5\n"                                       // 4: twice
        "An extraordinarily long name of a child,3\n"  // 5
        "Smiley \xE2\x98\xBA,1\n"                       // 6
        "Dee,13\n"                                      // 7
        ",4\n");                                        // 8
    ASSERT_EQ(file.error, "");
    EXPECT_EQ(Good(file), (std::vector<std::pair<std::string, int>>{{"Ben", 2}}));
    const std::vector<std::pair<size_t, std::string>> expected = {
        {3, "\"Ann\" is already in the class."},
        {4, "\"Ben\" is in the file twice; the first is taken."},
        {5, "The name is 39 characters long; at most 30 fit."},
        {6, "The students file cannot hold the characters \"\xE2\x98\xBA\" of the name."},
        {7, "There is no level \"13\": the levels are K (or 0) and 1 to 12."},
        {8, "The row has no name."},
    };
    // An assertion that stops the test, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(file.bad.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(file.bad[i].line, expected[i].first);
        EXPECT_EQ(file.bad[i].reason, expected[i].second);
    }
    EXPECT_EQ(ClassListSummary(file), "1 student can be imported; 6 rows cannot.");
}

// Exported with levels and extra time; imported into an empty class, the same names and levels.
TEST_F(ClassList, AnExportedClassImportsBackWhole) {
    // The names hold what a CSV file could spoil: a semicolon and quotes, and a leading = that a
    // spreadsheet would take for a formula.
    ApplyClassList({{0, "Ben; \"B\"", 4}, {0, "=Cy", 12}});
    gStudents[0].Level = 2;
    TeacherSettings settings;
    // Settings are stored under the student's Id together with the name, so both have to belong to
    // the same student.
    settings.SetExtraTime(gStudents[1].Id, "Ben; \"B\"", ExtraTime::Percent(50), gStudents);
    settings.SetReadAloud(gStudents[1].Id, "Ben; \"B\"", true);
    // Reading aloud has three states: Ann has no setting and exports an empty field, true exports
    // "Yes" and false exports "No".
    settings.SetReadAloud(gStudents[2].Id, "=Cy", false);
    const std::string bytes = ExportClassList(settings);
    const CsvTable table = ParseCsv(bytes);
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0].fields, (std::vector<std::string>{"Name", "Level", "Extra time", "Reads aloud"}));
    EXPECT_EQ(table.rows[1].fields[3], "");  // as the level says
    EXPECT_EQ(table.rows[2].fields, (std::vector<std::string>{"Ben; \"B\"", "4", "50%", "Yes"}));
    EXPECT_EQ(table.rows[3].fields[3], "No");
    const std::vector<Student> before = gStudents;
    // The class has to be emptied first, or the import would refuse the exported names as already
    // in the class. The copy above keeps what to compare with.
    gStudents.clear();
    const ClassListFile back = ReadClassListBytes(bytes);
    ASSERT_EQ(back.error, "");
    EXPECT_TRUE(back.bad.empty());
    // The export writes more than the import takes back: extra time and reading aloud come back
    // only as ignored columns.
    EXPECT_EQ(back.ignoredColumns, (std::vector<std::string>{"Extra time", "Reads aloud"}));
    ASSERT_EQ(back.good.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(back.good[i].name, before[i].Name);
        EXPECT_EQ(back.good[i].level, before[i].Level);
    }
}

}  // namespace
