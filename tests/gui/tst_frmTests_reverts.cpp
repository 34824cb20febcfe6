// The editor's three ways back to the built-in content: one subject, the arithmetic settings,
// and everything, with what each does to the students' scores and the files.
#include <QtTest>

#include "tst_frmTests_common.h"

using namespace lernova;
using namespace lernova::editor_test;

// Each test copies the store while it still holds the built-in content or the state to keep, makes
// edits through the editor and directly in the store, and then presses one of the revert buttons
// with the answer lined up. The store, the controls and the files on disk are compared afterwards.
// A copy taken after the edits would make the comparison meaningless, so its place matters.
class tst_frmTests_reverts : public QObject {
    Q_OBJECT

private slots:
    // No subject is added here, so the store holds the six built-in ones, indices 0 to 5, until a
    // test adds more.
    void init() { fixture_ = std::make_unique<Fixture>(); }
    void cleanup() { fixture_.reset(); }

    void revertOneSubjectAfterEdits();
    void revertArithmeticKeepsTheSelectedLevel();
    void revertEverythingWithTwoAddedSubjects();
    void cancelLeavesDataAndFilesAlone_data();
    void cancelLeavesDataAndFilesAlone();

private:
    std::unique_ptr<Fixture> fixture_;
};

void tst_frmTests_reverts::revertOneSubjectAfterEdits() {
    // Copies, not references: the edits below change the same bank and levels.
    const SubjectQuestions builtIn = gSubjectQuestions[2];
    const SubjectLevels builtInLevels = gSubjectLevels[2];
    gnCurrentSubject = 2;  // Geography
    auto form = OpenEditor();

    // Edit, add and delete questions, untick the adjacent levels, change the time.
    form->txt(1)->setFocus();
    QTest::keyClicks(form->txt(1), QStringLiteral(" (edited)"));
    form->cmdAdd_Click();
    // Adding has selected the new question, so this goes into its right answer and not into that
    // of the question edited before.
    QTest::keyClicks(form->txt(2), QStringLiteral("added"));
    DialogAnswers deleting;
    deleting.Ok(QStringLiteral("Confirm Delete Question"));
    // Row 20 lies on another level than the added question. One added and one deleted leave the
    // total at 78, which the prompt states, while the counts per level differ.
    form->Grid1->SetRow(20);
    form->cmdDelete_Click();
    QVERIFY(deleting.Verify());
    QTest::mouseClick(form->chkAdjacentLevels, Qt::LeftButton);
    form->txtDuration->setFocus();
    form->txtDuration->selectAll();
    QTest::keyClicks(form->txtDuration, QStringLiteral("45"));
    QVERIFY(!gSubjects[2].UseAdjacentLevels);
    QVERIFY(gSubjectLevels[2].LastQuestion != builtInLevels.LastQuestion);

    // Another subject's edit stays.
    gSubjectQuestions[3].Questions(0, 0).Answer = "History edit";
    // Taken after all the edits, so it includes the one to History. Subject 2 is skipped in the
    // comparison, as it is meant to change.
    const auto otherBanks = gSubjectQuestions;
    const auto otherSubjects = gSubjects;
    const auto students = gStudents;

    DialogAnswers answers;
    answers.Ok(QStringLiteral("Confirm: Revert to Original, Default Subject"));
    QTest::mouseClick(form->cmdRevert, Qt::LeftButton);  // leaving the time box stores 45 first
    QVERIFY(answers.Verify());
    QCOMPARE(answers.Shown().at(0).prompt,
             QStringLiteral("Revert \"Geography\" to its built-in questions?\rIts 78 questions as they are "
                            "now, and its test time, are replaced."));

    QCOMPARE(gSubjectLevels[2], builtInLevels);  // the time is back to 30 too
    // Compares the places in use, up to LastQuestion of each level. What the spare places behind
    // them hold does not matter.
    for (int level = 0; level < kLevelCount; ++level)
        for (int index = 0; index <= builtInLevels.LastQuestion[static_cast<size_t>(level)]; ++index)
            QCOMPARE(QuestionAt(2, level, index), builtIn.Questions(level, index));
    QVERIFY(gSubjects[2].UseAdjacentLevels);
    for (size_t s = 0; s < gSubjects.size(); ++s) {
        if (s == 2) continue;
        QCOMPARE(gSubjects[s], otherSubjects[s]);
        QCOMPARE(gSubjectQuestions[s], otherBanks[s]);
    }
    QCOMPARE(gStudents, students);

    // Shown anew: 78 questions, the box ticked, the time 30.
    QCOMPARE(form->Grid1->Rows(), 79);
    QCOMPARE(form->Grid1->Row(), 1);
    QCOMPARE(form->txt(1)->Text(), QString::fromStdString(builtIn.Questions(0, 0).Question));
    QVERIFY(form->chkAdjacentLevels->isChecked());
    QCOMPARE(form->txtDuration->Text(), QStringLiteral("30"));
    // Reverting one subject changes the store but writes no file, unlike the revert of everything.
    QVERIFY(!FileExists(gsTestsFile));
    QVERIFY(!FileExists(gsStudentsFile));
}

