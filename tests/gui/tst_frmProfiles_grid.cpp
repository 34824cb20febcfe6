// The students window's scores: the grid in both views, the level buttons, the subject
// choice, the view options and the two resets.
#include <QTest>
#include <algorithm>
#include <memory>

#include "support/dialog_answers.h"
#include "support/temp_data_folder.h"
#include "toolkit/twips.h"
#include "tst_frmProfiles_support.h"

using namespace lernova;
using namespace lernova::profiles_test;

namespace {

constexpr int kSubjects = 6;  // the built-in ones: Arithmetic, Spelling, Geography, History, Music, Science

// Fixes the column layout the other checks count on: column 0 holds names, column 1 the Last/High
// mark, column 2 level K and columns 3 to 14 levels 1 to 12, so level n sits in column n + 2. A
// failed QCOMPARE in a helper returns from the helper only; the calling test is marked failed but
// runs on.
void CheckHeading(const FlexGrid& grid, const QString& column0) {
    QCOMPARE(grid.TextMatrix(0, 0), column0);
    QCOMPARE(grid.TextMatrix(0, 1), QString());
    QCOMPARE(grid.TextMatrix(0, 2), QStringLiteral("K"));
    for (int col = 3; col < 15; ++col) QCOMPARE(grid.TextMatrix(0, col), QString::number(col - 2));
    for (int col = 0; col < 15; ++col) QVERIFY(grid.CellFontBoldAt(0, col));
}

// Names, Last/High, colours and the bold level column of every data row.
void CheckRows(const FlexGrid& grid, const QStringList& names, int highlighted, int level) {
    // Each name takes a Last row and a High row below the heading, so three names make 7 rows.
    QCOMPARE(grid.Rows(), 2 * names.size() + 1);
    QCOMPARE(grid.Cols(), 15);
    for (int row = 1; row < grid.Rows(); ++row) {
        // Integer division pairs the rows: 1 and 2 give item 0, 5 and 6 give item 2. The even row
        // of a pair is the High one.
        const int item = (row - 1) / 2;
        const bool high = row % 2 == 0;
        QCOMPARE(grid.TextMatrix(row, 0), names.at(item));
        QCOMPARE(grid.TextMatrix(row, 1), high ? QStringLiteral("High") : QStringLiteral("Last"));
        QVERIFY(grid.CellFontBoldAt(row, 0));
        QVERIFY(grid.CellFontBoldAt(row, 1));
        QCOMPARE(grid.CellAlignmentAt(row, 0), kAlignLeft);
        for (int col = 0; col < 15; ++col) {
            QCOMPARE(grid.CellBackColourAt(row, col), item == highlighted ? kYellow : kWhite);
            if (col >= 1) {
                QCOMPARE(grid.CellAlignmentAt(row, col), kAlignCentre);
                // Comparing two bools checks both directions: High rows must be red and Last rows
                // must not be.
                QCOMPARE(grid.CellForeColourAt(row, col) == kRed, high);
            }
            // Exactly one score column may be bold, the one of the given level: level 3 means
            // column 5. The bold of columns 0 and 1 is checked above, whatever the level.
            if (col >= 2) QCOMPARE(grid.CellFontBoldAt(row, col), col == level + 2);
        }
    }
}

// The order matters: a name's position here is the subject's index in Results, in the subject list
// and in the highlighted argument of CheckRows.
QStringList SubjectNames() {
    return {"Arithmetic", "Spelling", "Geography", "History", "Music", "Science"};
}

void CheckAllScoresZero(const FlexGrid& grid) {
    for (int row = 1; row < grid.Rows(); ++row) {
        for (int col = 2; col < 15; ++col) QCOMPARE(grid.TextMatrix(row, col), QStringLiteral("0"));
    }
}

}  // namespace

