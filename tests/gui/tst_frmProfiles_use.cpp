// The students window under a person's hands: the selected level stays selected, Tab reaches
// every visible control in reading order, names keep to what the file can hold and show whole,
// and the level captions have room.
#include <QApplication>
#include <QStyle>
#include <QTest>
#include <memory>

#include "support/dialog_answers.h"
#include "support/temp_data_folder.h"
#include "support/typing.h"
#include "tst_frmProfiles_support.h"

using namespace lernova;
using namespace lernova::profiles_test;

class TestProfilesUse : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ResetStore();
        folder_ = std::make_unique<TempDataFolder>();
        answers_ = std::make_unique<DialogAnswers>();
        BuildDefaultTests();
        gnCurrentSubject = 0;
    }
    void cleanup() {
        answers_.reset();
        folder_.reset();
    }

    void clickOnTheSelectedLevelKeepsIt_data();
    void clickOnTheSelectedLevelKeepsIt();
    void tabGoesRoundInReadingOrder();
    void namesKeepToWhatTheFileCanHold();
    void aLongStoredNameShowsWholeAndStaysWhole();
    void namesShowOnOneLine_data();
    void namesShowOnOneLine();
    void levelCaptionsClearTheNextButton();
    void screenshots();

private:
    std::unique_ptr<TempDataFolder> folder_;
    std::unique_ptr<DialogAnswers> answers_;
};

void TestProfilesUse::clickOnTheSelectedLevelKeepsIt_data() {
    QTest::addColumn<bool>("onlyLevelK");  // a subject whose only level is K
    QTest::addColumn<int>("level");
    QTest::newRow("level 4 of Arithmetic") << false << 4;
    QTest::newRow("the only level of a subject") << true << 0;
}

void TestProfilesUse::clickOnTheSelectedLevelKeepsIt() {
    QFETCH(bool, onlyLevelK);
    QFETCH(int, level);
    int subject = 0;
    if (onlyLevelK) {
        subject = 2;
        for (int l = 1; l < kLevelCount; ++l)
            gSubjectLevels[static_cast<size_t>(subject)].LastQuestion[static_cast<size_t>(l)] = -1;
    }
    SaveRoster({{"Ann", level, true}, {"Ben", 0}}, subject, true);
    frmProfiles form;
    form.Load();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.optByStudent->isChecked());
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(form.optLevel(level), Qt::LeftButton);
        QCOMPARE(form.optLevel.Selected(), level);
        QVERIFY(form.optLevel(level)->isChecked());
        QVERIFY(form.optByStudent->isChecked());
    }
    QCOMPARE(gStudents[0].Level, level);
    for (int row = 1; row < form.Grid1->Rows(); ++row) QVERIFY(form.Grid1->CellFontBoldAt(row, level + 2));
}

// Every visible control once, top to bottom and left to right; one stop for each option group,
// on its selection; the Close button beyond the edge never.
void TestProfilesUse::tabGoesRoundInReadingOrder() {
    SaveRoster({{"Ann", 5, true}, {"Ben", 0}}, 0, true);
    frmProfiles form;
    form.Load();
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QList<QWidget*> expected{form.txtStudent,
                                   form.cmdAddStudent,
                                   form.cmdDelete,
                                   form.cmdHelp,
                                   form.optLevel(5),
                                   form.cmbSubject,
                                   form.cmdResetTotals_Student,
                                   form.cmdResetTotals_All,
                                   form.optByStudent,
                                   form.Grid1,
                                   form.List1};
    form.List1->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(form.List1->hasFocus());
    QList<QWidget*> seen;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget();
    }
    QCOMPARE(seen, expected);
    // Back again with Shift+Tab, from the view options to the level buttons.
    form.optByStudent->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.optByStudent, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form.cmdResetTotals_All);
}

void TestProfilesUse::namesKeepToWhatTheFileCanHold() {
    SaveRoster({{"Ann", 0, true}, {"Ben", 0}});
    frmProfiles form;
    form.Load();
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.txtStudent->setFocus();
    form.txtStudent->selectAll();
    TypeText(form.txtStudent, QStringLiteral("Łukasz"));
    QCOMPARE(gStudents[0].Name, std::string("ukasz"));
    QCOMPARE(form.List1->ItemText(0), QStringLiteral("ukasz"));
    QLabel* note = StoredTextNote(form.txtStudent);
    QVERIFY(note != nullptr && note->isVisible());
    QVERIFY(note->text().contains(QStringLiteral("Ł")));

    // Two names in Cyrillic would both be saved as question marks; neither is taken.
    form.List1->SetListIndex(1);
    QVERIFY(note->isHidden());
    form.txtStudent->setFocus();
    form.txtStudent->selectAll();
    form.txtStudent->insert(QStringLiteral("Дмитрий Ben"));
    QCOMPARE(gStudents[1].Name, std::string("Ben"));
    form.Unload();
    const auto onDisk = StudentsOnDisk();
    QVERIFY(onDisk.has_value());
    QCOMPARE(onDisk->students.at(0).Name, std::string("ukasz"));
    QCOMPARE(onDisk->students.at(1).Name, std::string("Ben"));
}