void tst_frmTests_reverts::revertArithmeticKeepsTheSelectedLevel() {
    const TestsContent builtIn = StoredTestsCopy();
    gnCurrentLevel = 6;
    auto form = OpenEditor();
    QTest::mouseClick(form->optOn(0), Qt::LeftButton);  // "x+"
    form->cmbHigh1(2)->SelectText(QStringLiteral("9"));
    form->cmbSwitchNumbers->SelectText(QStringLiteral("Yes"));
    // Set directly in the store and for level 11, not the selected level 6, to show that the
    // revert reaches beyond the level on display.
    gsOperations[11] = "/";
    gSubjectLevels[0].Duration = 77;
    // Makes sure the edits took effect; otherwise the comparison after the revert would pass
    // without proving anything.
    QVERIFY(StoredTestsCopy() != builtIn);
    const auto students = gStudents;

    DialogAnswers answers;
    answers.Ok(QStringLiteral("Confirm: Revert to Original, Default Subject"));
    QTest::mouseClick(form->cmdRevert2, Qt::LeftButton);
    QVERIFY(answers.Verify());
    QCOMPARE(answers.Shown().at(0).prompt,
             QStringLiteral("Revert \"Arithmetic\" to its built-in settings?\rThe operations and number ranges "
                            "of every level, and its test time, are replaced."));

    QCOMPARE(StoredTestsCopy(), builtIn);
    QCOMPARE(gStudents, students);
    QCOMPARE(gnCurrentLevel, 6);
    // A level's row in this grid is its number plus 3: level 6 is on row 9, and level 11, changed
    // above, on row 14.
    QCOMPARE(form->Grid2->Row(), 9);
    QCOMPARE(form->Grid2->CellBackColourAt(9, 3), Rgb(255, 255, 0));
    QCOMPARE(form->cmbLevel2->Text(), QStringLiteral("6"));
    QCOMPARE(form->Grid2->TextMatrix(9, 1), QStringLiteral("Off"));
    QCOMPARE(form->Grid2->TextMatrix(9, 10), QStringLiteral("6"));
    QCOMPARE(form->Grid2->TextMatrix(9, 17), QStringLiteral("No"));
    QCOMPARE(form->Grid2->TextMatrix(14, 13), QStringLiteral("Off"));
    QVERIFY(form->optOff(0)->isChecked());
    // Chosen as 9 above. The boxes must be loaded again, not just the store and the grid.
    QCOMPARE(form->cmbHigh1(2)->Text(), QStringLiteral("6"));
    QCOMPARE(form->cmbLow2(2)->Text(), QStringLiteral("2"));
    QCOMPARE(form->cmbHigh2(2)->Text(), QStringLiteral("12"));
    QCOMPARE(form->cmbSwitchNumbers->Text(), QStringLiteral("No"));
    QCOMPARE(form->txtDuration->Text(), QStringLiteral("30"));
    QVERIFY(!FileExists(gsTestsFile));
}

