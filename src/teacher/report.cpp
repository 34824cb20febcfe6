#include "teacher/report.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <algorithm>
#include <vector>

#include "store/store.h"
#include "toolkit/controls.h"

namespace lernova {

namespace {

constexpr int kLastTests = 10;
constexpr double kBodyPoints = 9;
constexpr double kHeadingPoints = 11;

QString Esc(const std::string& text) {
    return Qs(text).toHtmlEscaped();
}

QString Today() {
    return QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
}

const QString kStyle = QStringLiteral(
    "<style>table { border-collapse: collapse; } th, td { padding: 2px 4px; }"
    " th { background-color: #e8e8e8; } td.n { text-align: right; } td.high { color: #b00000; }</style>");

QString TableStart() {
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">");
}

// The levels worth a column: those the subject can test, and any with a score.
std::vector<int> LevelsOf(size_t subject) {
    std::vector<int> levels;
    for (int level = 0; level < kLevelCount; ++level) {
        bool wanted = LevelAvailable(static_cast<int>(subject), level);
        for (const Student& s : gStudents) {
            if (wanted) break;
            if (subject < s.Results.size())
                wanted = s.Results[subject].LastScore[static_cast<size_t>(level)] != 0 ||
                         s.Results[subject].HighScore[static_cast<size_t>(level)] != 0;
        }
        if (wanted) levels.push_back(level);
    }
    return levels;
}

QString LevelHeadings(const QString& first, const std::vector<int>& levels) {
    QString html = QStringLiteral("<thead><tr><th align=\"left\">%1</th><th></th>").arg(first);
    for (int level : levels) html += QStringLiteral("<th>%1</th>").arg(Qs(LevelCaption(level)));
    return html + QStringLiteral("</tr></thead>");
}

// Two rows of one item (a student or a subject): its last and its high scores.
QString LastAndHighRows(const QString& name, const StudentResult& result, const std::vector<int>& levels) {
    QString html;
    for (int row = 0; row < 2; ++row) {
        html += QStringLiteral("<tr>");
        if (row == 0) html += QStringLiteral("<td rowspan=\"2\"><b>%1</b></td>").arg(name);
        html += row == 0 ? QStringLiteral("<td>Last</td>") : QStringLiteral("<td class=\"high\">High</td>");
        for (int level : levels) {
            const auto l = static_cast<size_t>(level);
            html += QStringLiteral("<td class=\"%1\" align=\"right\">%2</td>")
                        .arg(row == 0 ? QStringLiteral("n") : QStringLiteral("n high"))
                        .arg(row == 0 ? result.LastScore[l] : result.HighScore[l]);
        }
        html += QStringLiteral("</tr>");
    }
    return html;
}

std::unique_ptr<QTextDocument> Document(const QString& html) {
    auto document = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(kBodyPoints);
    document->setDefaultFont(font);
    document->setHtml(html);
    return document;
}

QString Title(const QString& title, const QString& className) {
    QString html = QStringLiteral("<h2>%1</h2>").arg(title.toHtmlEscaped());
    if (!className.isEmpty())
        html += QStringLiteral("<p>Class: <b>%1</b></p>").arg(className.toHtmlEscaped());
    return html;
}

}  // namespace

Report ClassReport(const QString& className) {
    Report report;
    report.heading = className.isEmpty() ? QStringLiteral("Class report") : className;
    report.date = Today();
    QString html = kStyle + Title(QStringLiteral("Class report"), className);
    html += QStringLiteral("<p>%1 students. 'Last' = the most recent score; 'High' = the highest score.</p>")
                .arg(gStudents.size());
    for (size_t s = 0; s < gSubjects.size(); ++s) {
        const std::vector<int> levels = LevelsOf(s);
        html += QStringLiteral("<h3>%1</h3>").arg(Esc(gSubjects[s].Name));
        html += TableStart() + LevelHeadings(QStringLiteral("Student"), levels);
        for (const Student& student : gStudents) {
            const StudentResult result = s < student.Results.size() ? student.Results[s] : StudentResult{};
            html += LastAndHighRows(Esc(student.Name), result, levels);
        }
        html += QStringLiteral("</table>");
    }
    report.document = Document(html);
    return report;
}