// Each test puts a roster into the store, opens its own frmProfiles on it and compares the widgets
// with the globals and, where saving matters, with the students file. The form is local to the
// test, so it is gone before cleanup() takes the answers and the folder away.
class TestProfilesGrid : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and again before every data row, so no row sees
    // scores, levels or files left by another.
    void init() {
        ResetStore();
        folder_ = std::make_unique<TempDataFolder>();
        // Every box must be expected: one that is not fails the test instead of waiting.
        answers_ = std::make_unique<DialogAnswers>();
        BuildDefaultTests();
        gnCurrentSubject = 0;
    }
    // Runs after a failed test too. The two helpers go in the reverse of the order in which init()
    // made them.
    void cleanup() {
        answers_.reset();
        folder_.reset();
    }

    void byStudent();
    void bySubject();
    void equalAdjacentNamesMerge();
    void setTopRow_data();
    void setTopRow();
    void levelButtons_data();
    void levelButtons();
    void levelClickSetsTheStudentsLevel();
    void subjectChoice();
    void switchingTheViewIsSaved();
    void labelKeepsTheOldNameWhileTyping();
    void longNamesShowWholeAsTips();
    void resets_data();
    void resets();
    void screenshots();

private:
    std::unique_ptr<TempDataFolder> folder_;
    std::unique_ptr<DialogAnswers> answers_;
};

// In this view a score of subject s and level n stands in row 2s + 1 for Last or 2s + 2 for High,
// column n + 2. So the 7 is expected at (3, 2), the 9 at (4, 14) and the -2 at (9, 5).
void TestProfilesGrid::byStudent() {
    BuildRoster({{"Ann", 3, true}, {"Ben", 0}});
    gStudents[0].Results[1].LastScore[0] = 7;
    gStudents[0].Results[1].HighScore[12] = 9;
    gStudents[0].Results[4].LastScore[3] = -2;
    gStudents[1].Results[1].LastScore[1] = 5;  // Ben's: not shown
    SaveAndForget(2, true);

    frmProfiles form;
    form.Load();
    const FlexGrid& grid = *form.Grid1;
    QVERIFY(form.optByStudent->isChecked());
    QCOMPARE(grid.Rows(), 2 * kSubjects + 1);
    CheckHeading(grid, QStringLiteral("Subject"));
    // Item 2 is the saved subject, Geography, and 3 is Ann's level, so rows 5 and 6 are yellow and
    // column 5 is bold.
    CheckRows(grid, SubjectNames(), 2, 3);
    QCOMPARE(grid.TextMatrix(3, 2), QStringLiteral("7"));
    QCOMPARE(grid.TextMatrix(4, 14), QStringLiteral("9"));
    QCOMPARE(grid.TextMatrix(9, 5), QStringLiteral("-2"));
    // Ben has a 5 for this very subject and level; the 0 shows that the grid took Ann's scores.
    QCOMPARE(grid.TextMatrix(3, 3), QStringLiteral("0"));
    QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("0"));
    QCOMPARE(grid.SpanAt(1, 0).height(), 2);  // each name spans its two rows
    QCOMPARE(grid.SpanAt(3, 0).height(), 2);
    // The grid's current row is the Last row of the chosen item: 2 * 2 + 1.
    QCOMPARE(grid.Row(), 5);
    QCOMPARE(grid.ColWidthTw(0), 1115);
    QCOMPARE(grid.ColWidthTw(1), 490);
    for (int col = 2; col < 15; ++col) QCOMPARE(grid.ColWidthTw(col), 517);
    QCOMPARE(form.lblStudentOrSubject->text(), QStringLiteral("Ann"));
    QCOMPARE(form.cmbSubject->ListIndex(), 2);
    QCOMPARE(gsCurrentSubject, std::string("Geography"));
}

// A name the grid or the list cannot show whole is its tooltip; one that fits has none.
void TestProfilesGrid::longNamesShowWholeAsTips() {
    const QString longName = QStringLiteral("Alexandrina Konstantinopoulou");
    BuildRoster({{longName.toStdString(), 0, true}, {"Ben", 0}});
    // The view by subject puts the student names into column 0, which is how the long name gets
    // into the grid as well as the list.
    SaveAndForget(1, false);
    frmProfiles form;
    form.Load();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const FlexGrid& grid = *form.Grid1;
    QCOMPARE(grid.TextMatrix(1, 0), longName);
    // CutTextAt returns the full text where it is cut off and an empty string where it fits. Ben's
    // name in row 3 and the score at (1, 2) are the cases that fit.
    QCOMPARE(grid.CutTextAt(grid.CellRect(1, 0).center()), longName);
    QCOMPARE(grid.CutTextAt(grid.CellRect(3, 0).center()), QString());
    QCOMPARE(grid.CutTextAt(grid.CellRect(1, 2).center()), QString());
    const ListBox& list = *form.List1;
    QCOMPARE(list.CutTextAt(list.visualItemRect(list.item(0)).center()), longName);
    QCOMPARE(list.CutTextAt(list.visualItemRect(list.item(1)).center()), QString());
}

