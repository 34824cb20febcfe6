// The busy pointer, the timer and the HTML view.
#include <sys/stat.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "toolkit/busy.h"
#include "toolkit/htmlview.h"
#include "toolkit/timer.h"

using namespace lernova;

namespace {

// Creates or overwrites the file with exactly these bytes; it is closed on return, so a test can
// read it at once. A failed QVERIFY leaves only this helper: the failure is recorded, but the
// calling test goes on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class TestMisc : public QObject {
    Q_OBJECT
private slots:
    void busyPointerOnEveryWayOut();
    void timerTicksAreNotReentered();
    void timerIntervalAndEnabled();
    void htmlViewLoadsAndWrites_data();
    void htmlViewLoadsAndWrites();
    void htmlViewFetchesNothing();
    void htmlViewReadsAPageAtMost();
};

void TestMisc::busyPointerOnEveryWayOut() {
    QVERIFY(!BusyPointerShown());
    {
        BusyPointer outer;
        QVERIFY(BusyPointerShown());
        {
            BusyPointer inner;
            QVERIFY(BusyPointerShown());
        }
        QVERIFY(BusyPointerShown());  // the outer handler is still busy
    }
    // Qt keeps override cursors on a stack. Null here means that two nested pointers left nothing
    // behind on it.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    try {
        BusyPointer busy;
        // The pointer must be restored while the exception unwinds the block, with no call made by
        // the handler.
        throw std::runtime_error("load failed");
    } catch (const std::runtime_error&) {
    }
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// A tick handler that lets events run (the countdown does) is not entered again meanwhile.
void TestMisc::timerTicksAreNotReentered() {
    Timer timer;
    int depth = 0;
    int deepest = 0;
    int ticks = 0;
    QObject::connect(&timer, &Timer::Tick, [&] {
        ++ticks;
        // The depth is raised before the comparison, so a second entry during the wait below would
        // record 2.
        deepest = std::max(deepest, ++depth);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30) DoEvents();
        --depth;
    });
    // At 1 ms, many ticks fall due during each handler's 30 ms, which gives re-entry every chance
    // to happen.
    timer.SetInterval(1);
    timer.SetEnabled(true);
    // Three ticks show that the timer carries on after a long handler and does not stop after the
    // first.
    QTRY_VERIFY(ticks >= 3);
    timer.SetEnabled(false);
    QCOMPARE(deepest, 1);
}

void TestMisc::timerIntervalAndEnabled() {
    Timer timer;
    int ticks = 0;
    QObject::connect(&timer, &Timer::Tick, [&] { ++ticks; });
    timer.SetInterval(1000);
    QVERIFY(!timer.Enabled());
    timer.SetEnabled(true);
    QVERIFY(timer.Enabled());
    QCOMPARE(timer.Interval(), 1000);
    timer.SetEnabled(false);
    QVERIFY(!timer.Enabled());
    // A QTimer with interval 0 fires on each turn of the event loop; this timer must stay silent
    // instead. The zero count below also covers the 1000 ms run, stopped at once.
    timer.SetInterval(0);
    timer.SetEnabled(true);
    QTest::qWait(20);
    QCOMPARE(ticks, 0);  // no interval, no ticks
}

void TestMisc::htmlViewLoadsAndWrites_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("blank page") << true;
    QTest::newRow("missing page") << false;
}

// The help windows load the blank page, wait for state 4, then write their text.
void TestMisc::htmlViewLoadsAndWrites() {
    QFETCH(bool, fileExists);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blank.html"));
    if (fileExists) Write(path, "<HTML>Old page</HTML>\r\n");
    HtmlView view;
    QCOMPARE(view.ReadyState() == kReadyStateComplete, false);
    view.Navigate(path);
    // No events run between the two calls, so Navigate has to be complete when it returns, for a
    // missing file too. Code waiting for this state would otherwise hang.
    QCOMPARE(view.ReadyState(), kReadyStateComplete);
    QCOMPARE(view.toPlainText().trimmed(), fileExists ? QStringLiteral("Old page") : QString());
    view.Write(QStringLiteral("<h3><u>Help Topics</u></h3><p>Press <b>[Start Test]</b>.</p>"));
    // Write replaces the loaded page instead of adding to it. The heading and the paragraph are
    // separate blocks, hence the line break.
    QCOMPARE(view.toPlainText(), QStringLiteral("Help Topics\nPress [Start Test]."));
    QVERIFY(view.isReadOnly());
}

void TestMisc::htmlViewFetchesNothing() {
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("picture.png"));
    // The picture, style sheet and linked page really exist, so an empty result below means that
    // the view did not load them.
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    QVERIFY(pixel.save(image));
    const QString sheet = dir.filePath(QStringLiteral("style.css"));
    Write(sheet, "p { color: red }");
    const QString link = dir.filePath(QStringLiteral("other.html"));
    Write(link, "<p>Other page</p>");

    HtmlView view;
    view.Write(
        QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"></head><body><p><img src=\"%2\"> "
                       "<a href=\"%3\">link</a></p></body></html>")
            .arg(QUrl::fromLocalFile(sheet).toString(), QUrl::fromLocalFile(image).toString(),
                 QUrl::fromLocalFile(link).toString()));
    QVERIFY(view.document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(image)).isNull());
    QVERIFY(
        view.document()->resource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile(sheet)).isNull());
    QVERIFY(!view.openLinks());
    QVERIFY(!view.openExternalLinks());
    // Activating the link, as a user would, leaves the page as it was.
    QSignalSpy activated(&view, &QTextBrowser::anchorClicked);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTextCursor onLink = view.document()->find(QStringLiteral("link"));
    // Two characters into the word, so the click lands on the link and not at its edge.
    onLink.setPosition(onLink.selectionStart() + 2);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cursorRect(onLink).center());
    // Proves that the click hit the link; without it the next two checks would pass for a click on
    // empty space.
    QCOMPARE(activated.count(), 1);
    QVERIFY(!view.toPlainText().contains(QStringLiteral("Other page")));
    QVERIFY(view.source().isEmpty());
}

// The blank page is replaced by the help text at once: a large file or a pipe in its place
// is read a page at most, and neither holds the window up.
void TestMisc::htmlViewReadsAPageAtMost() {
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("large.html"));
    Write(large, "<p>" + QByteArray(20 * 1024 * 1024, 'x') + "</p>");
    const QString pipe = dir.filePath(QStringLiteral("pipe.html"));
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a plain open in Navigate would hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& path : {large, pipe}) {
        HtmlView view;
        view.Navigate(path);
        QCOMPARE(view.ReadyState(), kReadyStateComplete);
        // An upper bound on the characters shown, out of some 20 million in the large file; the
        // pipe gives no data at all.
        QVERIFY2(view.toPlainText().size() <= 64 * 1024,
                 qPrintable(QString::number(view.toPlainText().size())));
    }
}

QTEST_MAIN(TestMisc)
#include "tst_toolkit_misc.moc"
