// The editor's subjects: adding, renaming and deleting, what each writes to disk, and the
// built-in subjects that cannot be renamed or deleted.
#include <QtTest>

#include "tst_frmTests_common.h"

using namespace lernova;
using namespace lernova::editor_test;

// Drives the editor form against the global subject tables, then compares those tables with the
// files on disk. Tests that need a particular starting subject set gnCurrentSubject, and call
// AddFourSubjects where they need deletable ones, before OpenEditor, since the form takes its
// first selection from there. Boxes are answered from a DialogAnswers script that has to exist
// before the click that raises them; Verify then checks the script against what appeared.
// Subjects, levels, question banks and student results share one index, so an edit to the list has
// to keep them all in step.
class tst_frmTests_subjects : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, and again before each data row, so no row sees
    // subjects or files left by the one before it.
    void init() { fixture_ = std::make_unique<Fixture>(); }
    // Runs after a failed test too, so the fixture goes away even when a check returned early.
    void cleanup() { fixture_.reset(); }

    void opensOnTheCurrentSubject();
    void addSubjectKeepsTwentyLettersAndSavesBothFiles();
    // A slot ending in _data fills the table for the slot of the same name without the ending,
    // which then runs once per row.
    void addSubjectCancelledChangesNothing_data();
    void addSubjectCancelledChangesNothing();
    void addSubjectRefusedAtTheListLimit();
    void renameToNoNameKeepsTheName_data();
    void renameToNoNameKeepsTheName();
    void renameReachesOnlyTheTestsFileAtClose();
    void deleteMovesEverythingOfTheLaterSubjects();
    void deleteTheLastSelectsTheNewLast();
    void deleteCancelledChangesNothing();
    void builtInSubjectsCannotBeRenamedOrDeleted_data();
    void builtInSubjectsCannotBeRenamedOrDeleted();
    void closingByKeyWritesTheTestsFile_data();
    void closingByKeyWritesTheTestsFile();
    void failedWritesAreShownAndTheDataStays();
    void aStoreTheFileWouldRefuseKeepsTheEditorOpenOnIt();

private:
    // Ten subjects: the six built-in ones and four added ones (6 to 9), each added one with
    // its own question, test time and adjacent-levels setting.
    static void AddFourSubjects();
    // Held by pointer so that init and cleanup can build and destroy it around each row, while the
    // test object itself lives for the whole run.
    std::unique_ptr<Fixture> fixture_;
};

// Gives each added subject values worked out from its index, so a wrongly moved entry shows up in
// a comparison. Subject 8, for example, gets the question "Question of 8", a test time of 48,
// adjacent levels on and a last score of 88.
void tst_frmTests_subjects::AddFourSubjects() {
    for (int i = 6; i <= 9; ++i) {
        const int subject = AddSubject("Added " + std::to_string(i));
        QuestionAt(subject, 0, 0).Question = "Question of " + std::to_string(i);
        gSubjectLevels[static_cast<size_t>(subject)].Duration = 40 + i;
        // On for 6 and 8, off for 7 and 9: neighbours differ, so a setting left behind by a
        // deletion is noticed.
        gSubjects[static_cast<size_t>(subject)].UseAdjacentLevels = i % 2 == 0;
        for (Student& student : gStudents)
            student.Results[static_cast<size_t>(subject)].LastScore[0] = static_cast<int16_t>(i * 11);
    }
}

void tst_frmTests_subjects::opensOnTheCurrentSubject() {
    gnCurrentSubject = 3;
    auto form = OpenEditor();
    QCOMPARE(form->windowTitle(), QStringLiteral("Tests"));
    // ListCount is a number of entries, while gnSubjectCount, used below, is the highest index:
    // six subjects here are indices 0 to 5.
    QCOMPARE(form->cmbSubject->ListCount(), 6);
    QCOMPARE(form->cmbSubject->ListIndex(), 3);
    QCOMPARE(form->cmbSubject->Text(), QStringLiteral("History"));
    // The name is kept a second time in gsCurrentSubject, which has to follow the selection.
    QCOMPARE(gsCurrentSubject, std::string("History"));
    // The two frames exclude each other: the multiple-choice one for subjects such as History, the
    // arithmetic one for subject 0.
    QVERIFY(form->fraMulti->isVisible());
    QVERIFY(!form->fraMath->isVisible());
    QCOMPARE(form->txtDuration->Text(), QStringLiteral("30"));
    QCOMPARE(form->txtDuration->maxLength(), 3);
    QVERIFY(form->chkAdjacentLevels->isChecked());
    QVERIFY(!FileExists(gsTestsFile));  // opening writes nothing
    QVERIFY(!FileExists(gsStudentsFile));
}

