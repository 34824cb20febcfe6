// A fresh, empty data folder for one test, with the store's data paths pointed at it.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <string>

namespace lernova {

class TempDataFolder {
public:
    // Under $LERNOVA_TEST_TMP when set (the build tree's scratch folder), else the system's.
    TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    bool IsValid() const { return dir_.isValid(); }
    QString Path() const { return dir_.path(); }  // without a trailing separator
    std::string PathStd() const { return dir_.path().toStdString(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Puts the whole store and the teacher's settings and lock back to their state at program
// start; new password hashes are made with the least work, to keep the tests fast.
void ResetAll();

}  // namespace lernova