Report StudentReport(int student, const HistoryFile& history, const QString& className) {
    Report report;
    const Student& who = gStudents.at(static_cast<size_t>(student));
    report.heading = Qs(who.Name);
    report.date = Today();
    QString html = kStyle + Title(QStringLiteral("Report for %1").arg(Qs(who.Name)), className);
    html += QStringLiteral("<p>'Last' = the most recent score; 'High' = the highest score.</p>");
    std::vector<int> levels(kLevelCount);
    for (int level = 0; level < kLevelCount; ++level) levels[static_cast<size_t>(level)] = level;
    html += TableStart() + LevelHeadings(QStringLiteral("Subject"), levels);
    for (size_t s = 0; s < gSubjects.size(); ++s) {
        const StudentResult result = s < who.Results.size() ? who.Results[s] : StudentResult{};
        html += LastAndHighRows(Esc(gSubjects[s].Name), result, levels);
    }
    html += QStringLiteral("</table>");

    std::vector<const HistoryRecord*> tests;
    for (const HistoryRecord& r : history.records)
        if (OfStudent(r, who.Id, who.Name)) tests.push_back(&r);
    std::stable_sort(tests.begin(), tests.end(),
                     [](const HistoryRecord* a, const HistoryRecord* b) { return a->time > b->time; });
    if (tests.size() > kLastTests) tests.resize(kLastTests);
    html += QStringLiteral("<h3>The last ten tests</h3>");
    if (tests.empty()) {
        html += QStringLiteral("<p>No test is in the history yet.</p>");
    } else {
        html += TableStart() +
                QStringLiteral(
                    "<thead><tr><th align=\"left\">Date</th><th align=\"left\">Subject</th><th>Level</th>"
                    "<th>Seconds</th><th>Right</th><th>Wrong</th><th>Score</th><th>Ended</th></tr></thead>");
        for (const HistoryRecord* r : tests) {
            // The test's own wall-clock time, as the history holds it.
            QString when = Qs(FormatIsoTime(r->time, r->utcOffset).substr(0, 16));
            when[10] = QLatin1Char(' ');
            html +=
                QStringLiteral(
                    "<tr><td>%1</td><td>%2</td><td align=\"center\">%3</td><td align=\"right\">%4</td>"
                    "<td align=\"right\">%5</td><td align=\"right\">%6</td><td align=\"right\"><b>%7</b></td>"
                    "<td>%8</td></tr>")
                    .arg(when, Esc(r->subject), Qs(LevelCaption(r->level)), QString::number(r->seconds),
                         QString::number(r->right), QString::number(r->wrong), QString::number(r->score),
                         r->ending == TestEnding::Completed ? QStringLiteral("completed")
                                                            : QStringLiteral("stopped"));
        }
        html += QStringLiteral("</table>");
    }
    report.document = Document(html);
    return report;
}

int PaintReport(Report& report, QPagedPaintDevice& device) {
    QTextDocument& document = *report.document;
    const int dpi = device.logicalDpiY();
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    QPainter painter(&device);
    QFont headingFont(QStringLiteral("DejaVu Sans"));
    headingFont.setPointSizeF(kHeadingPoints);
    QFont footFont(QStringLiteral("DejaVu Sans"));
    footFont.setPointSizeF(kBodyPoints);
    const double headingHeight = QFontMetricsF(headingFont, &device).height() * 2;
    const double footHeight = QFontMetricsF(footFont, &device).height() * 2;

    document.documentLayout()->setPaintDevice(&device);
    document.setDefaultFont(document.defaultFont());  // lay out again for the device's resolution
    const double bodyHeight = std::max(area.height() - headingHeight - footHeight, dpi * 1.0);
    document.setPageSize(QSizeF(area.width(), bodyHeight));
    const int pages = std::max(1, document.pageCount());

    for (int page = 0; page < pages; ++page) {
        if (page > 0) device.newPage();
        painter.setFont(headingFont);
        const QRectF top(0, 0, area.width(), headingHeight / 2);
        painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, report.heading);
        painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter, report.date);
        painter.drawLine(QPointF(0, headingHeight * 0.6), QPointF(area.width(), headingHeight * 0.6));

        painter.save();
        painter.translate(0, headingHeight - page * bodyHeight);
        document.drawContents(&painter, QRectF(0, page * bodyHeight, area.width(), bodyHeight));
        painter.restore();

        painter.setFont(footFont);
        painter.drawText(QRectF(0, area.height() - footHeight / 2, area.width(), footHeight / 2),
                         Qt::AlignCenter, QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
    }
    return pages;
}

QString SaveReportAsPdf(Report& report, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("\"%1\" could not be written: %2").arg(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(report.heading);
        writer.setCreator(QStringLiteral("Lernova"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        PaintReport(report, writer);
    }
    if (!file.commit())
        return QStringLiteral("\"%1\" could not be written: %2").arg(path, file.errorString());
    return {};
}

}  // namespace lernova