// Here the rows belong to students: student i has Last in row 2i + 1 and High in row 2i + 2. Ann's
// -3 is therefore at (1, 2) and Cy's 11 at (6, 14), while (3, 2) must show Ben's 0 for Music and
// not his 99 for Arithmetic.
void TestProfilesGrid::bySubject() {
    BuildRoster({{"Ann", 0}, {"Ben", 5, true}, {"Cy", 1}});
    gStudents[0].Results[4].LastScore[0] = -3;
    gStudents[2].Results[4].HighScore[12] = 11;
    gStudents[1].Results[0].LastScore[0] = 99;  // another subject: not shown
    SaveAndForget(4, false);

    frmProfiles form;
    form.Load();
    const FlexGrid& grid = *form.Grid1;
    QVERIFY(form.optBySubject->isChecked());
    CheckHeading(grid, QStringLiteral("Student"));
    CheckRows(grid, {"Ann", "Ben", "Cy"}, 1, 5);
    QCOMPARE(grid.Rows(), 7);
    QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("-3"));
    QCOMPARE(grid.TextMatrix(6, 14), QStringLiteral("11"));
    QCOMPARE(grid.TextMatrix(3, 2), QStringLiteral("0"));
    QCOMPARE(grid.Row(), 3);
    QCOMPARE(form.lblStudentOrSubject->text(), QStringLiteral("Music"));

    // Choosing another student moves the highlight and the bold column.
    form.List1->SetListIndex(2);
    // Cy is item 2 with level 1, so the highlight moves to rows 5 and 6 and the bold to column 3.
    CheckRows(grid, {"Ann", "Ben", "Cy"}, 2, 1);
}

// Only neighbours merge. The first two students share a name, so rows 1 to 4 become one cell; the
// last one has that name too, but Cy stands between, so it keeps its own two rows.
void TestProfilesGrid::equalAdjacentNamesMerge() {
    SaveRoster({{"", 0, true}, {""}, {"Cy"}, {""}}, 0, false);
    DialogAnswers& none = *answers_;
    frmProfiles form;
    form.Load();
    none.Verify();
    QCOMPARE(form.Grid1->SpanAt(1, 0).height(), 4);
    QCOMPARE(form.Grid1->SpanAt(5, 0).height(), 2);
    QCOMPARE(form.Grid1->SpanAt(7, 0).height(), 2);
}

// Student i has Last in row 2i + 1. The expected top stays as long as that row lies from top to
// top + 17; otherwise the row itself becomes the top, whether it was above or below.
void TestProfilesGrid::setTopRow_data() {
    QTest::addColumn<int>("startTop");         // where the grid was scrolled to before
    QTest::addColumn<QList<int>>("students");  // chosen one after the other
    QTest::addColumn<QList<int>>("topRows");   // the top row after each choice
    QTest::newRow("20th item from the top") << 1 << QList<int>{19} << QList<int>{39};
    // Student 8 is in row 17, inside rows 1 to 18. Student 9 in the next case is in row 19, the
    // first one outside.
    QTest::newRow("within 18 rows: no scroll") << 1 << QList<int>{8} << QList<int>{1};
    QTest::newRow("just past the 18 rows") << 1 << QList<int>{9} << QList<int>{19};
    // The rows are 39, 55, 21 and 1. Row 55 is within 39 to 56, so the top stays at 39; 21 and
    // then 1 lie above the top and become the top themselves.
    QTest::newRow("below, then within, then above")
        << 1 << QList<int>{19, 27, 10, 0} << QList<int>{39, 39, 21, 1};
    // The limit moves with the top: from row 2 it reaches to row 19, so student 9 no longer
    // scrolls, and student 10 in row 21 does.
    QTest::newRow("scrolled by hand to row 2") << 2 << QList<int>{9, 10} << QList<int>{2, 21};
}

