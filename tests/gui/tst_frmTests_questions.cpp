// The editor's questions of a multiple-choice subject: the grid, typing through to the store,
// adding, deleting and moving questions between levels.
#include <QtTest>

#include "tst_frmTests_common.h"

using namespace lernova;
using namespace lernova::editor_test;

namespace {

// The texts of a question, told apart by level and index: "q 7.2", "a 7.2", ...
Question Texts(int level, int index) {
    // The level goes in as its number, so a level-K question reads "q 0.0" although the grid shows
    // that level as "K".
    const std::string id = std::to_string(level) + "." + std::to_string(index);
    return Question{"q " + id, "a " + id, "w1 " + id, "w2 " + id, "w3 " + id};
}

// Takes the fixed column 0 along and goes by the grid's own column count, so comparing the list
// with an expected row also fails on a missing or extra column.
QStringList RowTexts(const FlexGrid* grid, int row) {
    QStringList texts;
    for (int col = 0; col < grid->Cols(); ++col) texts << grid->TextMatrix(row, col);
    return texts;
}

// Lists the texts in the grid's column order: level, question, right answer, three wrong answers.
// The level is passed as the text shown, since level 0 appears as "K" and not as "0".
QStringList ExpectedRow(const char* level, const Question& q) {
    return {QString::fromLatin1(level),       QString::fromStdString(q.Question),
            QString::fromStdString(q.Answer), QString::fromStdString(q.Wrong1),
            QString::fromStdString(q.Wrong2), QString::fromStdString(q.Wrong3)};
}

}  // namespace

// Each test starts from the store that init() builds, opens the editor on it and then checks the
// grid, the fields and the store against each other. With the questions of init() the grid rows
// are: 1 and 2 for level K, 3 for level 3, and 4 to 6 for level 7. Many row numbers in the tests
// rest on this layout, so a change to init() shifts them. The form is a local of each test and is
// gone before cleanup() resets the store.
class tst_frmTests_questions : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Destroying the Fixture runs ResetAll(). It also leaves the pointer empty, which the next
    // init() relies on.
    void cleanup() { fixture_.reset(); }

    void gridListsTheQuestionsByLevelAndIndex();
    void clickingARowLoadsItsFields();
    void typingWritesThroughOnEveryKeystroke();
    void addQuestionAppendsToTheSelectedLevel();
    void addQuestionBeyondTheTableGrowsEveryBank();
    void deleteTheMiddleOfThree();
    void deleteTheLastRow();
    void deleteCancelledChangesNothing();
    void theLastQuestionCannotBeDeleted();
    void twoQuestionsOnDifferentLevelsCanBeDeleted();
    void movingAQuestionToAnotherLevel();
    void theQuestionMovesWhenTheLevelIsChosen();
    void choosingTheSameLevelMovesTheQuestionToItsEnd();
    void movingTheOnlyQuestionOfALevelRemovesTheLevel();
    void insertAndDeleteKeysOnTheGrid();
    void adjacentLevelsBelongToOneSubject();
    void scrollingKeepsTheCurrentRowInView();
    void aSubjectWithoutQuestionsIsNotCorrupted();
    void theEditedQuestionsRowIsMarked();
    void tabFollowsTheReadingOrder_data();
    void tabFollowsTheReadingOrder();

private:
    // Held by pointer because QtTest runs all slots on one object, while the store and the data
    // folder have to be new for each slot.
    std::unique_ptr<Fixture> fixture_;
    // Index of the subject added by init(); -1 until then.
    int subject_ = -1;
};

