// Printed reports of the class's results: a class report (a table per subject, students by
// levels, last and high) and a student's report (every subject, and the last ten tests).
// Built as a QTextDocument and painted page by page on a printer or a PDF writer, with the
// name, the date and the page numbers on every page.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "teacher/core/history.h"

class QPagedPaintDevice;
class QTextDocument;

namespace lernova {

struct Report {
    QString heading;  // the class's or the student's name
    QString date;     // the day it was made, as shown
    std::unique_ptr<QTextDocument> document;
};

// `className` may be empty.
Report ClassReport(const QString& className);
// `student` indexes gStudents; the history gives the last ten tests.
Report StudentReport(int student, const HistoryFile& history, const QString& className);

// Paints the report on `device` (a QPrinter or a QPdfWriter), breaking it into pages.
// Returns the number of pages.
int PaintReport(Report& report, QPagedPaintDevice& device);

// Writes the report as a PDF file beside `path` and renames it into place. Empty on success,
// otherwise why not.
QString SaveReportAsPdf(Report& report, const QString& path);

}  // namespace lernova