void tst_frmTests_subjects::addSubjectKeepsTwentyLettersAndSavesBothFiles() {
    gnCurrentSubject = 2;
    auto form = OpenEditor();
    DialogAnswers answers;
    // 26 letters are typed and the name ends at T, the twentieth.
    answers.Input(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), QStringLiteral("Add New Subject"));
    QTest::mouseClick(form->cmdAddSubject, Qt::LeftButton);
    QVERIFY(answers.Verify());
    QCOMPARE(answers.Shown().at(0).prompt, QStringLiteral("Enter a name for the new Subject:"));
    QCOMPARE(answers.Shown().at(0).defaultText, QString());

    // Seven subjects now exist, and gnSubjectCount holds the last index, 6, not the number 7.
    QCOMPARE(gnSubjectCount, 6);
    QCOMPARE(gSubjects[6].Name, std::string("ABCDEFGHIJKLMNOPQRST"));
    QVERIFY(!gSubjects[6].UseAdjacentLevels);
    QCOMPARE(gnCurrentSubject, 6);
    QCOMPARE(form->cmbSubject->ListIndex(), 6);
    QCOMPARE(form->cmbSubject->Text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));

    // One blank question at level K, shown and selected.
    QCOMPARE(form->Grid1->Rows(), 2);
    // Row 0 is not a question row, so the single question sits in row 1 and Rows() is 2. Column 0
    // shows the level and columns 1 to 5 the question's texts.
    QCOMPARE(form->Grid1->TextMatrix(1, 0), QStringLiteral("K"));
    for (int col = 1; col <= 5; ++col) QCOMPARE(form->Grid1->TextMatrix(1, col), QString());
    QCOMPARE(form->Grid1->Row(), 1);
    QCOMPARE(form->cmbLevel->Text(), QStringLiteral("K"));
    QCOMPARE(form->txtDuration->Text(), QStringLiteral("30"));
    QVERIFY(!form->chkAdjacentLevels->isChecked());
    // An added subject can be renamed and deleted, and has no built-in content to go back to,
    // hence no revert button.
    QVERIFY(form->cmdEditSubject->isEnabled());
    QVERIFY(form->cmdDeleteSubject->isEnabled());
    QVERIFY(!form->cmdRevert->isVisible());

    // Both files hold the new subject, and every student a zeroed result for it.
    for (const Student& student : gStudents) {
        // Results is indexed by subject, so it must grow with the subject list: indices 0 to 6
        // make seven entries.
        QCOMPARE(student.Results.size(), size_t{7});
        QCOMPARE(student.Results[6], StudentResult{});
    }
    const auto tests = TestsOnDisk();
    // Checked before the value is used: QVERIFY leaves the test on failure, so the dereference
    // below is not reached without a value.
    QVERIFY(tests.has_value());
    QCOMPARE(*tests, StoredTestsCopy());
    const auto students = StudentsOnDisk();
    QVERIFY(students.has_value());
    QCOMPARE(students->students, gStudents);
    // The students file also stores which subject is selected, so the new selection has to be set
    // before that file is written.
    QCOMPARE(students->currentSubject, 6);
}

// A name that would show as an empty entry is no name: Cancel, nothing typed, or blanks only
// (also within the 20 characters kept).
static void AddNamesThatAreNone() {
    // Both the add and the rename test fetch these columns by name, so a column renamed here has
    // to be renamed in both. When "cancel" is true, "typed" is not used.
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Cancel") << true << QString();
    QTest::newRow("empty name") << false << QString();
    QTest::newRow("blanks only") << false << QStringLiteral("   ");
    QTest::newRow("a tab and blanks") << false << QStringLiteral(" \t ");
    // Twenty blanks and then "Art": the typed text is not blank, but the 20 characters kept are.
    // The blank check therefore has to look at the name after the cut, not before it.
    QTest::newRow("blanks as far as the cut")
        << false << QString(20, QLatin1Char(' ')) + QStringLiteral("Art");
}

void tst_frmTests_subjects::addSubjectCancelledChangesNothing_data() {
    AddNamesThatAreNone();
}

