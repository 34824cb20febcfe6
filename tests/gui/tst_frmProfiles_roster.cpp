// The students window's roster as a teacher uses it: the first start, naming, adding,
// deleting and choosing students, and closing, which saves.
#include <QApplication>
#include <QDir>
#include <QTest>
#include <memory>

#include "support/dialog_answers.h"
#include "support/temp_data_folder.h"
#include "tst_frmProfiles_support.h"

using namespace lernova;
using namespace lernova::profiles_test;

namespace {

const QString kWelcomeTitle = QStringLiteral("Welcome to the Skolaro program");
const QString kWelcomePrompt = QStringLiteral(
    "Please enter the first Student's name:\r(You can add additional Students, by clicking\r"
    "the [Add Student] button on the next screen.)");
const QString kDeleteTitle = QStringLiteral("Confirm Delete Student");

const std::vector<StudentRow> kFive = {{"Ann", 1, true}, {"Ben", 2}, {"Cy", 4}, {"Dot", 3}, {"Eve", 5}};

}  // namespace

class TestProfilesRoster : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ResetStore();
        folder_ = std::make_unique<TempDataFolder>();
        // Every box must be expected: one that is not fails the test instead of waiting.
        answers_ = std::make_unique<DialogAnswers>();
        BuildDefaultTests();
        gnCurrentSubject = 0;
    }
    void cleanup() {
        answers_.reset();
        folder_.reset();
    }

    void firstRun_data();
    void firstRun();
    void namedRosterAsksNothing();
    void addThenRename();
    void nameBoxTakesThirtyCharacters();
    void deleteThirdOfFive_data();
    void deleteThirdOfFive();
    void aSecondDeleteNamesTheFirstStudent();
    void deleteRefusedAtOneStudent();
    void closingRecordsTheSelectedStudent_data();
    void closingRecordsTheSelectedStudent();
    void noStudentMarkedCurrentSelectsTheFirst();
    void namesArePlainText();
    void damagedFileIsReportedAndSetAside();
    void failedSaveAtCloseIsReported();
    void unreadableFileIsLeftInPlace();
    void boxesWaitUnderTheNormalPointer();

private:
    std::unique_ptr<TempDataFolder> folder_;
    std::unique_ptr<DialogAnswers> answers_;
};

void TestProfilesRoster::firstRun_data() {
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expectedName");
    QTest::newRow("name with blanks") << true << QStringLiteral("  Ann Lee ") << QStringLiteral("Ann Lee");
    QTest::newRow("cancelled") << false << QString() << QString();
    QTest::newRow("empty answer") << true << QString() << QString();
}

// No students file: it is written at once with one unnamed student, then the name is asked.
void TestProfilesRoster::firstRun() {
    QFETCH(bool, answered);
    QFETCH(QString, typed);
    QFETCH(QString, expectedName);

    DialogAnswers& answers = *answers_;
    if (answered) {
        answers.Input(typed, kWelcomeTitle);
    } else {
        answers.InputCancel(kWelcomeTitle);
    }
    frmProfiles form;
    form.Load();
    answers.Verify();
    QCOMPARE(answers.Shown().at(0).prompt, kWelcomePrompt);
    QCOMPARE(answers.Shown().at(0).defaultText, QString());

    // Written before the question: the file still holds the unnamed student.
    const QByteArray fresh = FileBytes(gsStudentsFile);
    QCOMPARE(fresh.size(), 338);
    // By student, subject 0, one student, no name, level K, ..., current.
    QCOMPARE(fresh.left(14), QByteArray::fromHex("ffff000000000000000000000000"));
    QCOMPARE(fresh.right(2), QByteArray::fromHex("ffff"));

    QCOMPARE(StoreNames(), QStringList{expectedName});
    QCOMPARE(ListItems(form), QStringList{expectedName});
    QCOMPARE(form.txtStudent->Text(), expectedName);
    QCOMPARE(form.List1->ListIndex(), 0);
    QVERIFY(!form.cmdDelete->isEnabled());

    form.Unload();
    QCOMPARE(StudentsOnDisk()->students.at(0).Name, expectedName.toStdString());
}

// With two or more students, or one with a name, the window asks nothing (an unexpected
// box fails the test).
void TestProfilesRoster::namedRosterAsksNothing() {
    SaveRoster({{"Ann", 0, true}});
    DialogAnswers& answers = *answers_;
    frmProfiles form;
    form.Load();
    QCOMPARE(ListItems(form), QStringList{QStringLiteral("Ann")});
    QVERIFY(!form.cmdDelete->isEnabled());
    answers.Verify();
}

