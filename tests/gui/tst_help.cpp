// The help windows: their size and controls, the text as the view shows it, the ways
// of closing them, and that the view stays on the program's own text.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "help/frmHelp.h"
#include "help/frmHelp_Profiles.h"
#include "help/frmHelp_Teacher.h"
#include "help/frmHelp_Tests.h"
#include "store/data_folder.h"
#include "store/store.h"
#include "support/modal_watcher.h"
#include "teacher/frmTeacher.h"
#include "toolkit/htmlview.h"
#include "toolkit/twips.h"

#if __has_include("profiles/frmProfiles.h")
#include "profiles/frmProfiles.h"
// Defined only when the header can be found, so that MakeOpener compiles its branch for that
// window; without it the rows for that window are skipped.
#define HAVE_PROFILES 1
#endif
#if __has_include("editor/frmTests.h")
#include "editor/frmTests.h"
#define HAVE_EDITOR 1
#endif
#if __has_include("testing/frmMain.h")
#include "testing/frmMain.h"
#define HAVE_MAIN 1
#endif

using namespace lernova;

namespace {

// Builds help windows by class name and checks them through the rendered QTextDocument of their
// view, so the tests see what Qt made of the text and not its source. RunModal puts a window into
// its modal loop and acts on it from inside; MakeOpener builds the windows whose Help buttons lead
// to these, for comparing captions and opening help by click. init has to prepare the data folder
// and its blank page before a window is made, and each test row starts from a reset store.
std::unique_ptr<Form> MakeHelp(const QString& name, QWidget* parent = nullptr) {
    if (name == QLatin1String("frmHelp")) return std::make_unique<frmHelp>(parent);
    if (name == QLatin1String("frmHelp_Profiles")) return std::make_unique<frmHelp_Profiles>(parent);
    if (name == QLatin1String("frmHelp_Tests")) return std::make_unique<frmHelp_Tests>(parent);
    if (name == QLatin1String("frmHelp_Teacher")) return std::make_unique<frmHelp_Teacher>(parent);
    return nullptr;
}

// Looks the view up by type and object name, at any depth; null if there is no such child, which
// windowAndControls checks before the others rely on it.
HtmlView* ViewOf(Form& form) {
    return form.findChild<HtmlView*>(QStringLiteral("WB"));
}
// Found by object name, not caption, so that the caption can be checked on its own.
QPushButton* CloseOf(Form& form) {
    return form.findChild<QPushButton*>(QStringLiteral("cmdClose"));
}

// Shows `form` modally, runs `act` once it is up, and returns whether the form closed by
// itself; a form still open after a few seconds is closed here so the test cannot hang.
bool RunModal(Form& form, const std::function<void(Form&)>& act) {
    bool forced = false;
    // A timer of 0 ms fires only when an event loop runs. It is started before ShowModal, so `act`
    // runs inside the modal loop, with the window already open.
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, &form, [&] { act(form); });
    // Both timers are local: when the form closes in time, leaving this function destroys the
    // watchdog before it can fire.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &form, [&] {
        // Set before Unload, which ends ShowModal, so the return value tells a forced close from
        // one made by `act`.
        forced = true;
        form.Unload();
    });
    start.start(0);
    watchdog.start(5000);
    // Blocks until the form closes, so `act` must close it or leave it to the watchdog.
    form.ShowModal();
    return !forced;
}

// The blocks of the shown document.
QList<QTextBlock> BlocksOf(QTextDocument* document) {
    QList<QTextBlock> blocks;
    // Follows the document's own order; the block after the last one is invalid and ends the loop.
    // The copies are handles into the document, so it must outlive them.
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) blocks.append(b);
    return blocks;
}

// Qt's HTML import has no separate element for a rule: it marks a block with this property, so the
// rule is found in the block format and not in the text.
bool IsRule(const QTextBlock& block) {
    return block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
}

