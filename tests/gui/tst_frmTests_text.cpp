// The editor's stored texts: questions and answers keep to what the tests file can hold, a
// stored text longer than its box shows whole, and a subject name of 65,535 characters stays
// on one line within the window.
#include <QPainter>
#include <QtTest>

#include "support/typing.h"
#include "tst_frmTests_common.h"

using namespace lernova;
using namespace lernova::editor_test;

class tst_frmTests_text : public QObject {
    Q_OBJECT

private slots:
    void init() {
        fixture_ = std::make_unique<Fixture>();
        subject_ = AddSubject("Trivia");
        SubjectLevels& levels = gSubjectLevels[static_cast<size_t>(subject_)];
        levels.LastQuestion.fill(-1);
        levels.LastQuestion[0] = 0;
        QuestionAt(subject_, 0, 0) = Question{"Capital of Poland?", std::string(60, 'W'), "Krakow", "Gdansk", "Lodz"};
        gnCurrentSubject = subject_;
    }
    void cleanup() { fixture_.reset(); }

    void fieldsTakeWhatTheFileCanHold_data() {
        QTest::addColumn<int>("field");
        QTest::newRow("Question") << 1;
        QTest::newRow("Answer") << 2;
        QTest::newRow("Wrong Answer #3") << 5;
    }
    void fieldsTakeWhatTheFileCanHold() {
        QFETCH(int, field);
        auto form = OpenEditor();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        TextBox* box = form->txt(field);
        box->setFocus();
        box->selectAll();
        TypeText(box, QStringLiteral("Łódź"));
        QCOMPARE(box->Text(), QStringLiteral("ód"));  // ó is in the code page, Ł and ź are not
        QLabel* note = StoredTextNote(box);
        QVERIFY(note != nullptr && note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("Ł")) && note->text().contains(QStringLiteral("ź")));
        QVERIFY(form->rect().contains(note->geometry()));
        const Question& stored = QuestionAt(subject_, 0, 0);
        const std::string kept = "\xC3\xB3" "d";  // ód
        QCOMPARE(field == 1 ? stored.Question : field == 2 ? stored.Answer : stored.Wrong3, kept);
    }

    // The answer box takes 40 typed characters; a stored answer of 60 shows whole and no key
    // that would make it longer cuts it.
    void aStoredTextLongerThanItsBoxShowsWhole() {
        auto form = OpenEditor();
        TextBox* answer = form->txt(2);
        QCOMPARE(answer->Text(), QString(60, QLatin1Char('W')));
        answer->setFocus();
        answer->end(false);
        QTest::keyClick(answer, 'x');
        QCOMPARE(QuestionAt(subject_, 0, 0).Answer, std::string(60, 'W'));
        form->Unload();
        QCOMPARE(TestsOnDisk()->banks.at(static_cast<size_t>(subject_)).Questions(0, 0).Answer, std::string(60, 'W'));
    }

    void aHugeSubjectNameStaysOnOneLine() {
        const std::string huge(65535, 'W');
        gSubjects[static_cast<size_t>(subject_)].Name = huge;
        auto form = OpenEditor();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        DropDown* subjects = form->cmbSubject;
        QCOMPARE(subjects->Text().size(), qsizetype{65535});
        QVERIFY(subjects->ShownText().endsWith(QChar(0x2026)));
        QCOMPARE(subjects->ToolTipText(), QString::fromStdString(huge));
        QVERIFY(subjects->geometry().right() < form->cmdAddSubject->geometry().left());
        subjects->showPopup();
        QWidget* popup = subjects->view()->window();
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(popup->width() <= form->width());
        QVERIFY(subjects->screen()->geometry().contains(popup->geometry()));
        // With LERNOVA_SCREENSHOT_DIR set: the window with the list open, for the documentation.
        const QString dir = qEnvironmentVariable("LERNOVA_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QTest::qWait(200);
            QPixmap shot = form->grab();
            QPainter painter(&shot);
            painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - form->mapToGlobal(QPoint(0, 0)), popup->grab());
            painter.end();
            QVERIFY(shot.save(dir + QStringLiteral("/frmTests-huge-subject-name.png")));
        }
        subjects->hidePopup();
    }

private:
    std::unique_ptr<Fixture> fixture_;
    int subject_ = -1;
};

QTEST_MAIN(tst_frmTests_text)
#include "tst_frmTests_text.moc"
