/*
 * Gives a test its own temporary folder as the store's data path, and resets the global state that
 * one test could leave to the next.
 */
#include "support/temp_data_folder.h"

#include <QDir>
#include <QTest>

#include "store/store.h"
#include "teacher/core/password.h"
#include "teacher/core/settings.h"
#include "teacher/core/teacher_lock.h"

namespace lernova {

namespace {

QString TemplatePath() {
    const QString root = qEnvironmentVariable("LERNOVA_TEST_TMP");
    if (root.isEmpty()) return QDir::tempPath() + QStringLiteral("/lernova-XXXXXX");
    // QTemporaryDir does not create missing parent folders.
    QDir().mkpath(root);
    return root + QStringLiteral("/lernova-XXXXXX");
}

}  // namespace

TempDataFolder::TempDataFolder() : dir_(TemplatePath()) {
    if (!dir_.isValid()) {
        QTest::qFail(qPrintable(QStringLiteral("Cannot create a data folder: %1").arg(dir_.errorString())),
                     __FILE__, __LINE__);
        return;
    }
    // The store gets the path with a closing slash, unlike Path().
    SetDataPaths(dir_.path().toStdString() + "/");
}

void ResetAll() {
    ResetStore();
    ResetTeacherSettings();
    gTeacherLock.Reset();
    // A test may have set its own clock, so the steady clock is put back explicitly.
    gTeacherLock.SetClock(std::chrono::steady_clock::now);
    SetHashLimits(FastestHashLimits());  // tests make many hashes
}

}  // namespace lernova