// Calls `check` for the format of every character from `from` (in the block) for `length` characters.
void ForEachFormat(const QTextBlock& block, int from, int length,
                   const std::function<void(const QTextCharFormat&, const QString&)>& check) {
    // A fragment is a run of characters with one format, so one call covers the whole run. A run
    // that is only partly in the range is still passed with its full text. A block without text
    // has no fragments, and `check` is then not called.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Fragment positions count from the start of the document, the range from the start of the
        // block.
        const int start = fragment.position() - block.position();
        const int end = start + fragment.length();
        // Both ranges exclude their end. With `from` 0 and `length` 4, a run over 4 to 10 is
        // skipped, since it starts where the range ends, while one over 3 to 10 is checked.
        if (end <= from || start >= from + length) continue;
        check(fragment.charFormat(), fragment.text());
    }
}

// Typed as the window system delivers keys, so a modal window in front blocks them.
void TypeThroughWindow(QWidget& window, const char* text) {
    // Sent to the QWindow instead of the widget. windowHandle() is null until a native window
    // exists, so the window has to have been shown before.
    for (const char* c = text; *c; ++c) QTest::keyClick(window.windowHandle(), *c);
}

// Returns captions as they appear on screen, without mnemonic marks. Hidden buttons are included,
// since findChildren does not look at visibility.
QStringList ButtonCaptionsOf(QWidget& window) {
    QStringList captions;
    for (auto* button : window.findChildren<QAbstractButton*>()) {
        QString caption = button->text();
        // A doubled ampersand stands for a real one and is parked as \x01 while the single ones
        // are dropped. "Save && &Close" becomes "Save \x01 Close" and then "Save & Close"; without
        // the detour the real ampersand would go too.
        caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        caption.remove(QLatin1Char('&'));
        caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        captions.append(caption);
    }
    return captions;
}

QStringList BracketedNames(const QString& text) {
    QStringList names;
    // The match stops at the first closing bracket, so "[Add] or [Close], then [Add]" gives Add
    // and Close, without brackets and each once.
    const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]*)\\]"));
    for (auto it = bracketed.globalMatch(text); it.hasNext();) names.append(it.next().captured(1));
    names.removeDuplicates();
    return names;
}

// The window whose Help button opens a help window, with that button; null when the window
// is not in this build.
std::unique_ptr<QWidget> MakeOpener(const QString& window, QPushButton** help = nullptr) {
    QPushButton* unused = nullptr;
    // Refers to the caller's pointer or to the local one, so the branches below can assign without
    // testing for null. The button belongs to the returned window and is valid only as long as
    // that window is.
    QPushButton*& button = help ? *help : unused;
#ifdef HAVE_MAIN
    if (window == QLatin1String("frmMain")) {
        auto form = std::make_unique<frmMain>();
        form->EnsureTestSurface();  // the help names the buttons of a running test too
        button = form->cmdHelp;
        return form;
    }
#endif
#ifdef HAVE_PROFILES
    if (window == QLatin1String("frmProfiles")) {
        auto form = std::make_unique<frmProfiles>();
        button = form->cmdHelp;
        return form;
    }
#endif
#ifdef HAVE_EDITOR
    if (window == QLatin1String("frmTests")) {
        auto form = std::make_unique<frmTests>();
        button = form->cmdHelp;
        return form;
    }
#endif
    if (window == QLatin1String("frmTeacher")) {
        auto form = std::make_unique<frmTeacher>();
        button = form->cmdHelp;
        return form;
    }
    // Reached for an unknown name as well as for a window left out at compile time; callers skip
    // their test on null.
    return nullptr;
}

}  // namespace

class tst_help : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAndControls_data();
    void windowAndControls();
    void textSectionsAndStyle_data();
    void textSectionsAndStyle();
    void closes_data();
    void closes();
    void openingTwiceShowsTheSameTextFromTheTop_data();
    void openingTwiceShowsTheSameTextFromTheTop();
    void missingBlankPageStillShowsTheText();
    void linksAreNotFollowed();
    void buttonNamesMatchTheWindows_data();
    void buttonNamesMatchTheWindows();
    void helpButtonsOpenTheirHelpModally_data();
    void helpButtonsOpenTheirHelpModally();
    void screenshots();