// An added subject whose levels K, 3 and 7 hold 2, 1 and 3 questions.
void tst_frmTests_questions::init() {
    // Must come first, as the Fixture resets and fills the store that the lines below change. The
    // pointer has to be empty here: an old Fixture would be destroyed after the new one was built,
    // and its ResetAll() would wipe the new store.
    fixture_ = std::make_unique<Fixture>();
    subject_ = AddSubject("Trivia");
    SubjectLevels& levels = gSubjectLevels[static_cast<size_t>(subject_)];
    // LastQuestion holds the highest index in use at a level, not a count, so -1 means no
    // question. Clearing every level first makes the three levels below the only ones in use.
    levels.LastQuestion.fill(-1);
    levels.LastQuestion[0] = 1;
    levels.LastQuestion[3] = 0;
    levels.LastQuestion[7] = 2;
    // The bound is inclusive because it is an index: level 7 with LastQuestion 2 gets the texts
    // for indices 0, 1 and 2.
    for (int level : {0, 3, 7})
        for (int index = 0; index <= levels.LastQuestion[static_cast<size_t>(level)]; ++index)
            QuestionAt(subject_, level, index) = Texts(level, index);
    // Has to be set before the editor is opened, which shows the current subject. FillStore() left
    // it at 0, the arithmetic subject.
    gnCurrentSubject = subject_;
}

void tst_frmTests_questions::gridListsTheQuestionsByLevelAndIndex() {
    auto form = OpenEditor();
    FlexGrid* grid = form->Grid1;
    QCOMPARE(grid->Cols(), 6);
    QCOMPARE(grid->FixedRows(), 1);
    QCOMPARE(RowTexts(grid, 0), (QStringList{"Level", "Question", "Right Answer", "Wrong Answer1",
                                             "Wrong Answer2", "Wrong Answer3"}));
    const int widths[] = {550, 4702, 1552, 1552, 1552, 1552};
    for (int col = 0; col < 6; ++col) {
        QCOMPARE(grid->ColWidthTw(col), widths[col]);
        QVERIFY(grid->CellFontBoldAt(0, col));
        QCOMPARE(grid->CellAlignmentAt(0, col), kAlignCentre);
    }

    // One header row and 2 + 1 + 3 questions.
    QCOMPARE(grid->Rows(), 7);
    const char* levels[] = {"K", "K", "3", "7", "7", "7"};
    const int indices[] = {0, 1, 0, 0, 1, 2};
    const int levelNumbers[] = {0, 0, 3, 7, 7, 7};
    for (int row = 1; row <= 6; ++row) {
        // RowData is the question's index within its level, not within the subject. Together with
        // the level it finds the question in the store: row 5 is level 7, index 1.
        QCOMPARE(grid->RowData(row), indices[row - 1]);
        QCOMPARE(RowTexts(grid, row),
                 ExpectedRow(levels[row - 1], Texts(levelNumbers[row - 1], indices[row - 1])));
        QCOMPARE(grid->CellAlignmentAt(row, 1), kAlignLeft);
        QVERIFY(!grid->CellFontBoldAt(row, 1));
    }

    // The first question is selected and loaded.
    QCOMPARE(grid->Row(), 1);
    QCOMPARE(form->cmbLevel->Text(), QStringLiteral("K"));
    QCOMPARE(form->mnLevel, 0);
    // Box n shows column n of the selected row, so the same number serves for both.
    for (int field = 1; field <= 5; ++field) QCOMPARE(form->txt(field)->Text(), grid->TextMatrix(1, field));
    // The first entry is a filler, because the boxes count from 1.
    const int limits[] = {0, 100, 40, 50, 40, 50};
    for (int field = 1; field <= 5; ++field) QCOMPARE(form->txt(field)->maxLength(), limits[field]);
}

void tst_frmTests_questions::clickingARowLoadsItsFields() {
    auto form = OpenEditor();
    // Row 5 is the second level-7 question, after two rows for K, one for level 3 and one for
    // level 7. Column 2 shows that a click anywhere in the row selects the whole question.
    ClickCell(form->Grid1, 5, 2);
    QCOMPARE(form->Grid1->Row(), 5);
    QCOMPARE(form->cmbLevel->Text(), QStringLiteral("7"));
    QCOMPARE(form->mnLevel, 7);
    QCOMPARE(form->txt(1)->Text(), QStringLiteral("q 7.1"));
    QCOMPARE(form->txt(5)->Text(), QStringLiteral("w3 7.1"));
    // Loading the fields changed nothing in the store.
    QCOMPARE(QuestionAt(subject_, 7, 1), Texts(7, 1));
}

