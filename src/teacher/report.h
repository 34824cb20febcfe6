// Printed reports of the class's results (teacher/core/report_content.h says what they hold),
// laid out once into pages and painted on a printer or a PDF writer, with the name, the date
// and the page numbers on every page. A table's heading and column titles come again on each
// page it runs onto, and a student's rows are never split across two pages.
#pragma once

#include <QString>

#include "teacher/core/report_content.h"

class QPagedPaintDevice;

namespace lernova {

struct Report {
    ReportContent content;
    QString date;  // the day it was made, as shown
};

Report ClassReport(const HistoryFile& history, const ReportOptions& options);
// `student` indexes gStudents.
Report StudentReport(int student, const HistoryFile& history, const ReportOptions& options);

// Paints the report on `device` (a QPrinter or a QPdfWriter), page by page. Returns the
// number of pages.
int PaintReport(const Report& report, QPagedPaintDevice& device);

// Writes the report as a PDF file beside `path` and renames it into place. Empty on success,
// otherwise why not.
QString SaveReportAsPdf(const Report& report, const QString& path);

}  // namespace lernova