private:
    // Created in init, not in the constructor, so every row gets an empty folder of its own.
    std::unique_ptr<QTemporaryDir> data_;
};

void tst_help::init() {
    // Clears what an earlier row left in the global store before the paths are set to the new
    // folder.
    ResetStore();
    data_ = std::make_unique<QTemporaryDir>();
    QVERIFY(data_->isValid());
    // A subfolder of the temporary one. The paths come first because the next two steps read
    // gsDataPath and gsBlankFile, and the folder has to be ready before the page can be written
    // into it.
    SetDataPaths(QDir(data_->path()).filePath(QStringLiteral("data")).toStdString());
    // An empty result means success.
    QVERIFY(PrepareFolder(gsDataPath).empty());
    QVERIFY(WriteBlankPageIfMissing(gsBlankFile));
}

void tst_help::cleanup() {
    // Store first, then the folder: destroying the QTemporaryDir removes it from disk with
    // everything in it.
    ResetStore();
    data_.reset();
}

// Sizes are in twips, the unit Tw() converts from. The general help is wider than the others, so
// its view and Close button have their own numbers; height and vertical positions are the same for
// all and stand in the test.
void tst_help::windowAndControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<int>("closeLeft");
    QTest::newRow("general") << "frmHelp"
                             << "Lernova: Help" << 11715 << 11655 << 5402;
    QTest::newRow("students") << "frmHelp_Profiles"
                              << "Lernova: Students Screen Help" << 9600 << 9495 << 4345;
    QTest::newRow("tests") << "frmHelp_Tests"
                           << "Lernova: Tests Screen Help" << 9600 << 9495 << 4345;
    QTest::newRow("teacher") << "frmHelp_Teacher"
                             << "Lernova: Teacher Screen Help" << 9600 << 9495 << 4345;
}

void tst_help::windowAndControls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, clientWidth);
    QFETCH(int, viewWidth);
    QFETCH(int, closeLeft);

    // Neither loaded nor shown: size, caption and controls must be in place after construction
    // alone.
    auto form = MakeHelp(name);
    QCOMPARE(form->objectName(), name);
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->width(), Tw(clientWidth));
    QCOMPARE(form->height(), Tw(6765));

    HtmlView* view = ViewOf(*form);
    QVERIFY(view);
    // In the general help the view ends flush with the client area: 60 + 11655 = 11715. In the
    // others it ends at 9555, 45 short of 9600.
    QCOMPARE(view->geometry(), QRect(Tw(60), 0, Tw(viewWidth), Tw(6255)));

    QPushButton* close = CloseOf(*form);
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("Close"));
    // The button starts 135 below the view's lower edge (6255 to 6390) and ends at 6705, 60 above
    // the bottom of the window.
    QCOMPARE(close->geometry(), QRect(Tw(closeLeft), Tw(6390), Tw(1000), Tw(315)));
    // Both controls lie inside the client area.
    QVERIFY(form->rect().contains(view->geometry()));
    QVERIFY(form->rect().contains(close->geometry()));
}

// Headings must match the document completely and in order. Labels need only be found, in any
// order, and include their colon, which tells "Students:" from the heading "Students".
void tst_help::textSectionsAndStyle_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("labels");  // bold at the start of their paragraph
    QTest::newRow("general") << "frmHelp"
                             << QStringList{"Help Topics", "Overview", "Performing a Test", "Students",
                                            "Tests", "Teacher", "Backups", "Several Computers"}
                             << QStringList{"Overview:", "Performing a Test:", "Students:", "Tests:", "Teacher:",
                                            "Backups:", "Several Computers:"};
    QTest::newRow("students")
        << "frmHelp_Profiles" << QStringList{"Students", "Scores"}
        << QStringList{"Selecting a Student:", "Editing a Student:",           "Adding a New Student:",
                       "Deleting a Student:",  "Show Scores for one Student:", "Show Scores for one Subject:",
                       "Resetting Scores:"};
    QTest::newRow("tests") << "frmHelp_Tests" << QStringList{"Tests", "Subjects", "Arithmetic"}
                           << QStringList{"Add Question:",
                                          "Delete Question:",
                                          "Changing a Level:",
                                          "Use Adjacent Levels (during Test):",
                                          "Selecting a Range of Numbers:",
                                          "Alternate (switch) Positions of Numbers:",
                                          "Alternate Position of 'Blank box':"};
}