void tst_frmTests_subjects::addSubjectCancelledChangesNothing() {
    QFETCH(bool, cancel);
    QFETCH(QString, typed);
    auto form = OpenEditor();
    // Copied after the editor has opened, so the comparison covers the cancelled command alone.
    const TestsContent before = StoredTestsCopy();
    const auto students = gStudents;
    DialogAnswers answers;
    if (cancel)
        answers.InputCancel(QStringLiteral("Add New Subject"));
    else
        answers.Input(typed, QStringLiteral("Add New Subject"));
    // Calls the handler directly. It returns once the box has been answered, so the checks can
    // follow at once.
    form->cmdAddSubject_Click();
    QVERIFY(answers.Verify());
    QCOMPARE(StoredTestsCopy(), before);
    QCOMPARE(gStudents, students);
    QCOMPARE(form->cmbSubject->ListCount(), 6);
    QVERIFY(!FileExists(gsTestsFile));
    QVERIFY(!FileExists(gsStudentsFile));
}

void tst_frmTests_subjects::addSubjectRefusedAtTheListLimit() {
    // 32,767 subjects, the most a list can hold; the added ones need no question tables for this.
    gSubjects.resize(kMaxSubjectCount, Subject{"More", false});
    // The parallel tables grow to the same size, because the editor may index any of them by any
    // subject up to gnSubjectCount.
    gSubjectLevels.resize(kMaxSubjectCount, gSubjectLevels[1]);
    gSubjectQuestions.resize(kMaxSubjectCount);
    // The highest index, one less than the number of entries: 32,766 for 32,767 subjects.
    gnSubjectCount = kMaxSubjectCount - 1;
    for (Student& student : gStudents) student.Results.resize(kMaxSubjectCount);
    auto form = OpenEditor();

    DialogAnswers answers;
    // The one answer in the script is for the refusal. A name box would have no answer prepared,
    // and Verify would report it.
    answers.StopOk(QStringLiteral("Unable to Add Subject"));
    form->cmdAddSubject_Click();  // no name is asked for
    QVERIFY(answers.Verify());
    QVERIFY(answers.Shown().at(0).prompt.contains(QStringLiteral("32767")));
    QCOMPARE(gnSubjectCount, kMaxSubjectCount - 1);
    // The table sizes have to stay as they were too: a refusal that came after an entry had been
    // appended would show here.
    QCOMPARE(gSubjects.size(), size_t{kMaxSubjectCount});
    QVERIFY(!FileExists(gsTestsFile));
}

void tst_frmTests_subjects::renameReachesOnlyTheTestsFileAtClose() {
    AddFourSubjects();
    gnCurrentSubject = 8;
    auto form = OpenEditor();
    DialogAnswers answers;
    // The first 20 characters end exactly after "with", so the shortened name has no trailing
    // blank.
    answers.Input(QStringLiteral("Renamed subject with a long name"), QStringLiteral("Edit Subject"));
    QTest::mouseClick(form->cmdEditSubject, Qt::LeftButton);
    QVERIFY(answers.Verify());
    QCOMPARE(answers.Shown().at(0).prompt, QStringLiteral("Enter the new name for this Subject:"));
    QCOMPARE(answers.Shown().at(0).defaultText, QStringLiteral("Added 8"));

    QCOMPARE(gSubjects[8].Name, std::string("Renamed subject with"));
    // The name is held in the table, in gsCurrentSubject and in the list's entry; a rename has to
    // reach all three, and the selection must stay at 8.
    QCOMPARE(gsCurrentSubject, gSubjects[8].Name);
    QCOMPARE(form->cmbSubject->ItemText(8), QStringLiteral("Renamed subject with"));
    QCOMPARE(form->cmbSubject->ListIndex(), 8);
    // Unlike adding and deleting, a rename stays in memory until the editor closes.
    QVERIFY(!FileExists(gsTestsFile));

    form->Unload();
    const auto tests = TestsOnDisk();
    QVERIFY(tests.has_value());
    QCOMPARE(tests->subjects[8].Name, std::string("Renamed subject with"));
    QCOMPARE(*tests, StoredTestsCopy());
    // Results are found by subject index and not by name, so a rename leaves the student data
    // unchanged and that file unwritten.
    QVERIFY(!FileExists(gsStudentsFile));
}

void tst_frmTests_subjects::renameToNoNameKeepsTheName_data() {
    AddNamesThatAreNone();
}