void tst_frmTests_questions::typingWritesThroughOnEveryKeystroke() {
    auto form = OpenEditor();
    ClickCell(form->Grid1, 3, 0);  // the level-3 question
    TextBox* answer = form->txt(2);
    answer->setFocus();
    answer->clear();
    // Emptying the box is a change too and must reach the store before anything is typed.
    QCOMPARE(QuestionAt(subject_, 3, 0).Answer, std::string());
    const QString typed = QStringLiteral("Paris & Co");
    for (int i = 0; i < typed.size(); ++i) {
        // Keys go in one at a time so that grid and store can be compared after each: after the
        // third, both must hold "Par". The space and the ampersand must arrive as typed.
        QTest::keyClick(answer, typed.at(i).toLatin1());
        const QString sofar = typed.left(i + 1);
        QCOMPARE(form->Grid1->TextMatrix(3, 2), sofar);
        QCOMPARE(QuestionAt(subject_, 3, 0).Answer, sofar.toStdString());
    }
    // Only that field of that question changed.
    Question expected = Texts(3, 0);
    expected.Answer = "Paris & Co";
    QCOMPARE(QuestionAt(subject_, 3, 0), expected);
    // Same index 0 on another level, which would change if the level were mixed up when writing.
    QCOMPARE(QuestionAt(subject_, 7, 0), Texts(7, 0));

    // A box refuses what goes beyond its limit.
    form->txt(2)->clear();
    // 45 characters are typed into a box that takes 40, and the store must hold exactly those 40.
    QTest::keyClicks(form->txt(2), QString(45, QLatin1Char('x')));
    QCOMPARE(QuestionAt(subject_, 3, 0).Answer.size(), size_t{40});
}

void tst_frmTests_questions::addQuestionAppendsToTheSelectedLevel() {
    auto form = OpenEditor();
    ClickCell(form->Grid1, 3, 1);
    QTest::mouseClick(form->cmdAdd, Qt::LeftButton);

    // Level 3 had one question at index 0, so the new one gets index 1 and LastQuestion goes from
    // 0 to 1.
    QCOMPARE(LastQuestion(subject_, 3), 1);
    QCOMPARE(QuestionAt(subject_, 3, 1), Question{});
    QCOMPARE(form->Grid1->Rows(), 8);
    QCOMPARE(form->Grid1->Row(), 4);  // right after the old level-3 row
    QCOMPARE(form->Grid1->TextMatrix(4, 0), QStringLiteral("3"));
    QCOMPARE(form->Grid1->RowData(4), 1);
    // The first level-7 row has moved down from row 4 to row 5 to make room.
    QCOMPARE(form->Grid1->TextMatrix(5, 0), QStringLiteral("7"));
    for (int field = 1; field <= 5; ++field) QCOMPARE(form->txt(field)->Text(), QString());
    QCOMPARE(QApplication::focusWidget(), form->txt(1));

    // Sent to whatever has the focus, so this works only if adding has put the user straight into
    // the Question box of the new row.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("New one"));
    QCOMPARE(form->Grid1->TextMatrix(4, 1), QStringLiteral("New one"));
    QCOMPARE(QuestionAt(subject_, 3, 1).Question, std::string("New one"));
    QCOMPARE(QuestionAt(subject_, 3, 0), Texts(3, 0));
    QVERIFY(!FileExists(gsTestsFile));  // questions reach the file at close
}

