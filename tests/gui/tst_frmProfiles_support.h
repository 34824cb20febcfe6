// What the students window's tests share: a roster written to the students file before the
// window opens, and the file read back after it closes.
#pragma once

#include <QFile>
#include <QStringList>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "profiles/frmProfiles.h"
#include "store/data_files.h"
#include "store/store.h"

namespace lernova::profiles_test {

struct StudentRow {
    std::string name;
    int level = 0;
    bool current = false;
};

// Fills the store's roster; the test may then set scores before SaveAndForget.
inline void BuildRoster(const std::vector<StudentRow>& rows) {
    gStudents.clear();
    for (const StudentRow& row : rows) {
        Student& student = gStudents[static_cast<size_t>(AddStudent())];
        student.Name = row.name;
        student.Level = static_cast<int16_t>(row.level);
        student.IsCurrent = row.current;
    }
}

// Writes the store's roster to the students file and empties the store's copy, so the
// window has to read it.
inline void SaveAndForget(int currentSubject = 0, bool byStudent = true) {
    gnCurrentSubject = currentSubject;
    gbShowByStudent = byStudent;
    const SaveResult saved = SaveStudents();
    QVERIFY2(saved.ok, saved.error.c_str());
    gStudents.clear();
    gnCurrentSubject = 0;
    gbShowByStudent = true;
}

inline void SaveRoster(const std::vector<StudentRow>& rows, int currentSubject = 0, bool byStudent = true) {
    BuildRoster(rows);
    SaveAndForget(currentSubject, byStudent);
}

inline QByteArray FileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The students file as the program would read it, without touching the store.
inline std::optional<StudentsContent> StudentsOnDisk() {
    const QByteArray bytes = FileBytes(gsStudentsFile);
    if (bytes.isEmpty()) return std::nullopt;
    ReadOutcome<StudentsContent> read = ReadStudentsFile(
        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), gnSubjectCount);
    return std::move(read.content);
}

inline QStringList ListItems(const frmProfiles& form) {
    QStringList items;
    for (int i = 0; i < form.List1->ListCount(); ++i) items << form.List1->ItemText(i);
    return items;
}

inline QStringList StoreNames() {
    QStringList names;
    for (const Student& student : gStudents) names << QString::fromStdString(student.Name);
    return names;
}

}  // namespace lernova::profiles_test