void tst_frmTests_subjects::renameToNoNameKeepsTheName() {
    QFETCH(bool, cancel);
    QFETCH(QString, typed);
    AddFourSubjects();
    gnCurrentSubject = 7;
    auto form = OpenEditor();
    // Taken with the added subjects already in place, so an equal store afterwards means that the
    // refused name changed no table.
    const TestsContent before = StoredTestsCopy();
    DialogAnswers answers;
    if (cancel)
        answers.InputCancel(QStringLiteral("Edit Subject"));
    else
        answers.Input(typed, QStringLiteral("Edit Subject"));
    form->cmdEditSubject_Click();
    QVERIFY(answers.Verify());
    QCOMPARE(StoredTestsCopy(), before);
    QCOMPARE(gsCurrentSubject, std::string("Added 7"));
    QCOMPARE(form->cmbSubject->ItemText(7), QStringLiteral("Added 7"));
}

void tst_frmTests_subjects::deleteMovesEverythingOfTheLaterSubjects() {
    AddFourSubjects();
    // Copies of all four tables from before the deletion; the checks below look up each moved
    // entry at its old index in them.
    const auto subjects = gSubjects;
    const auto levels = gSubjectLevels;
    const auto banks = gSubjectQuestions;
    const auto students = gStudents;
    // 7 has subjects on both sides, so the test covers those that must stay (0 to 6) as well as
    // those that must move (8 and 9).
    gnCurrentSubject = 7;
    auto form = OpenEditor();

    DialogAnswers answers;
    answers.Ok(QStringLiteral("Confirm Delete Subject"));
    QTest::mouseClick(form->cmdDeleteSubject, Qt::LeftButton);
    QVERIFY(answers.Verify());
    // The prompt counts the questions and uses the singular for one; the added subject has a
    // single question.
    QCOMPARE(answers.Shown().at(0).prompt,
             QStringLiteral("Delete the subject \"Added 7\", its 1 question and every student's scores in it?"));

    QCOMPARE(gnSubjectCount, 8);
    QCOMPARE(gSubjects.size(), size_t{9});
    // Old 8 is now at 7 and old 9 at 8. Name, levels and questions have to move together, or a
    // subject would show another one's questions.
    for (size_t moved = 7; moved <= 8; ++moved) {
        QCOMPARE(gSubjects[moved], subjects[moved + 1]);
        QCOMPARE(gSubjectLevels[moved], levels[moved + 1]);
        QCOMPARE(gSubjectQuestions[moved], banks[moved + 1]);
    }
    for (size_t s = 0; s < gStudents.size(); ++s) {
        QCOMPARE(gStudents[s].Results.size(), size_t{9});
        // Results of the subjects before the deleted one keep their places.
        for (size_t subject = 0; subject < 7; ++subject)
            QCOMPARE(gStudents[s].Results[subject], students[s].Results[subject]);
        QCOMPARE(gStudents[s].Results[7], students[s].Results[8]);
        QCOMPARE(gStudents[s].Results[8], students[s].Results[9]);
    }

    // The subject that followed the deleted one is shown.
    QCOMPARE(gnCurrentSubject, 7);
    // The index is still 7 but now means another subject, so the form has to reload although the
    // number did not change. A stale form would show 47 and an unticked box; the values of old 8
    // are 48 and ticked.
    QCOMPARE(form->cmbSubject->ListIndex(), 7);
    QCOMPARE(form->cmbSubject->Text(), QStringLiteral("Added 8"));
    QCOMPARE(form->Grid1->TextMatrix(1, 1), QStringLiteral("Question of 8"));
    QCOMPARE(form->txtDuration->Text(), QStringLiteral("48"));
    QVERIFY(form->chkAdjacentLevels->isChecked());

    const auto tests = TestsOnDisk();
    QVERIFY(tests.has_value());
    QCOMPARE(*tests, StoredTestsCopy());
    const auto onDisk = StudentsOnDisk();
    QVERIFY(onDisk.has_value());
    QCOMPARE(onDisk->students, gStudents);
}

void tst_frmTests_subjects::deleteTheLastSelectsTheNewLast() {
    AddFourSubjects();
    const auto subjects = gSubjects;
    // The last index has no successor to take its place, so the selection has to step back to 8 or
    // it would point past the end.
    gnCurrentSubject = 9;
    auto form = OpenEditor();
    DialogAnswers answers;
    answers.Ok(QStringLiteral("Confirm Delete Subject"));
    form->cmdDeleteSubject_Click();
    QVERIFY(answers.Verify());

    QCOMPARE(gnSubjectCount, 8);
    // Everything but the last entry is unchanged and in the same order.
    QCOMPARE(std::vector<Subject>(subjects.begin(), subjects.end() - 1), gSubjects);
    QCOMPARE(gnCurrentSubject, 8);
    QCOMPARE(form->cmbSubject->ListIndex(), 8);
    QCOMPARE(form->cmbSubject->Text(), QStringLiteral("Added 8"));
    QCOMPARE(StudentsOnDisk()->currentSubject, 8);
}