void TestProfilesGrid::setTopRow() {
    QFETCH(int, startTop);
    QFETCH(QList<int>, students);
    QFETCH(QList<int>, topRows);
    // 40 students make 81 rows, so even row 39 has 42 more rows below it. The first student is the
    // current one, which lets the form open with row 1 at the top.
    std::vector<StudentRow> rows(40);
    rows[0].current = true;
    for (size_t i = 0; i < rows.size(); ++i) rows[i].name = "Student " + std::to_string(i + 1);
    SaveRoster(rows, 0, false);

    frmProfiles form;
    form.Load();
    form.show();
    // The expected rows assume that at least 18 rows are visible; a smaller grid fails here and
    // not with a puzzling top row later.
    QVERIFY(form.Grid1->VisibleRows() >= 18);
    QCOMPARE(form.Grid1->TopRow(), 1);
    form.Grid1->SetTopRow(startTop);
    for (int step = 0; step < students.size(); ++step) {
        form.List1->SetListIndex(students[step]);
        QCOMPARE(form.Grid1->Row(), 2 * students[step] + 1);
        QCOMPARE(form.Grid1->TopRow(), topRows[step]);
    }
}

void TestProfilesGrid::levelButtons_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QList<int>>("missing");  // levels the subject cannot test
    QTest::addColumn<int>("studentLevel");
    QTest::addColumn<int>("shown");  // the level button selected
    QTest::newRow("no 11 and 12, level 12") << 1 << QList<int>{11, 12} << 12 << 10;
    QTest::newRow("no 11 and 12, level 4") << 1 << QList<int>{11, 12} << 4 << 4;
    // The selection goes to the highest level left, 11, and not to a neighbour of the missing 5.
    QTest::newRow("Arithmetic without 5 and 12, level 5") << 0 << QList<int>{5, 12} << 5 << 11;
    // With no level left the selection falls to 0, although that button is disabled as well.
    QTest::newRow("nothing to test, level 6")
        << 3 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12} << 6 << 0;
}

// Only the levels the subject can test are enabled; a selection that must move goes to
// the highest one, while the student keeps the stored level (and its bold column).
void TestProfilesGrid::levelButtons() {
    QFETCH(int, subject);
    QFETCH(QList<int>, missing);
    QFETCH(int, studentLevel);
    QFETCH(int, shown);
    // First every level is made testable, whatever the built-in tests contain, and only then are
    // the missing ones taken away; the other way round this loop would fill them again. Arithmetic
    // needs a non-empty operations string, the other subjects a LastQuestion of at least 0, where
    // -1 means no questions.
    for (int level = 0; level < kLevelCount; ++level) {
        if (subject == 0) {
            if (gsOperations[static_cast<size_t>(level)].empty())
                gsOperations[static_cast<size_t>(level)] = "+";
        } else {
            int32_t& last =
                gSubjectLevels[static_cast<size_t>(subject)].LastQuestion[static_cast<size_t>(level)];
            last = std::max(last, 0);
        }
    }
    for (const int level : missing) {
        if (subject == 0) {
            gsOperations[static_cast<size_t>(level)].clear();
        } else {
            gSubjectLevels[static_cast<size_t>(subject)].LastQuestion[static_cast<size_t>(level)] = -1;
        }
    }
    SaveRoster({{"Ann", studentLevel, true}, {"Ben", 0}}, subject, true);

    frmProfiles form;
    form.Load();
    for (int level = 0; level < kLevelCount; ++level) {
        QCOMPARE(form.optLevel(level)->isEnabled(), !missing.contains(level));
    }
    QCOMPARE(form.optLevel.Selected(), shown);
    // Moving the selection must not write back to the student: in the first case button 10 is
    // selected while Ann stays at level 12, with column 14 bold.
    QCOMPARE(gStudents[0].Level, studentLevel);
    for (int row = 1; row < form.Grid1->Rows(); ++row)
        QVERIFY(form.Grid1->CellFontBoldAt(row, studentLevel + 2));
    form.Unload();
    // Closing the form hands on the student's stored level, not the one of the button shown.
    QCOMPARE(gnCurrentLevel, studentLevel);
}

// A click by the user, unlike a selection the form moves itself, does change the level: of the
// current student only, in memory, in the bold column and in the file.
void TestProfilesGrid::levelClickSetsTheStudentsLevel() {
    SaveRoster({{"Ann", 2, true}, {"Ben", 7}});
    frmProfiles form;
    form.Load();
    form.show();
    QTest::mouseClick(form.optLevel(6), Qt::LeftButton);
    QCOMPARE(gStudents[0].Level, 6);
    QCOMPARE(gStudents[1].Level, 7);
    CheckRows(*form.Grid1, SubjectNames(), 0, 6);
    form.Unload();
    QCOMPARE(gnCurrentLevel, 6);
    QCOMPARE(StudentsOnDisk()->students.at(0).Level, 6);
}