void tst_help::textSectionsAndStyle() {
    QFETCH(QString, name);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, labels);

    auto form = MakeHelp(name);
    // Load fills the view, so the text can be examined without showing the window.
    form->Load();
    QTextDocument* document = ViewOf(*form)->document();
    const QList<QTextBlock> blocks = BlocksOf(document);

    // Headings: third level, centred, underlined, in order; one rule after each section.
    QStringList shown;
    QList<int> headingAt;
    for (int i = 0; i < blocks.size(); ++i) {
        // Level 0 is ordinary text.
        if (blocks[i].blockFormat().headingLevel() == 0) continue;
        QCOMPARE(blocks[i].blockFormat().headingLevel(), 3);
        QVERIFY2(blocks[i].blockFormat().alignment() & Qt::AlignHCenter, qPrintable(blocks[i].text()));
        // A block's length counts its closing paragraph separator, hence the 1 taken off. A
        // QVERIFY2 that fails inside a lambda leaves only the lambda: the failure is recorded and
        // the test runs on.
        ForEachFormat(blocks[i], 0, blocks[i].length() - 1, [&](const QTextCharFormat& f, const QString& t) {
            QVERIFY2(f.fontUnderline(), qPrintable(t));
        });
        shown.append(blocks[i].text().trimmed());
        headingAt.append(i);
    }
    QCOMPARE(shown, headings);
    // The block count closes the last section. Headings at blocks 0 and 5 in a document of 9
    // blocks give 0, 5, 9, and so the sections 1 to 4 and 6 to 8.
    headingAt.append(static_cast<int>(blocks.size()));
    for (int s = 0; s + 1 < headingAt.size(); ++s) {
        int rules = 0;
        // Starts at the heading, so a rule counts as being below the text even in a section
        // without any.
        int lastText = headingAt[s];
        int rule = -1;
        for (int i = headingAt[s] + 1; i < headingAt[s + 1]; ++i) {
            if (IsRule(blocks[i])) {
                ++rules;
                rule = i;
            } else if (!blocks[i].text().trimmed().isEmpty()) {
                lastText = i;
            }
        }
        QVERIFY2(rules == 1, qPrintable(headings[s]));
        // With text in blocks 1 to 3, a rule in block 4 passes; one in block 2 fails, because text
        // follows it. The comparison of headings above makes sure that headings[s] exists.
        QVERIFY2(rule > lastText, qPrintable(headings[s] + QStringLiteral(": the rule ends the section")));
    }

    // The whole text in Verdana.
    for (const QTextBlock& block : blocks) {
        ForEachFormat(block, 0, block.length(), [&](const QTextCharFormat& f, const QString& t) {
            // Looks at the families the format asks for, not at the font drawn, so the check also
            // works where Verdana is not installed.
            QVERIFY2(f.fontFamilies().toStringList().contains(QStringLiteral("Verdana")), qPrintable(t));
        });
    }

    // Paragraph labels: each starts a paragraph and is bold.
    for (const QString& label : labels) {
        bool found = false;
        for (const QTextBlock& block : blocks) {
            // The search goes on after a hit, so every paragraph that starts with the label has to
            // be bold there.
            if (!block.text().startsWith(label)) continue;
            found = true;
            ForEachFormat(
                block, 0, static_cast<int>(label.size()), [&](const QTextCharFormat& f, const QString& t) {
                    QVERIFY2(f.fontWeight() >= QFont::Bold, qPrintable(label + QStringLiteral(" / ") + t));
                });
        }
        QVERIFY2(found, qPrintable(label));
    }

    // Button names in square brackets are bold.
    for (const QTextBlock& block : blocks) {
        // The brackets are part of this match, so they have to be bold along with the name.
        const QRegularExpression bracketed(QStringLiteral("\\[[^\\]]*\\]"));
        for (auto it = bracketed.globalMatch(block.text()); it.hasNext();) {
            const auto match = it.next();
            ForEachFormat(block, static_cast<int>(match.capturedStart()),
                          static_cast<int>(match.capturedLength()),
                          [&](const QTextCharFormat& f, const QString&) {
                              QVERIFY2(f.fontWeight() >= QFont::Bold, qPrintable(match.captured()));
                          });
        }
    }

    // Lists are bulleted.
    bool anyList = false;
    for (const QTextBlock& block : blocks) {
        // Null for a block outside any list.
        if (!block.textList()) continue;
        anyList = true;
        QCOMPARE(block.textList()->format().style(), QTextListFormat::ListDisc);
    }
    QVERIFY(anyList);
}

