// The program loads the teacher's window from its module: a module that is missing or cannot
// be loaded is named in a stop box with the reason, and the window is not opened.
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTest>
#include <QWidget>

#include "support/dialog_answers.h"
#include "support/temp_data_folder.h"
#include "teacher/teacher_module.h"

using namespace lernova;

namespace {

enum class Module { Missing, NotALibrary, CutShort, WithoutEntry };

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Head(const QString& path, qint64 size) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

}  // namespace

class tst_teacher_module : public QObject {
    Q_OBJECT
private slots:
    void moduleThatCannotBeLoadedIsNamed_data();
    void moduleThatCannotBeLoadedIsNamed();
};

void tst_teacher_module::moduleThatCannotBeLoadedIsNamed_data() {
    QTest::addColumn<Module>("module");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << Module::Missing << QStringLiteral("is missing.");
    QTest::newRow("not a library") << Module::NotALibrary << QStringLiteral("invalid ELF header");
    // The start of a real program (a copy that did not finish), which would be mapped beyond
    // its end.
    QTest::newRow("cut short") << Module::CutShort << QStringLiteral("is cut short.");
    QTest::newRow("without the entry point") << Module::WithoutEntry
                                             << QStringLiteral("does not hold the teacher's window.");
}

void tst_teacher_module::moduleThatCannotBeLoadedIsNamed() {
    QFETCH(Module, module);
    QFETCH(QString, reason);
    TempDataFolder folder;
    QVERIFY(folder.IsValid());
    QString file = folder.FilePath(QStringLiteral("lernova-teacher.so"));
    switch (module) {
        case Module::Missing:
            break;
        case Module::NotALibrary:
            Write(file, QByteArray("This is no library, only text.\n").repeated(8));
            break;
        case Module::CutShort:
            Write(file, Head(QCoreApplication::applicationFilePath(), 4096));
            break;
        case Module::WithoutEntry:
            // A real library that loads, though not the teacher's window.
            file = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Test.so.6");
            QVERIFY(QFile::exists(file));
            break;
    }

    QWidget parent;
    DialogAnswers answers;
    answers.StopOk(QStringLiteral("Lernova"));
    QVERIFY(!OpenTeacherWindowFrom(&parent, file));
    QVERIFY(answers.Verify());
    const QString prompt = answers.Shown().front().prompt;
    QVERIFY2(prompt.startsWith(QStringLiteral("The teacher's window could not be opened: ")), qPrintable(prompt));
    QVERIFY2(prompt.contains(file), qPrintable(prompt));
    QVERIFY2(prompt.contains(reason), qPrintable(prompt));
}

QTEST_MAIN(tst_teacher_module)
#include "tst_teacher_module.moc"