void TestProfilesGrid::subjectChoice() {
    SaveRoster({{"Ann", 0, true}, {"Ben", 0}});
    frmProfiles form;
    form.Load();
    form.cmbSubject->SetListIndex(3);
    QCOMPARE(gnCurrentSubject, 3);
    QCOMPARE(gsCurrentSubject, std::string("History"));
    CheckRows(*form.Grid1, SubjectNames(), 3, 0);
    // By student, a new subject moves only the highlight and the label keeps the student's name.
    // By subject, the label names the subject and so follows the choice.
    QCOMPARE(form.lblStudentOrSubject->text(), QStringLiteral("Ann"));

    form.optBySubject->click();
    form.cmbSubject->SetListIndex(5);
    QCOMPARE(form.lblStudentOrSubject->text(), QStringLiteral("Science"));
    form.Unload();
    QCOMPARE(StudentsOnDisk()->currentSubject, 5);
}

void TestProfilesGrid::switchingTheViewIsSaved() {
    SaveRoster({{"Ann", 0, true}, {"Ben", 0}, {"Cy", 0}}, 1, true);
    frmProfiles form;
    form.Load();
    form.show();
    QTest::mouseClick(form.optBySubject, Qt::LeftButton);
    QVERIFY(!gbShowByStudent);
    CheckHeading(*form.Grid1, QStringLiteral("Student"));
    CheckRows(*form.Grid1, {"Ann", "Ben", "Cy"}, 0, 0);
    QCOMPARE(form.lblStudentOrSubject->text(), QStringLiteral("Spelling"));
    form.Unload();
    const QByteArray bytes = FileBytes(gsStudentsFile);
    // The file's first two bytes hold the view: 0000 for by subject, and ffff for by student, as
    // checked at the end.
    QCOMPARE(bytes.left(2), QByteArray::fromHex("0000"));

    gStudents.clear();  // the next opening reads everything back
    // Set to the opposite of what was saved, so that optBySubject can come up checked only if the
    // view was really read from the file.
    gbShowByStudent = true;
    frmProfiles again;
    again.Load();
    QVERIFY(again.optBySubject->isChecked());
    again.show();
    QTest::mouseClick(again.optByStudent, Qt::LeftButton);
    QVERIFY(gbShowByStudent);
    CheckHeading(*again.Grid1, QStringLiteral("Subject"));
    QCOMPARE(again.lblStudentOrSubject->text(), QStringLiteral("Ann"));
    again.Unload();
    QCOMPARE(FileBytes(gsStudentsFile).left(2), QByteArray::fromHex("ffff"));
}

void TestProfilesGrid::labelKeepsTheOldNameWhileTyping() {
    SaveRoster({{"Ann", 0, true}, {"Ben", 0}});
    frmProfiles form;
    form.Load();
    form.show();
    // With the old name selected, the typed letters replace it instead of being added to it.
    form.txtStudent->selectAll();
    QTest::keyClicks(form.txtStudent, QStringLiteral("Zoe"));
    QCOMPARE(form.lblStudentOrSubject->text(), QStringLiteral("Ann"));
    QCOMPARE(form.List1->ItemText(0), QStringLiteral("Zoe"));
    // Choosing another student and coming back renews the label; typing alone changes only the
    // list entry.
    form.List1->SetListIndex(1);
    form.List1->SetListIndex(0);
    QCOMPARE(form.lblStudentOrSubject->text(), QStringLiteral("Zoe"));
}

void TestProfilesGrid::resets_data() {
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("this student, OK") << false << true;
    QTest::newRow("this student, Cancel") << false << false;
    QTest::newRow("all students, OK") << true << true;
    QTest::newRow("all students, Cancel") << true << false;
}