void tst_frmTests_questions::addQuestionBeyondTheTableGrowsEveryBank() {
    // Level 7 fills its table: indices 0..gnMaxQuestion.
    QCOMPARE(gnMaxQuestion, 11);
    // With indices 0 to 11 in use, the next question at level 7 no longer fits. The table size
    // gnMaxQuestion is shared by all subjects, so one full level makes every bank grow.
    gSubjectLevels[static_cast<size_t>(subject_)].LastQuestion[7] = gnMaxQuestion;
    for (int index = 0; index <= gnMaxQuestion; ++index) QuestionAt(subject_, 7, index) = Texts(7, index);
    // Copied after level 7 is filled, so that the comparison below covers those texts as well.
    const auto banks = gSubjectQuestions;
    auto form = OpenEditor();
    ClickCell(form->Grid1, 5, 0);
    form->cmdAdd_Click();

    QCOMPARE(gnMaxQuestion, 12);
    QCOMPARE(LastQuestion(subject_, 7), 12);
    for (size_t s = 0; s < gSubjectQuestions.size(); ++s) {
        // Indices 0 to 12 make 13 places per level, also in the subjects that got no new question.
        QCOMPARE(gSubjectQuestions[s].Questions.IndexCount(), 13);
        // Growing must leave each old question at its level and index. If the places were merely
        // extended without regard to the level, texts would turn up under the wrong one.
        for (int level = 0; level < kLevelCount; ++level)
            for (int index = 0; index <= 11; ++index)
                QCOMPARE(gSubjectQuestions[s].Questions(level, index), banks[s].Questions(level, index));
    }
    // Level 7 is the highest level in use here, so its new question is the last row of the grid.
    QCOMPARE(form->Grid1->Row(), form->Grid1->Rows() - 1);
    QCOMPARE(form->Grid1->RowData(form->Grid1->Row()), 12);
}

void tst_frmTests_questions::deleteTheMiddleOfThree() {
    auto form = OpenEditor();
    ClickCell(form->Grid1, 5, 0);  // level 7, index 1
    DialogAnswers answers;
    // The answer is lined up before the click, because the dialog opens and has to be answered
    // before mouseClick() returns.
    answers.Ok(QStringLiteral("Confirm Delete Question"));
    QTest::mouseClick(form->cmdDelete, Qt::LeftButton);
    QVERIFY(answers.Verify());
    QCOMPARE(answers.Shown().at(0).prompt, QStringLiteral("Delete the question \"q 7.1\" of level 7?"));

    QCOMPARE(LastQuestion(subject_, 7), 1);
    QCOMPARE(QuestionAt(subject_, 7, 0), Texts(7, 0));
    // Deleting closes the gap: the question at index 2 slides down to index 1, and LastQuestion
    // drops from 2 to 1.
    QCOMPARE(QuestionAt(subject_, 7, 1), Texts(7, 2));
    QCOMPARE(form->Grid1->Rows(), 6);
    // The former third took the deleted row's place and is selected.
    QCOMPARE(form->Grid1->Row(), 5);
    // The row number stays 5 and so does the index 1, but the text is now that of the former index
    // 2. The fields must therefore be loaded again even though the selection did not move.
    QCOMPARE(form->Grid1->RowData(5), 1);
    QCOMPARE(form->txt(1)->Text(), QStringLiteral("q 7.2"));
    QCOMPARE(QApplication::focusWidget(), form->Grid1);
}

void tst_frmTests_questions::deleteTheLastRow() {
    auto form = OpenEditor();
    ClickCell(form->Grid1, 6, 0);
    DialogAnswers answers;
    answers.Ok(QStringLiteral("Confirm Delete Question"));
    form->cmdDelete_Click();
    QVERIFY(answers.Verify());
    QCOMPARE(LastQuestion(subject_, 7), 1);
    QCOMPARE(form->Grid1->Rows(), 6);
    // No row follows the deleted one, so the selection steps back from row 6 to row 5.
    QCOMPARE(form->Grid1->Row(), 5);
    QCOMPARE(form->txt(1)->Text(), QStringLiteral("q 7.1"));
}

void tst_frmTests_questions::deleteCancelledChangesNothing() {
    auto form = OpenEditor();
    ClickCell(form->Grid1, 2, 0);
    // Whole copies of banks and levels, so a change in any subject would show and not just one in
    // the selected question.
    const auto banks = gSubjectQuestions;
    const auto levels = gSubjectLevels;
    DialogAnswers answers;
    answers.Cancel(QStringLiteral("Confirm Delete Question"));
    form->cmdDelete_Click();
    QVERIFY(answers.Verify());
    QCOMPARE(gSubjectQuestions, banks);
    QCOMPARE(gSubjectLevels, levels);
    QCOMPARE(form->Grid1->Rows(), 7);
    QCOMPARE(form->Grid1->Row(), 2);
}