// A name longer than the box takes, from the file: shown whole, and a keystroke that would
// make it longer changes nothing, so nothing of it is lost.
void TestProfilesUse::aLongStoredNameShowsWholeAndStaysWhole() {
    const std::string longName = "Alexandra Konstantinopoulou-Smith";  // 33 characters
    SaveRoster({{longName, 0, true}, {"Ben", 0}});
    frmProfiles form;
    form.Load();
    form.show();
    QCOMPARE(form.txtStudent->Text(), QString::fromStdString(longName));
    QCOMPARE(form.List1->ItemText(0), QString::fromStdString(longName));
    form.txtStudent->setFocus();
    form.txtStudent->end(false);
    QTest::keyClick(form.txtStudent, 'x');
    QCOMPARE(gStudents[0].Name, longName);
    QTest::keyClick(form.txtStudent, Qt::Key_Backspace);
    QCOMPARE(gStudents[0].Name, longName.substr(0, 32));
    form.Unload();
    QCOMPARE(StudentsOnDisk()->students.at(0).Name, longName.substr(0, 32));
}

void TestProfilesUse::namesShowOnOneLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole");  // fits without being cut
    QTest::newRow("30 letters") << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD") << true;
    QTest::newRow("30 words") << QStringLiteral("Ann Bo Cy Di Ed Fay Gus Hal Iv") << true;
    QTest::newRow("30 wide letters") << QString(30, QLatin1Char('W')) << false;
}

void TestProfilesUse::namesShowOnOneLine() {
    QFETCH(QString, name);
    QFETCH(bool, whole);
    SaveRoster({{name.toStdString(), 0, true}, {"Ben", 0}});
    frmProfiles form;
    form.Load();
    form.show();
    OneLineLabel* label = form.lblStudentOrSubject;
    QCOMPARE(label->text(), name);
    QVERIFY(label->geometry().right() < form.Frame1->geometry().left());  // the frame covers none of it
    if (whole) {
        QCOMPARE(label->ShownText(), name);
        QCOMPARE(label->ToolTipText(), QString());
    } else {
        QVERIFY(label->ShownText().endsWith(QChar(0x2026)));
        QCOMPARE(label->ToolTipText(), name);
    }
}

void TestProfilesUse::levelCaptionsClearTheNextButton() {
    SaveRoster({{"Ann", 0, true}});
    frmProfiles form;
    form.show();
    // A caption keeps at least as far from the next circle as from its own, so that each
    // caption plainly belongs to its button.
    const QStyle* style = form.style();
    const int spacing = style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    for (int level = 0; level + 1 < kLevelCount; ++level) {
        const QRadioButton* option = form.optLevel(level);
        const int captionEnd = option->x() + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + spacing +
                               option->fontMetrics().horizontalAdvance(option->text());
        QVERIFY2(captionEnd <= option->geometry().right(), qPrintable(option->text()));
        QVERIFY2(captionEnd + spacing <= form.optLevel(level + 1)->x(), qPrintable(option->text()));
    }
}

// With LERNOVA_SCREENSHOT_DIR set: the level K of a subject with no other level, clicked twice,
// and a 30-character name, for the documentation.
void TestProfilesUse::screenshots() {
    const QString dir = qEnvironmentVariable("LERNOVA_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("LERNOVA_SCREENSHOT_DIR is not set");
    for (int l = 1; l < kLevelCount; ++l) gSubjectLevels[2].LastQuestion[static_cast<size_t>(l)] = -1;
    SaveRoster({{"Maximiliana Oyelaran-Vasquez", 0, true}, {"Ben Okafor", 0}}, 2, true);
    frmProfiles form;
    form.Load();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.optLevel(0), Qt::LeftButton);
    QTest::mouseClick(form.optLevel(0), Qt::LeftButton);
    QTest::qWait(200);
    QVERIFY(form.grab().save(dir + QStringLiteral("/frmProfiles-level-K-kept.png")));
}

QTEST_MAIN(TestProfilesUse)
#include "tst_frmProfiles_use.moc"
