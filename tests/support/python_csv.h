// Reads a CSV file with Python's csv module (tests/scripts/read_csv.py), or as LibreOffice
// Calc opens it: independent readers for what the program writes.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lernova {

// Every row as its fields; empty, with the reason in `error`, when Python could not read it.
QList<QStringList> ReadCsvWithPython(const QString& path, QString* error = nullptr);

// The same file opened in LibreOffice Calc (tests/scripts/calc_cells.py): each cell as
// "type:text", for example "float:4.5", "date:2026-12-19", "string:Dara", ":" when empty.
QList<QStringList> ReadCsvWithCalc(const QString& path, QString* error = nullptr);

}  // namespace lernova