void tst_frmTests_questions::theLastQuestionCannotBeDeleted() {
    gSubjectLevels[static_cast<size_t>(subject_)].LastQuestion.fill(-1);
    gSubjectLevels[static_cast<size_t>(subject_)].LastQuestion[5] = 0;
    auto form = OpenEditor();
    QCOMPARE(form->Grid1->Rows(), 2);
    DialogAnswers answers;
    // The refusal is the one dialog expected here.
    answers.StopOk(QStringLiteral("Unable to Delete Question"));  // and no confirmation
    form->cmdDelete_Click();
    QVERIFY(answers.Verify());
    QCOMPARE(answers.Shown().at(0).prompt,
             QStringLiteral("Each Subject must contain at least one Question."));
    QCOMPARE(LastQuestion(subject_, 5), 0);
    QCOMPARE(form->Grid1->Rows(), 2);
}

void tst_frmTests_questions::twoQuestionsOnDifferentLevelsCanBeDeleted() {
    gSubjectLevels[static_cast<size_t>(subject_)].LastQuestion.fill(-1);
    // Two questions in the subject, but each the only one of its level. The rule that one must
    // remain counts over the subject, so either may be deleted.
    gSubjectLevels[static_cast<size_t>(subject_)].LastQuestion[0] = 0;
    gSubjectLevels[static_cast<size_t>(subject_)].LastQuestion[5] = 0;
    // init() wrote no texts for level 5, so the question needs some to be recognised by. The
    // level-K one still has its own.
    QuestionAt(subject_, 5, 0) = Texts(5, 0);
    auto form = OpenEditor();
    DialogAnswers answers;
    answers.Ok(QStringLiteral("Confirm Delete Question"));
    form->cmdDelete_Click();  // the level-K one
    QVERIFY(answers.Verify());
    // The level is empty now, and its row is gone from the grid. The level-5 question moves up to
    // row 1 and is loaded.
    QCOMPARE(LastQuestion(subject_, 0), -1);
    QCOMPARE(form->Grid1->Rows(), 2);
    QCOMPARE(RowTexts(form->Grid1, 1), ExpectedRow("5", Texts(5, 0)));
    QCOMPARE(form->cmbLevel->Text(), QStringLiteral("5"));
}

void tst_frmTests_questions::movingAQuestionToAnotherLevel() {
    auto form = OpenEditor();
    ClickCell(form->Grid1, 1, 0);  // K, index 0
    // The list index is the level number: 0 is "K" and 4 is "4".
    form->cmbLevel->SetListIndex(4);

    QCOMPARE(LastQuestion(subject_, 0), 0);
    // Taking index 0 away from level K lets its second question slide down to index 0.
    QCOMPARE(QuestionAt(subject_, 0, 0), Texts(0, 1));
    QCOMPARE(LastQuestion(subject_, 4), 0);
    QCOMPARE(QuestionAt(subject_, 4, 0), Texts(0, 0));  // all five texts came along
    // K, 3, 4, 7, 7, 7 with the moved question selected.
    QCOMPARE(form->Grid1->Rows(), 7);
    // The rows are sorted by level, so the moved question comes after one K row and the level-3
    // row. The selection follows the question, not the old row number.
    QCOMPARE(form->Grid1->Row(), 3);
    QCOMPARE(RowTexts(form->Grid1, 3), ExpectedRow("4", Texts(0, 0)));
    QCOMPARE(form->Grid1->RowData(3), 0);
    QCOMPARE(form->mnLevel, 4);
    QCOMPARE(form->txt(1)->Text(), QStringLiteral("q 0.0"));
}