void TestProfilesRoster::addThenRename() {
    SaveRoster({{"Ann", 3, true}});
    frmProfiles form;
    form.Load();
    form.show();

    QTest::mouseClick(form.cmdAddStudent, Qt::LeftButton);
    QCOMPARE(ListItems(form), (QStringList{QStringLiteral("Ann"), QString()}));
    QCOMPARE(form.List1->ListIndex(), 1);
    QCOMPARE(form.txtStudent->Text(), QString());
    QCOMPARE(form.focusWidget(), form.txtStudent);
    QVERIFY(form.cmdDelete->isEnabled());
    QCOMPARE(StoreNames(), (QStringList{QStringLiteral("Ann"), QString()}));  // Ann keeps her name
    QCOMPARE(gStudents[1].Level, 0);
    QCOMPARE(gStudents[1].Results, FreshResults());
    QCOMPARE(form.optLevel.Selected(), 0);

    QTest::keyClicks(form.txtStudent, QStringLiteral("  Bob  "));
    QCOMPARE(form.txtStudent->Text(), QStringLiteral("  Bob  "));
    QCOMPARE(StoreNames(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
    QCOMPARE(ListItems(form), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));

    // Choosing Ann again shows her; renaming her leaves Bob alone.
    form.List1->SetListIndex(0);
    QCOMPARE(form.txtStudent->Text(), QStringLiteral("Ann"));
    QCOMPARE(form.optLevel.Selected(), 3);
    form.txtStudent->selectAll();
    QTest::keyClicks(form.txtStudent, QStringLiteral("Anna"));
    QCOMPARE(StoreNames(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Bob")}));
}

void TestProfilesRoster::nameBoxTakesThirtyCharacters() {
    SaveRoster({{"Ann", 0, true}, {"Ben"}});
    frmProfiles form;
    form.Load();
    form.show();
    form.txtStudent->clear();
    QTest::keyClicks(form.txtStudent, QString(35, QLatin1Char('z')));
    QCOMPARE(form.txtStudent->Text().size(), 30);
    QCOMPARE(gStudents[0].Name, std::string(30, 'z'));
}

void TestProfilesRoster::deleteThirdOfFive_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("button, OK") << false << true;
    QTest::newRow("Delete key, OK") << true << true;
    QTest::newRow("button, Cancel") << false << false;
}

void TestProfilesRoster::deleteThirdOfFive() {
    QFETCH(bool, byKey);
    QFETCH(bool, confirmed);
    SaveRoster(kFive);
    frmProfiles form;
    form.Load();
    form.show();
    form.List1->SetListIndex(2);
    QCOMPARE(form.txtStudent->Text(), QStringLiteral("Cy"));

    DialogAnswers& answers = *answers_;
    if (confirmed) {
        answers.Ok(kDeleteTitle);
    } else {
        answers.Cancel(kDeleteTitle);
    }
    if (byKey) {
        QTest::keyClick(form.List1, Qt::Key_Delete);
    } else {
        QTest::mouseClick(form.cmdDelete, Qt::LeftButton);
    }
    answers.Verify();
    QCOMPARE(answers.Shown().at(0).prompt, QStringLiteral("Delete the student Cy and all of their scores?"));

    if (confirmed) {
        const QStringList left{"Ann", "Ben", "Dot", "Eve"};
        QCOMPARE(ListItems(form), left);
        QCOMPARE(StoreNames(), left);
        QCOMPARE(gStudents[2].Level, 3);  // Dot's record moved down whole
        QCOMPARE(form.List1->ListIndex(), 0);
        QCOMPARE(form.txtStudent->Text(), QStringLiteral("Ann"));
        QCOMPARE(form.optLevel.Selected(), 1);
    } else {
        QCOMPARE(StoreNames(), (QStringList{"Ann", "Ben", "Cy", "Dot", "Eve"}));
        QCOMPARE(form.List1->ListIndex(), 2);
    }
    QVERIFY(form.cmdDelete->isEnabled());
}

// After a delete the first student is selected, so a second Delete asks about that student
// by name: pressed again in a hurry, it cannot remove someone nobody chose unseen.
void TestProfilesRoster::aSecondDeleteNamesTheFirstStudent() {
    SaveRoster(kFive);
    frmProfiles form;
    form.Load();
    form.show();
    form.List1->SetListIndex(2);
    DialogAnswers& answers = *answers_;
    answers.Ok(kDeleteTitle).Cancel(kDeleteTitle);
    QTest::keyClick(form.List1, Qt::Key_Delete);
    QTest::keyClick(form.List1, Qt::Key_Delete);
    answers.Verify();
    QCOMPARE(answers.Shown().at(0).prompt, QStringLiteral("Delete the student Cy and all of their scores?"));
    QCOMPARE(answers.Shown().at(1).prompt, QStringLiteral("Delete the student Ann and all of their scores?"));
    QCOMPARE(StoreNames(), (QStringList{"Ann", "Ben", "Dot", "Eve"}));
    QCOMPARE(form.List1->ListIndex(), 0);
}

// The last student cannot go: the button is disabled and the Delete key does nothing.
void TestProfilesRoster::deleteRefusedAtOneStudent() {
    SaveRoster({{"Ann", 0, true}, {"Ben"}});
    frmProfiles form;
    form.Load();
    form.show();
    QVERIFY(form.cmdDelete->isEnabled());
    {
        DialogAnswers& answers = *answers_;
        answers.Ok(kDeleteTitle);
        QTest::keyClick(form.List1, Qt::Key_Delete);
        answers.Verify();
    }
    QCOMPARE(ListItems(form), QStringList{QStringLiteral("Ben")});
    QVERIFY(!form.cmdDelete->isEnabled());

    DialogAnswers& none = *answers_;  // any box now fails the test
    QTest::keyClick(form.List1, Qt::Key_Delete);
    form.cmdDelete->click();
    none.Verify();
    QCOMPARE(StoreNames(), QStringList{QStringLiteral("Ben")});
}

void TestProfilesRoster::closingRecordsTheSelectedStudent_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << QStringLiteral("esc");
    QTest::newRow("Enter in the name box") << QStringLiteral("enter");
    QTest::newRow("close box") << QStringLiteral("closebox");
    QTest::newRow("Close button") << QStringLiteral("button");
}

// Closing, whichever way, marks only the selected student current, publishes it and saves.
void TestProfilesRoster::closingRecordsTheSelectedStudent() {
    QFETCH(QString, how);
    SaveRoster(kFive, 2);
    frmProfiles form;
    form.Load();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.List1->SetListIndex(2);
    form.txtStudent->setFocus();
    form.txtStudent->end(false);
    QTest::keyClicks(form.txtStudent, QStringLiteral(" "));  // typed, so stored trimmed

    if (how == QLatin1String("esc")) {
        QTest::keyClick(form.List1, Qt::Key_Escape);
    } else if (how == QLatin1String("enter")) {
        QTest::keyClick(form.txtStudent, Qt::Key_Return);
    } else if (how == QLatin1String("closebox")) {
        form.close();
    } else {
        form.cmdClose->click();
    }
    QTRY_VERIFY(!form.isVisible());

    QCOMPARE(gnCurrentStudent, 2);
    QCOMPARE(gsCurrentStudent, std::string("Cy"));
    QCOMPARE(gnCurrentLevel, 4);
    const std::optional<StudentsContent> disk = StudentsOnDisk();
    QVERIFY(disk.has_value());
    QCOMPARE(disk->students.size(), size_t{5});
    for (size_t i = 0; i < disk->students.size(); ++i) QCOMPARE(disk->students[i].IsCurrent, i == 2);
    QCOMPARE(disk->students[2].Name, std::string("Cy"));
    QCOMPARE(disk->currentSubject, 2);
}

// A file that marks nobody current: the first student is selected and becomes current.
void TestProfilesRoster::noStudentMarkedCurrentSelectsTheFirst() {
    SaveRoster({{"Ann", 2}, {"Ben", 5}});
    frmProfiles form;
    form.Load();
    QCOMPARE(form.List1->ListIndex(), 0);
    QCOMPARE(form.txtStudent->Text(), QStringLiteral("Ann"));
    QCOMPARE(form.optLevel.Selected(), 2);
    QCOMPARE(form.Grid1->Rows(), 13);
    form.Unload();
    QCOMPARE(gnCurrentStudent, 0);
    QCOMPARE(gnCurrentLevel, 2);
    QVERIFY(StudentsOnDisk()->students.at(0).IsCurrent);
}

void TestProfilesRoster::namesArePlainText() {
    const QString name = QStringLiteral("<b>Ann</b> & Co");
    SaveRoster({{name.toStdString(), 0, true}, {"Ben"}});
    frmProfiles form;
    form.Load();
    QCOMPARE(form.List1->ItemText(0), name);
    QCOMPARE(form.txtStudent->Text(), name);
    QCOMPARE(form.lblStudentOrSubject->text(), name);
    QCOMPARE(form.lblStudentOrSubject->textFormat(), Qt::PlainText);
    form.optBySubject->click();
    QCOMPARE(form.Grid1->TextMatrix(1, 0), name);
}

// A students file that cannot be read is named in a stop box, set aside, and a fresh roster
// takes its place; the damaged file is not overwritten.
void TestProfilesRoster::damagedFileIsReportedAndSetAside() {
    const QByteArray damaged = QByteArray::fromHex("ffff00000000050000000300");
    {
        QFile file(QString::fromStdString(gsStudentsFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    DialogAnswers& answers = *answers_;
    answers.StopOk();
    answers.Input(QStringLiteral("Ann"), kWelcomeTitle);
    frmProfiles form;
    form.Load();
    answers.Verify();
    const QString prompt = answers.Shown().at(0).prompt;
    QVERIFY2(prompt.contains(QString::fromStdString(gsStudentsFile)), qPrintable(prompt));

    QDir folder(QString::fromStdString(gsDataPath));
    const QStringList kept = folder.entryList({QStringLiteral("Skolaro_Students.dat.*")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QVERIFY2(prompt.contains(kept.at(0)), qPrintable(prompt));
    QCOMPARE(FileBytes(folder.filePath(kept.at(0)).toStdString()), damaged);
    QCOMPARE(ListItems(form), QStringList{QStringLiteral("Ann")});
}

void TestProfilesRoster::failedSaveAtCloseIsReported() {
    SaveRoster({{"Ann", 0, true}, {"Ben"}});
    frmProfiles form;
    form.Load();
    form.List1->SetListIndex(1);
    // A folder where the file should be: the save cannot replace it.
    QVERIFY(QFile::remove(QString::fromStdString(gsStudentsFile)));
    QVERIFY(QDir().mkdir(QString::fromStdString(gsStudentsFile)));

    DialogAnswers& answers = *answers_;
    answers.StopOk();
    form.Unload();
    answers.Verify();
    QVERIFY(answers.Shown().at(0).prompt.contains(QString::fromStdString(gsStudentsFile)));
    // The choice is still handed on in memory.
    QCOMPARE(gnCurrentStudent, 1);
    QCOMPARE(gsCurrentStudent, std::string("Ben"));
    QVERIFY(gStudents[1].IsCurrent);
}

// A students file that is there but cannot be read (here a folder in its place) is named
// with the reason, left as it is, and not saved over when the window closes; no first
// student is asked for.
void TestProfilesRoster::unreadableFileIsLeftInPlace() {
    const QString path = QString::fromStdString(gsStudentsFile);
    QVERIFY(QDir().mkdir(path));
    DialogAnswers& answers = *answers_;
    answers.StopOk(QStringLiteral("Students"));
    frmProfiles form;
    form.Load();
    QVERIFY(answers.Verify());
    const QString told = answers.Shown().at(0).prompt;
    QVERIFY2(told.contains(path) && told.contains(QStringLiteral("It is a folder, not a file.")),
             qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("nothing is saved over it")), qPrintable(told));
    QCOMPARE(ListItems(form), QStringList{QString()});

    DialogAnswers atClose;
    atClose.StopOk(QStringLiteral("Students"));
    form.Unload();
    QVERIFY(atClose.Verify());
    QVERIFY(QFileInfo(path).isDir());
    // Nothing else is left but the free lock, which stays once made.
    QCOMPARE(QDir(QString::fromStdString(gsDataPath)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("Lernova_Data.lock"), QStringLiteral("Skolaro_Students.dat")}));
    QCOMPARE(QFileInfo(QString::fromStdString(gsDataPath) + QStringLiteral("Lernova_Data.lock")).size(), 0);
}

// The hourglass is for reading and writing; a box that waits for the user has the normal
// pointer.
void TestProfilesRoster::boxesWaitUnderTheNormalPointer() {
    QVERIFY(QFile(QString::fromStdString(gsStudentsFile)).open(QIODevice::WriteOnly));  // empty: damaged
    QStringList boxes;
    SetDialogHandler([&boxes](const DialogRequest& request) {
        boxes << request.title + (QApplication::overrideCursor() ? QStringLiteral(": busy") : QString());
        return DialogReply{MsgAnswer::Ok, QStringLiteral("Ann")};
    });
    frmProfiles form;
    form.Load();
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(QFile::remove(QString::fromStdString(gsStudentsFile)));
    QVERIFY(QDir().mkdir(QString::fromStdString(gsStudentsFile)));
    form.Unload();
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(boxes, (QStringList{"Students", kWelcomeTitle, "Students"}));
}

QTEST_MAIN(TestProfilesRoster)
#include "tst_frmProfiles_roster.moc"