void TestProfilesGrid::resets() {
    QFETCH(bool, all);
    QFETCH(bool, confirmed);
    BuildRoster({{"Ann", 0}, {"Ben", 0, true}, {"Cy", 0}});
    for (Student& student : gStudents) {
        for (StudentResult& result : student.Results) {
            // The values differ from zero and from each other, so a score that was reset, or a
            // Last and High that were swapped, cannot pass for an untouched one.
            result.LastScore.fill(3);
            result.HighScore.fill(-4);
        }
    }
    const std::vector<Student> before = gStudents;
    // The view matches the reset. By student, the grid shows only Ben's scores, so it must be all
    // zeros even though Ann and Cy keep theirs; by subject it shows every student, which suits the
    // reset of all.
    SaveAndForget(2, !all);

    frmProfiles form;
    form.Load();
    DialogAnswers& answers = *answers_;
    const QString title = all ? QStringLiteral("Confirm Reset ALL Student Totals")
                              : QStringLiteral("Confirm Reset Student's Totals");
    // The answer has to be queued before the click, because the click itself opens the box and
    // needs it there.
    if (confirmed) {
        answers.Ok(title);
    } else {
        answers.Cancel(title);
    }
    (all ? form.cmdResetTotals_All : form.cmdResetTotals_Student)->click();
    answers.Verify();
    QCOMPARE(answers.Shown().at(0).prompt,
             all ? QStringLiteral("Reset the scores of all 3 students?")
                 : QStringLiteral("Reset the scores of the student Ben?"));

    for (size_t i = 0; i < gStudents.size(); ++i) {
        // Ben, index 1, is the current student. The comparison below works both ways: results must
        // be blank where a reset is expected and must not be blank elsewhere.
        const bool reset = confirmed && (all || i == 1);
        QCOMPARE(gStudents[i].Results.size(), size_t{kSubjects});
        for (const StudentResult& result : gStudents[i].Results) {
            QCOMPARE(result == StudentResult{}, reset);
        }
        if (!reset) QCOMPARE(gStudents[i].Results, before[i].Results);
    }
    if (confirmed) {
        CheckAllScoresZero(*form.Grid1);
    } else {
        QCOMPARE(form.Grid1->TextMatrix(1, 2), QStringLiteral("3"));
        QCOMPARE(form.Grid1->TextMatrix(2, 2), QStringLiteral("-4"));
    }
}

// With LERNOVA_SCREENSHOT_DIR set: pictures of both views for the documentation.
void TestProfilesGrid::screenshots() {
    const QString dir = qEnvironmentVariable("LERNOVA_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("LERNOVA_SCREENSHOT_DIR is not set");
    BuildRoster({{"Ann Lee", 3, true},
                 {"Ben Okafor", 2},
                 {"Cy Ramos", 5},
                 {"Dot Meyer", 1},
                 {"Eve Novak", 3},
                 {"Finn Berg", 0},
                 {"Gus Tanaka", 4}});
    for (size_t s = 0; s < gStudents.size(); ++s) {
        for (size_t subject = 0; subject < gStudents[s].Results.size(); ++subject) {
            StudentResult& result = gStudents[s].Results[subject];
            for (size_t level = 0; level < 6; ++level) {
                // Gives varied but repeatable scores from -3 to 13: s = 1, subject = 2, level = 3
                // gives 26 % 17 - 3 = 6. The arithmetic is unsigned, so a remainder below 3 wraps
                // round and the cast to int16_t makes it negative again: 0 becomes -3.
                const auto last = static_cast<int16_t>((s * 7 + subject * 5 + level * 3) % 17 - 3);
                result.LastScore[level] = last;
                // High is always above Last, and at least 4 even where Last is negative.
                result.HighScore[level] = static_cast<int16_t>(std::max<int>(last, 0) + 4);
            }
        }
    }
    SaveAndForget(1, true);
    frmProfiles form;
    form.Load();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // An unset or non-numeric variable gives 0, which leaves the plain wait of 200 ms before each
    // picture.
    const int hold = qEnvironmentVariableIntValue("LERNOVA_SCREENSHOT_HOLD_MS");
    QTest::qWait(200 + hold);
    QVERIFY(form.grab().save(dir + QStringLiteral("/frmProfiles-by-student.png")));
    QTest::mouseClick(form.optBySubject, Qt::LeftButton);
    QTest::qWait(200 + hold);
    QVERIFY(form.grab().save(dir + QStringLiteral("/frmProfiles-by-subject.png")));
}

// The class has Q_OBJECT in a .cpp file, so its moc output must be included here, after the class
// definition, or the test does not link.
QTEST_MAIN(TestProfilesGrid)
#include "tst_frmProfiles_grid.moc"