// Seen: each arrow key on the Level list moved the question at once and sent the keyboard to
// the Question box. The question moves when the level is chosen, and the keyboard stays.
void tst_frmTests_questions::theQuestionMovesWhenTheLevelIsChosen() {
    auto form = OpenEditor();
    ClickCell(form->Grid1, 1, 0);  // K, index 0
    form->cmbLevel->setFocus();
    // Four steps down from K, at list index 0, reach level 4. They change just what the list
    // shows.
    for (int i = 0; i < 4; ++i) QTest::keyClick(form->cmbLevel, Qt::Key_Down);
    QCOMPARE(form->cmbLevel->Text(), QStringLiteral("4"));
    QCOMPARE(LastQuestion(subject_, 0), 1);  // nothing moved yet
    QCOMPARE(LastQuestion(subject_, 4), -1);
    QCOMPARE(QApplication::focusWidget(), form->cmbLevel);
    QTest::keyClick(form->cmbLevel, Qt::Key_Return);
    QCOMPARE(LastQuestion(subject_, 0), 0);
    QCOMPARE(QuestionAt(subject_, 4, 0), Texts(0, 0));
    QVERIFY(form->isVisible());  // that Enter chose the level; it did not close the window
    QCOMPARE(QApplication::focusWidget(), form->cmbLevel);

    QTest::keyClick(form->cmbLevel, Qt::Key_Down);
    QCOMPARE(LastQuestion(subject_, 5), -1);
    QTest::keyClick(form->cmbLevel, Qt::Key_Tab);  // leaving the list chooses too
    // The question left level 4 for level 5 and was the only one there, so level 4 is empty again.
    QCOMPARE(LastQuestion(subject_, 4), -1);
    QCOMPARE(QuestionAt(subject_, 5, 0), Texts(0, 0));
    QCOMPARE(RowTexts(form->Grid1, form->Grid1->Row()), ExpectedRow("5", Texts(0, 0)));
}

void tst_frmTests_questions::choosingTheSameLevelMovesTheQuestionToItsEnd() {
    auto form = OpenEditor();
    ClickCell(form->Grid1, 4, 0);       // level 7, index 0
    // The list already stands at 7, so no selection changes; only the report of a pick is sent.
    emit form->cmbLevel->activated(7);  // chosen again from the list
    // Removed and appended at the same level, the question leaves the count as it was. The order
    // 0, 1, 2 becomes 1, 2, 0.
    QCOMPARE(LastQuestion(subject_, 7), 2);
    QCOMPARE(QuestionAt(subject_, 7, 0), Texts(7, 1));
    QCOMPARE(QuestionAt(subject_, 7, 1), Texts(7, 2));
    QCOMPARE(QuestionAt(subject_, 7, 2), Texts(7, 0));
    QCOMPARE(form->Grid1->Row(), 6);
    QCOMPARE(RowTexts(form->Grid1, 6), ExpectedRow("7", Texts(7, 0)));
}

void tst_frmTests_questions::movingTheOnlyQuestionOfALevelRemovesTheLevel() {
    auto form = OpenEditor();
    ClickCell(form->Grid1, 3, 0);  // the only level-3 question
    form->cmbLevel->SetListIndex(12);
    QCOMPARE(LastQuestion(subject_, 3), -1);
    QCOMPARE(LastQuestion(subject_, 12), 0);
    QCOMPARE(QuestionAt(subject_, 12, 0), Texts(3, 0));
    QStringList levels;
    for (int row = 1; row < form->Grid1->Rows(); ++row) levels << form->Grid1->TextMatrix(row, 0);
    // Level 3 has no row left, and the question comes last because 12 is above 7.
    QCOMPARE(levels, (QStringList{"K", "K", "7", "7", "7", "12"}));
    QCOMPARE(form->Grid1->Row(), 6);
}

void tst_frmTests_questions::insertAndDeleteKeysOnTheGrid() {
    auto form = OpenEditor();
    ClickCell(form->Grid1, 2, 0);  // K, index 1
    QTest::keyClick(form->Grid1, Qt::Key_Insert);
    QCOMPARE(LastQuestion(subject_, 0), 2);
    QCOMPARE(form->Grid1->Rows(), 8);
    QCOMPARE(form->Grid1->Row(), 3);

    // Adding takes the focus to the Question box, as the test of cmdAdd shows, so the grid gets it
    // back before the Delete key is sent.
    form->Grid1->setFocus();
    DialogAnswers answers;
    answers.Ok(QStringLiteral("Confirm Delete Question"));
    QTest::keyClick(form->Grid1, Qt::Key_Delete);
    QVERIFY(answers.Verify());
    QCOMPARE(LastQuestion(subject_, 0), 1);
    QCOMPARE(form->Grid1->Rows(), 7);
    // The key deleted the blank question at index 2, the selected row 3, and the one before it is
    // untouched.
    QCOMPARE(QuestionAt(subject_, 0, 1), Texts(0, 1));
}