void tst_frmTests_subjects::deleteCancelledChangesNothing() {
    AddFourSubjects();
    gnCurrentSubject = 6;
    auto form = OpenEditor();
    // Compared after the Cancel: the question has to come before the first table is touched, as
    // nothing here puts a table back.
    const TestsContent before = StoredTestsCopy();
    const auto students = gStudents;
    DialogAnswers answers;
    answers.Cancel(QStringLiteral("Confirm Delete Subject"));
    form->cmdDeleteSubject_Click();
    QVERIFY(answers.Verify());
    QCOMPARE(StoredTestsCopy(), before);
    QCOMPARE(gStudents, students);
    QCOMPARE(form->cmbSubject->ListCount(), 10);
    QVERIFY(!FileExists(gsTestsFile));
    QVERIFY(!FileExists(gsStudentsFile));
}

void tst_frmTests_subjects::builtInSubjectsCannotBeRenamedOrDeleted_data() {
    QTest::addColumn<int>("subject");
    // These only label the rows; the subject under test is the index. The list needs at least
    // kBuiltInSubjectCount entries, in index order, for the labels to fit.
    const char* names[] = {"Arithmetic", "Spelling", "Geography", "History", "Music", "Science"};
    for (int subject = 0; subject < kBuiltInSubjectCount; ++subject) QTest::newRow(names[subject]) << subject;
}

void tst_frmTests_subjects::builtInSubjectsCannotBeRenamedOrDeleted() {
    QFETCH(int, subject);
    AddFourSubjects();
    // Starts on an added subject with the buttons enabled, so finding them disabled later shows
    // that the selection change did it.
    gnCurrentSubject = 7;
    auto form = OpenEditor();
    QVERIFY(form->cmdEditSubject->isEnabled());
    form->cmbSubject->SetListIndex(subject);
    QCOMPARE(gnCurrentSubject, subject);
    QVERIFY(!form->cmdEditSubject->isEnabled());
    QVERIFY(!form->cmdDeleteSubject->isEnabled());
    // Each built-in subject offers its own revert instead.
    QVERIFY(subject == 0 ? form->cmdRevert2->isVisible() : form->cmdRevert->isVisible());

    // Even when reached directly, no box is asked and nothing changes.
    DialogAnswers answers;
    // The handlers are called directly because a disabled button ignores clicks; they need their
    // own check on the subject. With no answers in the script, any box would be unexpected.
    const auto subjects = gSubjects;
    form->cmdEditSubject_Click();
    form->cmdDeleteSubject_Click();
    QVERIFY(answers.Verify());
    QCOMPARE(gSubjects, subjects);
}

