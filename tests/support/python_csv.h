// Reads a CSV file with Python's csv module (tests/scripts/read_csv.py): an independent reader
// for what the program writes.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lernova {

// Every row as its fields; empty, with the reason in `error`, when Python could not read it.
QList<QStringList> ReadCsvWithPython(const QString& path, QString* error = nullptr);

}  // namespace lernova