void tst_frmTests_questions::adjacentLevelsBelongToOneSubject() {
    auto form = OpenEditor();
    QVERIFY(!form->chkAdjacentLevels->isChecked());
    // Copied before the click, to show that the tick changes this subject's setting and no
    // other's.
    const auto subjects = gSubjects;
    QTest::mouseClick(form->chkAdjacentLevels, Qt::LeftButton);
    QVERIFY(gSubjects[static_cast<size_t>(subject_)].UseAdjacentLevels);
    for (size_t s = 0; s < gSubjects.size(); ++s)
        if (static_cast<int>(s) != subject_) QCOMPARE(gSubjects[s], subjects[s]);

    // Showing another subject sets the box without touching either setting.
    form->cmbSubject->SetListIndex(1);
    QVERIFY(form->chkAdjacentLevels->isChecked());
    // Changed in the store while the box still shows a tick. If leaving the subject wrote the box
    // back, the setting would be true again, which the last check would catch.
    gSubjects[1].UseAdjacentLevels = false;
    form->cmbSubject->SetListIndex(subject_);
    QVERIFY(form->chkAdjacentLevels->isChecked());
    QVERIFY(!gSubjects[1].UseAdjacentLevels);
}

void tst_frmTests_questions::scrollingKeepsTheCurrentRowInView() {
    // A hundred questions at level 2 after the first two: rows 1..106.
    for (int i = 0; i < 100; ++i) AddQuestion(subject_, 2);
    auto form = OpenEditor();
    FlexGrid* grid = form->Grid1;
    // The steps below count on a window of twenty rows, so the grid must show at least that many.
    QVERIFY(grid->VisibleRows() >= 20);
    QCOMPARE(grid->TopRow(), 1);

    // Adding to level 2 selects row 103, out of view: it becomes the top row, as far as the
    // grid can scroll.
    ClickCell(grid, 3, 0);
    form->cmdAdd_Click();
    // The hundred level-2 questions fill rows 3 to 102, so the one added after them lands on row
    // 103.
    QCOMPARE(grid->Row(), 103);
    // The grid now has 108 rows. With 20 in view, for example, the top row can be at most 88, so
    // row 103 comes into view without becoming the top row.
    QCOMPARE(grid->TopRow(), std::min(103, grid->Rows() - grid->VisibleRows()));

    // Rows within the twenty from the top do not scroll; rows above it do.
    grid->SetTopRow(30);
    // Row 49 is the twentieth from row 30 and thus the last that leaves the grid where it is.
    grid->SetRow(49);
    form->SetTopRow();
    QCOMPARE(grid->TopRow(), 30);
    grid->SetRow(10);
    form->SetTopRow();
    QCOMPARE(grid->TopRow(), 10);
}

// A tests file can hold a subject without any question; the editor never makes one.
void tst_frmTests_questions::aSubjectWithoutQuestionsIsNotCorrupted() {
    gSubjectLevels[static_cast<size_t>(subject_)].LastQuestion.fill(-1);
    auto form = OpenEditor();
    // Just the header row.
    QCOMPARE(form->Grid1->Rows(), 1);
    QTest::keyClicks(form->txt(1), QStringLiteral("typed"));  // no question to write into
    DialogAnswers answers;
    answers.StopOk(QStringLiteral("Unable to Delete Question"));
    form->cmdDelete_Click();
    QVERIFY(answers.Verify());
    // A delete that counted down regardless would leave a level at -2.
    for (int level = 0; level < kLevelCount; ++level) QCOMPARE(LastQuestion(subject_, level), -1);

    // Choosing a level makes the first question there.
    form->cmbLevel->SetListIndex(5);
    QCOMPARE(LastQuestion(subject_, 5), 0);
    QCOMPARE(form->Grid1->Rows(), 2);
    QCOMPARE(form->Grid1->TextMatrix(1, 0), QStringLiteral("5"));
    // The text typed while there was no question is still in the box and becomes part of the new
    // one.
    QCOMPARE(QuestionAt(subject_, 5, 0).Question, std::string("typed"));
    for (int level = 0; level < kLevelCount; ++level)
        if (level != 5) QCOMPARE(LastQuestion(subject_, level), -1);
}

