// With LERNOVA_SCREENSHOT_DIR set (and a real display): pictures of the editor on a
// multiple-choice subject and on Arithmetic, for the documentation.
#include <QDir>
#include <QtTest>

#include "tst_frmTests_common.h"

using namespace lernova;
using namespace lernova::editor_test;

class tst_frmTests_screenshots : public QObject {
    Q_OBJECT

private slots:
    void screenshots();
};

void tst_frmTests_screenshots::screenshots() {
    const QString dir = qEnvironmentVariable("LERNOVA_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("LERNOVA_SCREENSHOT_DIR is not set");
    Fixture fixture;
    gnCurrentSubject = 2;  // Geography
    gnCurrentLevel = 4;
    frmTests form;
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const int hold = qEnvironmentVariableIntValue("LERNOVA_SCREENSHOT_HOLD_MS");
    ClickCell(form.Grid1, 3, 1);
    QTest::qWait(200 + hold);
    QVERIFY(form.grab().save(QDir(dir).filePath(QStringLiteral("frmTests-multi.png"))));

    form.cmbSubject->SetListIndex(0);
    QTest::qWait(200 + hold);
    QVERIFY(form.grab().save(QDir(dir).filePath(QStringLiteral("frmTests-math.png"))));
}

QTEST_MAIN(tst_frmTests_screenshots)
#include "tst_frmTests_screenshots.moc"