void tst_help::closes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("way");
    for (const char* name : {"frmHelp", "frmHelp_Profiles", "frmHelp_Tests", "frmHelp_Teacher"}) {
        // The wording is more than a label: closes() picks its actions by how these strings start
        // and end, so a change here needs one there. Four windows and five ways make 20 rows.
        for (const char* way : {"Esc", "Enter", "click Close", "Esc in the text", "Enter in the text"})
            QTest::addRow("%s, %s", name, way) << name << way;
    }
}

void tst_help::closes() {
    QFETCH(QString, name);
    QFETCH(QString, way);

    // The opening window, with a box to type into.
    QWidget opener;
    opener.resize(300, 100);
    auto* box = new QLineEdit(&opener);
    opener.show();
    // Typing through the window needs it active, so the test waits before opening help.
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    box->setFocus();
    // The opener is the parent but the unique_ptr owns the form. Being declared later, the form is
    // destroyed first and takes itself off its parent, so it is not deleted twice.
    auto form = MakeHelp(name, &opener);

    // Recorded inside the loop and checked after it, where a failing QVERIFY ends the whole test.
    bool wasModal = false;
    const bool closedItself = RunModal(*form, [&](Form& f) {
        wasModal = QApplication::activeModalWidget() == &f;
        // The final comparison with "ok" is what proves the block: letters that got through would
        // make it "nook".
        TypeThroughWindow(opener, "no");  // blocked while help is open
        HtmlView* view = ViewOf(f);
        if (way.endsWith(QLatin1String("in the text"))) {
            // Puts the focus into the text, where the view could take Esc or Enter for itself; the
            // form still has to close.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
            view->setFocus();
        }
        // Keys go to the focused control, as they would from a keyboard; the form stands in when
        // nothing has the focus.
        QWidget* target = f.focusWidget() ? f.focusWidget() : &f;
        if (way.startsWith(QLatin1String("Esc"))) QTest::keyClick(target, Qt::Key_Escape);
        if (way.startsWith(QLatin1String("Enter"))) QTest::keyClick(target, Qt::Key_Return);
        if (way == QLatin1String("click Close")) QTest::mouseClick(CloseOf(f), Qt::LeftButton);
    });
    QVERIFY(wasModal);
    QVERIFY2(closedItself, "the window stayed open");
    QVERIFY(!form->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // The opening window takes input again. (Without a window manager nothing hands the
    // activation back, so the test does.)
    opener.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    box->setFocus();
    TypeThroughWindow(opener, "ok");
    QCOMPARE(box->text(), QStringLiteral("ok"));
}

void tst_help::openingTwiceShowsTheSameTextFromTheTop_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("general") << "frmHelp";
    QTest::newRow("students") << "frmHelp_Profiles";
    QTest::newRow("tests") << "frmHelp_Tests";
}