void tst_frmTests_reverts::revertEverythingWithTwoAddedSubjects() {
    const TestsContent builtIn = StoredTestsCopy();
    const auto builtInScores = gStudents;  // six subjects' scores
    gSubjectQuestions[1].Questions(4, 2).Answer = "edited spelling";
    // The added subjects get the next free indices: Latin 6 and Greek 7.
    AddSubject("Latin");
    AddSubject("Greek");
    AddQuestion(7, 3);
    // Thirteen questions at one level need indices 0 to 12, one more than the tables hold, so
    // gnMaxQuestion goes from 11 to 12.
    for (int i = 0; i < 13; ++i) AddQuestion(6, 5);  // grows every bank beyond 11
    QCOMPARE(gnMaxQuestion, 12);
    // Scores in the added subjects, which must disappear together with them.
    gStudents[0].Results[6].LastScore[0] = 9;
    gStudents[1].Results[7].HighScore[5] = 4;
    gnCurrentSubject = 7;
    gnCurrentLevel = 3;
    auto form = OpenEditor();
    QCOMPARE(form->cmbSubject->ListCount(), 8);

    DialogAnswers answers;
    answers.Ok(QStringLiteral("Confirm Revert ALL to Default"));
    QTest::mouseClick(form->cmdRevertAll, Qt::LeftButton);
    QVERIFY(answers.Verify());
    QCOMPARE(answers.Shown().at(0).prompt,
             QStringLiteral("Revert ALL subjects to their built-in questions and settings?\rThe added subjects "
                            "\"Latin\" and \"Greek\" are deleted, with their questions and every student's "
                            "scores in them."));

    // gnSubjectCount is the highest subject index, so 5 stands for six subjects.
    QCOMPARE(gnSubjectCount, 5);
    // The copy includes gnMaxQuestion, so the grown tables must be back to their former size as
    // well.
    QCOMPARE(StoredTestsCopy(), builtIn);
    QCOMPARE(gStudents, builtInScores);  // the six built-in subjects' scores, the added ones gone
    QCOMPARE(gnCurrentLevel, 3);
    // The selected subject is gone: Science is shown.
    QCOMPARE(gnCurrentSubject, 5);
    QCOMPARE(gsCurrentSubject, std::string("Science"));
    QCOMPARE(form->cmbSubject->ListCount(), 6);
    QCOMPARE(form->cmbSubject->Text(), QStringLiteral("Science"));
    QVERIFY(form->fraMulti->isVisible());
    QCOMPARE(form->Grid1->Rows(), 79);

    // This revert writes both files at once. Subjects and scores have to match on disk, since the
    // students file is read by the number of subjects.
    const auto tests = TestsOnDisk();
    QVERIFY(tests.has_value());
    QCOMPARE(*tests, builtIn);
    const auto students = StudentsOnDisk();
    QVERIFY(students.has_value());
    QCOMPARE(students->students, builtInScores);
    QCOMPARE(students->currentSubject, 5);
}

void tst_frmTests_reverts::cancelLeavesDataAndFilesAlone_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    const QString revertOne = QStringLiteral("Confirm: Revert to Original, Default Subject");
    QTest::newRow("one subject") << 4 << "cmdRevert" << revertOne;
    QTest::newRow("arithmetic") << 0 << "cmdRevert2" << revertOne;
    // Subject 7 is Greek, which exists only once the test itself has added the two subjects.
    QTest::newRow("everything") << 7 << "cmdRevertAll" << QStringLiteral("Confirm Revert ALL to Default");
}

void tst_frmTests_reverts::cancelLeavesDataAndFilesAlone() {
    QFETCH(int, subject);
    QFETCH(QString, button);
    QFETCH(QString, title);
    AddSubject("Latin");
    AddSubject("Greek");
    // Edits to a question, an operation and a test time, so that a revert carried out in spite of
    // the cancel would show in the store.
    QuestionAt(4, 2, 1).Question = "edited music";
    gsOperations[3] = "+";
    gSubjectLevels[4].Duration = 50;
    gnCurrentSubject = subject;
    auto form = OpenEditor();
    // Taken after the editor is open, so that whatever differs later comes from the button and not
    // from opening the window.
    const TestsContent before = StoredTestsCopy();
    const auto students = gStudents;
    const QStringList gridTexts = [&] {
        QStringList texts;
        // Arithmetic has its own grid, Grid2; the other subjects use Grid1. The same choice is
        // made again after the cancel.
        FlexGrid* grid = subject == 0 ? form->Grid2 : form->Grid1;
        for (int row = 0; row < grid->Rows(); ++row) texts << grid->TextMatrix(row, 1);
        return texts;
    }();

    DialogAnswers answers;
    answers.Cancel(title);
    // The button is looked up by its object name, which lets one test body serve all three
    // reverts.
    QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
    QVERIFY(answers.Verify());

    QCOMPARE(StoredTestsCopy(), before);
    QCOMPARE(gStudents, students);
    QCOMPARE(gnCurrentSubject, subject);
    // Six built-in subjects and the two added ones are still listed.
    QCOMPARE(form->cmbSubject->ListCount(), 8);
    FlexGrid* grid = subject == 0 ? form->Grid2 : form->Grid1;
    QStringList texts;
    for (int row = 0; row < grid->Rows(); ++row) texts << grid->TextMatrix(row, 1);
    QCOMPARE(texts, gridTexts);
    QVERIFY(!FileExists(gsTestsFile));
    QVERIFY(!FileExists(gsStudentsFile));
}

QTEST_MAIN(tst_frmTests_reverts)
#include "tst_frmTests_reverts.moc"