void tst_frmTests_subjects::closingByKeyWritesTheTestsFile_data() {
    QTest::addColumn<int>("key");
    // Keys travel through the table as int and are cast back to Qt::Key when pressed.
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

void tst_frmTests_subjects::closingByKeyWritesTheTestsFile() {
    QFETCH(int, key);
    gnCurrentSubject = 4;
    auto form = OpenEditor();
    // A test time still being typed is stored before the file is written.
    form->txtDuration->setFocus();
    // Selected first, so that 75 replaces the shown time instead of being added to it.
    form->txtDuration->selectAll();
    QTest::keyClicks(form->txtDuration, QStringLiteral("75"));
    // The key goes to the text box, not the form, so closing has to work while a control has the
    // focus.
    QTest::keyClick(form->txtDuration, static_cast<Qt::Key>(key));
    QVERIFY(!form->isVisible());
    QCOMPARE(gSubjectLevels[4].Duration, 75);
    const auto tests = TestsOnDisk();
    QVERIFY(tests.has_value());
    QCOMPARE(tests->levels[4].Duration, 75);
    QVERIFY(!FileExists(gsStudentsFile));
}

void tst_frmTests_subjects::failedWritesAreShownAndTheDataStays() {
    auto form = OpenEditor();
    // Redirected after opening, which also changes gsStudentsFile and gsTestsFile; the messages
    // below must name these new paths.
    SetDataPaths(fixture_->folder.PathStd() + "/missing/folder/");  // nothing can be written there
    DialogAnswers answers;
    answers.Input(QStringLiteral("Latin"));
    // Two failure boxes are expected after the name: first for the students file, then for the
    // tests file. The first failure must not stop the second write from being tried.
    answers.StopOk();
    answers.StopOk();
    form->cmdAddSubject_Click();
    QVERIFY(answers.Verify());
    QVERIFY(answers.Shown().at(1).prompt.contains(QString::fromStdString(gsStudentsFile)));
    QVERIFY(answers.Shown().at(2).prompt.contains(QString::fromStdString(gsTestsFile)));
    // The added subject stays in memory although neither file was written.
    QCOMPARE(gnSubjectCount, 6);
    QCOMPARE(gSubjects[6].Name, std::string("Latin"));
    QCOMPARE(form->cmbSubject->Text(), QStringLiteral("Latin"));

    // Closing tries again, says so again and asks: Cancel keeps the editor open, OK closes it
    // with the changes kept in memory.
    DialogAnswers atClose;
    atClose.Cancel(QStringLiteral("Tests"));
    form->Unload();
    QVERIFY(atClose.Verify());
    QVERIFY(atClose.Shown().at(0).prompt.contains(QString::fromStdString(gsTestsFile)));
    QVERIFY(form->isVisible());
    DialogAnswers closeAnyway;
    closeAnyway.Ok(QStringLiteral("Tests"));
    // A second close asks again, so the earlier Cancel has not settled the matter for later
    // attempts.
    QTest::keyClick(form->cmbSubject, Qt::Key_Escape);
    QVERIFY(closeAnyway.Verify());
    QVERIFY(!form->isVisible());
    QVERIFY(!FileExists(gsTestsFile));
    QCOMPARE(gSubjects[6].Name, std::string("Latin"));
}

// The editor never makes such a store; should a fault make one, closing says what is wrong,
// keeps the editor open on it, and saves once it is mended, with every other edit.
void tst_frmTests_subjects::aStoreTheFileWouldRefuseKeepsTheEditorOpenOnIt() {
    gnCurrentSubject = 2;
    // Level 0 makes the first question, (0, 0), the selected one, which is the entry read back
    // below.
    gnCurrentLevel = 0;
    auto form = OpenEditor();
    form->txt(1)->setFocus();
    QTest::keyClicks(form->txt(1), QStringLiteral(" (edited)"));
    // A copy, compared with the file at the very end to show that the refused save did not lose
    // this edit.
    const std::string edited = gSubjectQuestions[2].Questions(0, 0).Question;
    QVERIFY(edited.ends_with(" (edited)"));
    // Written straight into the table, behind the editor's controls: the low of 5 is above the
    // high of 4, a pair the file does not accept.
    gnLow1[3][2] = 5;  // "x" at level 3: 5-4
    gnHigh1[3][2] = 4;

    DialogAnswers answers;
    answers.StopOk(QStringLiteral("Unable to Save Tests"));
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    QVERIFY(answers.Verify());
    const QString said = answers.Shown().at(0).prompt;
    QVERIFY2(said.contains(QStringLiteral("\"x\" settings of arithmetic level 3")), qPrintable(said));
    QVERIFY(form->isVisible());
    QVERIFY(!FileExists(gsTestsFile));
    // On the problem: Arithmetic, level 3, its multiplication lists showing the stored pair.
    QCOMPARE(form->cmbSubject->ListIndex(), 0);
    QVERIFY(form->fraMath->isVisible());
    // The form has to move from Geography to the faulty level by itself; the test selects nothing.
    QCOMPARE(form->Grid2->Row(), 6);
    QCOMPARE(form->mnLevel, 3);
    QCOMPARE(form->cmbLow1(2)->Text(), QStringLiteral("5"));
    QCOMPARE(form->cmbHigh1(2)->Text(), QStringLiteral("4"));

    // Mended: a high at its low is ordered again.
    DialogAnswers none;
    // Low and high are now both 5. Equal ends are allowed; only a low above its high is refused.
    Choose(form->cmbHigh1(2), QStringLiteral("5"));
    QTest::keyClick(form->cmbHigh1(2), Qt::Key_Escape);
    QVERIFY(none.Verify());
    QVERIFY(!form->isVisible());
    const auto tests = TestsOnDisk();
    QVERIFY(tests.has_value());
    QCOMPARE(*tests, StoredTestsCopy());
    QCOMPARE(tests->high1[3][2], 5);
    QCOMPARE(tests->banks[2].Questions(0, 0).Question, edited);
}

QTEST_MAIN(tst_frmTests_subjects)
#include "tst_frmTests_subjects.moc"