void tst_help::openingTwiceShowsTheSameTextFromTheTop() {
    QFETCH(QString, name);
    QString texts[2];
    // -1 is no scroll position, so a reading that was not taken cannot pass for the top, 0.
    int scrolled[2] = {-1, -1};
    for (int opening = 0; opening < 2; ++opening) {
        // A new window for each opening: whatever the first one left behind, its scroll position
        // included, must not show in the second.
        auto form = MakeHelp(name);
        QVERIFY(RunModal(*form, [&](Form& f) {
            QScrollBar* bar = ViewOf(f)->verticalScrollBar();
            texts[opening] = ViewOf(f)->toPlainText();
            scrolled[opening] = bar->value();
            // If this fails, only the lambda returns and Esc is not pressed. The watchdog then
            // closes the form, and RunModal reports that as well.
            QVERIFY2(bar->maximum() > 0, "the text is longer than the view");
            bar->setValue(bar->maximum());  // read to the end before closing
            QTest::keyClick(&f, Qt::Key_Escape);
        }));
    }
    QVERIFY(!texts[0].isEmpty());
    QCOMPARE(texts[1], texts[0]);
    QCOMPARE(scrolled[0], 0);
    QCOMPARE(scrolled[1], 0);
}

void tst_help::missingBlankPageStillShowsTheText() {
    // init wrote this page, so a failed removal would mean that the test checks nothing.
    QVERIFY(QFile::remove(QString::fromStdString(gsBlankFile)));
    frmHelp_Profiles form;
    form.Load();
    const QString text = ViewOf(form)->toPlainText();
    QVERIFY2(text.startsWith(QStringLiteral("Students")), qPrintable(text.left(80)));
    QVERIFY(text.contains(QStringLiteral("Scores")));
}

void tst_help::linksAreNotFollowed() {
    frmHelp form;
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    HtmlView* view = ViewOf(form);
    // A link to a page the view could read: following it would replace the text.
    const QString target = QUrl::fromLocalFile(QString::fromStdString(gsBlankFile)).toString();
    view->Write(
        QStringLiteral("<p><a href=\"%1\">the blank page</a></p><p><a href=\"https://www.example.org/\">"
                       "the web</a></p>")
            .arg(target));
    const QString before = view->toPlainText();
    QVERIFY(before.contains(QStringLiteral("the blank page")));

    for (const QString& linkText : {QStringLiteral("the blank page"), QStringLiteral("the web")}) {
        // find() returns a cursor with the link's text selected, or a null cursor when the text is
        // not there.
        QTextCursor cursor = view->document()->find(linkText);
        QVERIFY(!cursor.isNull());
        QTextCursor middle(view->document());
        // Aims between the two ends of the link, so that both the format lookup and the click fall
        // inside it. For "the web", 7 characters starting at p, that is p + 3.
        middle.setPosition((cursor.selectionStart() + cursor.selectionEnd()) / 2);
        QVERIFY(!middle.charFormat().anchorHref().isEmpty());  // it is a link
        // cursorRect is in viewport coordinates, which is why the click goes to the viewport and
        // not to the view.
        const QPoint at = view->cursorRect(middle).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        // Gives a page load that was only queued the time to happen before the text is compared.
        QTest::qWait(50);
        QCOMPARE(view->toPlainText(), before);
        // The text alone could look unchanged; a followed link would also leave its address here.
        QVERIFY(view->source().isEmpty());
    }
    // Nor by keyboard: move to the first link and press Enter.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::qWait(20);
    QCOMPARE(view->toPlainText(), before);
    QVERIFY(view->source().isEmpty());
    form.Unload();
}

void tst_help::buttonNamesMatchTheWindows_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("window");
    // Used only by helpButtonsOpenTheirHelpModally, which shares these rows;
    // buttonNamesMatchTheWindows leaves it unread.
    QTest::addColumn<QString>("firstHeading");
    QTest::newRow("general") << "frmHelp"
                             << "frmMain"
                             << "Help Topics";
    QTest::newRow("students") << "frmHelp_Profiles"
                              << "frmProfiles"
                              << "Students";
    QTest::newRow("tests") << "frmHelp_Tests"
                           << "frmTests"
                           << "Tests";
    QTest::newRow("teacher") << "frmHelp_Teacher"
                             << "frmTeacher"
                             << "Teacher";
}

