/*
 * Runs a Python script on a CSV file and turns the JSON it prints, an array of rows, into string
 * lists; the two public readers differ only in the script they name.
 */
#include "support/python_csv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace lernova {

namespace {

QList<QStringList> RunReader(const QString& script, const QString& path, QString* error) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(LERNOVA_SOURCE_DIR "/tests/scripts/") + script, path});
    // Waits up to two and a half minutes; false also when python3 could not be started.
    const bool finished = python.waitForFinished(150000);
    QList<QStringList> rows;
    if (!finished || python.exitCode() != 0) {
        if (error) *error = QString::fromUtf8(python.readAllStandardError());
        return rows;
    }
    const QJsonArray table = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const auto& row : table) {
        QStringList fields;
        // toString() gives an empty string for a JSON number or null, so the scripts must print
        // each field as a string.
        for (const auto& field : row.toArray()) fields << field.toString();
        rows << fields;
    }
    return rows;
}

}  // namespace

QList<QStringList> ReadCsvWithPython(const QString& path, QString* error) {
    return RunReader(QStringLiteral("read_csv.py"), path, error);
}

QList<QStringList> ReadCsvWithCalc(const QString& path, QString* error) {
    return RunReader(QStringLiteral("calc_cells.py"), path, error);
}

}  // namespace lernova