void tst_frmTests_questions::tabFollowsTheReadingOrder_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QStringList>("order");
    // The names are object names, in the order in which Tab should reach them. The optional
    // buttons are put in between per row, as they differ with the kind of subject.
    const QStringList strip{"cmbSubject", "txtDuration", "cmdAddSubject"};
    const QStringList rest{"cmdRevertAll", "cmdHelp", "cmdClose", "Grid1", "cmdAdd", "cmdDelete"};
    const QStringList fields{"txt(1)", "txt(2)",   "txt(3)",           "txt(4)",
                             "txt(5)", "cmbLevel", "chkAdjacentLevels"};
    // An added subject can be renamed and deleted; a built-in one reverted instead.
    QTest::newRow("added subject") << -1
                                   << strip + QStringList{"cmdEditSubject", "cmdDeleteSubject"} + rest +
                                          fields;
    // Without the rename and delete buttons, but with cmdRevert after cmdDelete.
    QTest::newRow("built-in subject") << 2 << strip + rest + QStringList{"cmdRevert"} + fields;
}

void tst_frmTests_questions::tabFollowsTheReadingOrder() {
    QFETCH(int, subject);
    QFETCH(QStringList, order);
    // -1 keeps the added subject that init() selected. Another subject must be set before the
    // editor opens on it.
    if (subject >= 0) gnCurrentSubject = subject;
    auto form = OpenEditor();
    form->cmbSubject->setFocus();
    QStringList seen;
    for (int i = 0; i < order.size(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        // The name is noted before Tab is pressed, so the list starts with cmbSubject. There is
        // one Tab per expected name, and the last one must lead back to the start.
        seen << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(seen, order);
    QCOMPARE(QApplication::focusWidget(), form->cmbSubject);  // round again
}

// Whichever control has the focus, the row of the question in the fields is the marked one.
void tst_frmTests_questions::theEditedQuestionsRowIsMarked() {
    auto form = OpenEditor();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    FlexGrid* grid = form->Grid1;
    // The active highlight colour is expected even while another control has the focus, when a
    // grid would often use its inactive colour.
    const QColor mark = grid->palette().color(QPalette::Active, QPalette::Highlight);
    // Checks the row number the grid reports and then the pixels actually drawn. A failed check
    // leaves just the lambda, but QtTest still counts the test as failed.
    auto checkMarked = [&](int marked) {
        QCOMPARE(grid->MarkedRow(), marked);
        const QImage drawn = grid->viewport()->grab().toImage();
        for (int row = 1; row < grid->Rows(); ++row)
            for (int col = 0; col < grid->Cols(); ++col) {
                const QRect cell = grid->CellRect(row, col);
                if (cell.isEmpty()) continue;                            // scrolled out of view
                if (row == grid->Row() && col == grid->Col()) continue;  // its focus look
                // A point slightly inside the corner, off the cell's edge, so that it shows the
                // background.
                const QColor colour = drawn.pixelColor(cell.topLeft() + QPoint(2, 2));
                // Works both ways: a marked row without the colour fails, and so does any other
                // row with it.
                QVERIFY2((colour == mark) == (row == marked),
                         qPrintable(QStringLiteral("row %1, col %2").arg(row).arg(col)));
            }
    };
    checkMarked(1);  // opened on the first question
    ClickCell(grid, 5, 3);
    checkMarked(5);
    form->txt(2)->setFocus();
    QTest::keyClicks(form->txt(2), QStringLiteral("x"));
    QVERIFY(!grid->hasFocus());
    checkMarked(5);
    QTest::mouseClick(form->cmdAdd, Qt::LeftButton);  // a new row for level 7, the fields on it
    QCOMPARE(QApplication::focusWidget(), form->txt(1));
    checkMarked(grid->Row());
    // Row 5 belongs to level 7, whose rows were 4 to 6, so the added question is row 7 and the
    // mark has moved there.
    QCOMPARE(grid->Row(), 7);
}

QTEST_MAIN(tst_frmTests_questions)
#include "tst_frmTests_questions.moc"