void tst_help::buttonNamesMatchTheWindows() {
    QFETCH(QString, name);
    QFETCH(QString, window);

    std::unique_ptr<QWidget> opener = MakeOpener(window);
    if (!opener) QSKIP("that window is not in this build yet");

    // Read without showing the window. Buttons that are hidden at first count too, so the help may
    // name those that appear later.
    QStringList known = ButtonCaptionsOf(*opener);
    // Keys stand in brackets in the help as well, but have no button.
    known << QStringLiteral("Enter") << QStringLiteral("Esc");
    auto form = MakeHelp(name);
    form->Load();
    const QStringList named = BracketedNames(ViewOf(*form)->toPlainText());
    // An empty list would let the loop below pass without a single comparison.
    QVERIFY(!named.isEmpty());
    // Works in one direction: each name in the help must exist in the window, while a button the
    // help leaves out is accepted.
    for (const QString& button : named)
        QVERIFY2(known.contains(button),
                 qPrintable(QStringLiteral("[%1] is not a button of %2").arg(button, window)));
}

void tst_help::helpButtonsOpenTheirHelpModally_data() {
    buttonNamesMatchTheWindows_data();
}

void tst_help::helpButtonsOpenTheirHelpModally() {
    QFETCH(QString, name);
    QFETCH(QString, window);
    QFETCH(QString, firstHeading);
    QPushButton* help = nullptr;
    std::unique_ptr<QWidget> opener = MakeOpener(window, &help);
    if (!opener) QSKIP("that window is not in this build yet");
    QVERIFY(help);

    QString opened;
    QString firstLine;
    // Set up before the click, because click() does not return while the help window is open; the
    // callback inspects the window and has to close it.
    ModalWatcher watcher([&](QWidget* modal) {
        opened = modal->objectName();
        if (auto* form = qobject_cast<Form*>(modal)) {
            // Without a view firstLine stays empty, and the comparison with the heading fails
            // after the window has been closed properly.
            if (HtmlView* view = ViewOf(*form))
                firstLine = view->toPlainText().section(QLatin1Char('\n'), 0, 0);
            form->Unload();
        } else {
            // Some other window has opened: it is closed all the same, so that click() can return
            // and the name check can report it.
            modal->close();
        }
    });
    help->click();  // returns once the help window has closed
    QVERIFY(watcher.Verify());
    // The object name equals the class name used in the table, as windowAndControls also checks.
    QCOMPARE(opened, name);
    QCOMPARE(firstLine.trimmed(), firstHeading);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// With LERNOVA_SCREENSHOT_DIR set (and a real display), saves pictures of each window: the
// top of its text and the end.
void tst_help::screenshots() {
    const QString dir = qEnvironmentVariable("LERNOVA_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("LERNOVA_SCREENSHOT_DIR is not set");
    for (const QString& name : {QStringLiteral("frmHelp"), QStringLiteral("frmHelp_Profiles"),
                                QStringLiteral("frmHelp_Tests"), QStringLiteral("frmHelp_Teacher")}) {
        auto form = MakeHelp(name);
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Exposed does not mean fully painted; the pause lets drawing finish before the picture is
        // taken.
        QTest::qWait(300);
        // Each window gives two files, such as frmHelp-text.png and frmHelp-end.png. save()
        // returns false when it cannot write, for instance into a folder that does not exist, and
        // the test then fails.
        QVERIFY(form->grab().save(QDir(dir).filePath(name + QStringLiteral("-text.png"))));
        QScrollBar* bar = ViewOf(*form)->verticalScrollBar();
        bar->setValue(bar->maximum());
        QTest::qWait(100);
        QVERIFY(form->grab().save(QDir(dir).filePath(name + QStringLiteral("-end.png"))));
        form->Unload();
    }
}

QTEST_MAIN(tst_help)
#include "tst_help.moc"
