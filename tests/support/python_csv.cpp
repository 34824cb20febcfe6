#include "support/python_csv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace lernova {

QList<QStringList> ReadCsvWithPython(const QString& path, QString* error) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(LERNOVA_SOURCE_DIR "/tests/scripts/read_csv.py"), path});
    const bool finished = python.waitForFinished(30000);
    QList<QStringList> rows;
    if (!finished || python.exitCode() != 0) {
        if (error) *error = QString::fromUtf8(python.readAllStandardError());
        return rows;
    }
    const QJsonArray table = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const auto& row : table) {
        QStringList fields;
        for (const auto& field : row.toArray()) fields << field.toString();
        rows << fields;
    }
    return rows;
}

}  // namespace lernova
