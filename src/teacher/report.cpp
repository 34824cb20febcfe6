/*
 * Lays a report's content out into pages and paints them on a paged device. PaintReport measures
 * the fonts on that device, has LayOut place each item on a page, then paints page by page,
 * DrawPage filling the body between the running head and the page number. Layout is finished
 * before painting starts because each page prints the total count. The placed items hold pointers
 * into the ReportContent, so it must stay alive and unchanged until the last page is drawn.
 * SaveReportAsPdf sends the same painting into a file that replaces its target only once it is
 * complete.
 */
#include "teacher/report.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <vector>

#include "toolkit/controls.h"

namespace lernova {

namespace {

constexpr double kBodyPoints = 9;
constexpr double kHeadingPoints = 11;
constexpr double kTitlePoints = 14;
const QColor kHighColour(0xb0, 0x00, 0x00);
const QColor kTitleRowColour(0xe8, 0xe8, 0xe8);

// Ligatures would make "fi" one glyph, and a search of the PDF for "Whitfield" would find
// nothing: every text is drawn letter by letter.
QFont ReportFont(double points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Follows the program's default locale. The factories below call it when a report is made, so a
// report painted after midnight still carries the day it was made.
QString Today() {
    return QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
}

// The fonts and sizes of one device, measured once.
struct Metrics {
    // Sizes come out in the device's own pixels, so one Metrics must not be used for another
    // device: 9 points are 150 pixels at 1200 dpi but 12 at 96 dpi.
    explicit Metrics(QPaintDevice& device)
        : body(ReportFont(kBodyPoints)),
          bold(ReportFont(kBodyPoints, true)),
          heading(ReportFont(kHeadingPoints, true)),
          title(ReportFont(kTitlePoints, true)) {
        const QFontMetricsF bodyMetrics(body, &device);
        row = bodyMetrics.height() * 1.3;
        pad = bodyMetrics.averageCharWidth() * 0.6;
        line = bodyMetrics.height() * 1.3;
        headingLine = QFontMetricsF(heading, &device).height() * 1.6;
        titleLine = QFontMetricsF(title, &device).height() * 1.6;
        pageHead = QFontMetricsF(heading, &device).height() * 2;
        pageFoot = bodyMetrics.height() * 2;
    }
    QFont body, bold, heading, title;
    double row = 0, pad = 0, line = 0, headingLine = 0, titleLine = 0, pageHead = 0, pageFoot = 0;
};

// What one page shows, in the order it is drawn, with the body's y positions.
struct Placed {
    enum Kind { Title, Line, Heading, ColumnTitles, Row, Empty };
    // Which pointers are set depends on the kind: Title and Line have only text, Heading and Empty
    // have table and text, ColumnTitles has only table, Row has table and row. DrawPage
    // dereferences them by kind without checking, so a new kind must keep to such a rule.
    Placed(Kind k, double top, const ReportTable* t = nullptr, const ReportRow* r = nullptr,
           const std::string* s = nullptr, bool more = false, bool first = false)
        : kind(k), y(top), table(t), row(r), text(s), continued(more), groupStart(first) {}
    Kind kind;
    double y;
    double height = 0;  // of a line, which may wrap
    const ReportTable* table;
    const ReportRow* row;
    const std::string* text;
    bool continued;
    bool groupStart;
};
using Page = std::vector<Placed>;

// Breaks the content into pages: the title and lines first, then each table, its heading and
// column titles again wherever a page break falls inside it, and never inside a group.
std::vector<Page> LayOut(const ReportContent& content, const Metrics& m, QPaintDevice& device, double width,
                         double bodyHeight) {
    const QFontMetricsF bodyMetrics(m.body, &device);
    std::vector<Page> pages(1);
    double y = 0;
    // The test for y == 0 lets anything go on a fresh page. Without it, a block taller than the
    // body would ask for a new page although the current one is still blank.
    const auto fits = [&](double height) { return y + height <= bodyHeight || y == 0; };
    const auto newPage = [&] {
        pages.emplace_back();
        y = 0;
    };
    pages.back().push_back({Placed::Title, y, nullptr, nullptr, &content.title});
    y += m.titleLine;
    for (const std::string& line : content.lines) {
        pages.back().push_back({Placed::Line, y, nullptr, nullptr, &line});
        const QRectF wrapped = bodyMetrics.boundingRect(QRectF(0, 0, width, bodyHeight), Qt::TextWordWrap, Qs(line));
        // Adds to the wrapped text the same spacing a single line has. With a font height h,
        // m.line is 1.3h: a text of one line gets h + 0.3h = 1.3h, one wrapped to 2h gets 2.3h.
        pages.back().back().height = std::max(m.line, wrapped.height() + m.line - bodyMetrics.height());
        y += pages.back().back().height;
    }
    y += m.line * 0.5;
    // A table's wish for a page break after it is held back until another table follows, so
    // pageAfter on the last table leaves no blank page at the end.
    bool breakBefore = false;
    for (const ReportTable& table : content.tables) {
        if (breakBefore) newPage();
        breakBefore = table.pageAfter;
        const double top = m.headingLine + m.row;
        const double firstGroup = table.groups.empty() ? m.line : m.row * static_cast<double>(table.groups[0].size());
        // Heading, column titles and first group are measured together, so that a heading is not
        // left alone at the foot of a page. A table without groups needs room for its one line of
        // text instead.
        if (!fits(top + firstGroup)) newPage();
        // Places the heading and, if the table has rows, the column titles, moving y past them.
        // Must be called after newPage, since it writes to the last page at the current y.
        const auto head = [&](bool continued) {
            pages.back().push_back({Placed::Heading, y, &table, nullptr, &table.heading, continued});
            y += m.headingLine;
            if (table.groups.empty()) return;
            pages.back().push_back({Placed::ColumnTitles, y, &table});
            y += m.row;
        };
        head(false);
        if (table.groups.empty()) {
            pages.back().push_back({Placed::Empty, y, &table, nullptr, &table.empty});
            y += m.line;
        }
        for (const std::vector<ReportRow>& group : table.groups) {
            const double height = m.row * static_cast<double>(group.size());
            // A group moves whole to the next page. With rows of 20, a body of 500 and y at 450, a
            // group of three needs 60 and breaks, while a group of two ends at 490 and stays.
            if (y + height > bodyHeight) {
                newPage();
                head(true);
            }
            for (size_t r = 0; r < group.size(); ++r) {
                pages.back().push_back({Placed::Row, y, &table, &group[r], nullptr, false, r == 0});
                y += m.row;
            }
        }
        y += m.line * 0.8;
    }
    return pages;
}

// The left edges of the columns across `width`, and the right edge last.
std::vector<double> ColumnEdges(const ReportTable& table, double width) {
    int total = 0;
    for (const int w : table.widths) total += w;
    std::vector<double> edges{0};
    for (const int w : table.widths) edges.push_back(edges.back() + width * w / std::max(total, 1));
    return edges;
}

// Text too long for the cell is cut with an ellipsis, measured with the very font it is drawn in
// and on the painter's device, so it stays within the padding. Number and High align right; only
// High changes the colour.
void DrawCell(QPainter& painter, const Metrics& m, const QRectF& cell, const QString& text, CellLook look,
              bool bold = false) {
    const QFont& font = bold || look == CellLook::Name ? m.bold : m.body;
    painter.setFont(font);
    painter.setPen(look == CellLook::High ? kHighColour : Qt::black);
    const QRectF inner = cell.adjusted(m.pad, 0, -m.pad, 0);
    const QString shown = QFontMetricsF(font, painter.device()).elidedText(text, Qt::ElideRight, inner.width());
    const Qt::Alignment align = look == CellLook::Number || look == CellLook::High ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(inner, align | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void DrawPage(QPainter& painter, const Metrics& m, const Page& page, double width) {
    // A pen of width 0 is cosmetic: one device pixel thick at any resolution.
    const QPen grid(QColor(0x90, 0x90, 0x90), 0);
    const ReportTable* edgesOf = nullptr;
    std::vector<double> edges;
    for (const Placed& item : page) {
        // The edges are worked out again only when the table changes. Titles and lines have no
        // table and leave them as they are.
        if (item.table != nullptr && item.table != edgesOf) {
            edgesOf = item.table;
            edges = ColumnEdges(*item.table, width);
        }
        switch (item.kind) {
            case Placed::Title:
                painter.setFont(m.title);
                painter.setPen(Qt::black);
                painter.drawText(QRectF(0, item.y, width, m.titleLine), Qt::AlignLeft | Qt::AlignVCenter,
                                 Qs(*item.text));
                break;
            case Placed::Line:
            case Placed::Empty:
                painter.setFont(m.body);
                painter.setPen(Qt::black);
                // Only a Line carries a measured height. An Empty item has 0 and gets one line
                // from the maximum.
                painter.drawText(QRectF(0, item.y, width, std::max(item.height, m.line)),
                                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, Qs(*item.text));
                break;
            case Placed::Heading:
                painter.setFont(m.heading);
                painter.setPen(Qt::black);
                painter.drawText(QRectF(0, item.y, width, m.headingLine), Qt::AlignLeft | Qt::AlignBottom,
                                 item.continued ? Qs(*item.text) + QStringLiteral(" (continued)") : Qs(*item.text));
                break;
            case Placed::ColumnTitles: {
                const QRectF band(0, item.y, edges.back(), m.row);
                painter.fillRect(band, kTitleRowColour);
                painter.setPen(grid);
                painter.drawRect(band);
                // Each title aligned as its column's figures.
                const ReportRow& first = item.table->groups.front().front();
                // The first group must have a row, because its cells decide how the titles align.
                // LayOut places column titles only for a table with groups.
                for (size_t c = 0; c < item.table->columns.size() && c + 1 < edges.size(); ++c) {
                    const QRectF cell(edges[c], item.y, edges[c + 1] - edges[c], m.row);
                    // A Name cell counts as Text here, since the title is bold anyway, and High
                    // becomes Number below: the title keeps the right alignment without the red.
                    const CellLook look = c < first.size() && first[c].look != CellLook::Name ? first[c].look
                                                                                              : CellLook::Text;
                    DrawCell(painter, m, cell, Qs(item.table->columns[c]),
                             look == CellLook::High ? CellLook::Number : look, true);
                }
                break;
            }
            case Placed::Row: {
                painter.setPen(grid);
                const double bottom = item.y + m.row;
                // A line under each row; a stronger one above each group.
                painter.drawLine(QPointF(edges[1], bottom), QPointF(edges.back(), bottom));
                if (item.groupStart) painter.drawLine(QPointF(0, item.y), QPointF(edges.back(), item.y));
                painter.drawLine(QPointF(0, item.y), QPointF(0, bottom));
                painter.drawLine(QPointF(edges.back(), item.y), QPointF(edges.back(), bottom));
                for (size_t c = 0; c < item.row->size() && c + 1 < edges.size(); ++c) {
                    const ReportCell& value = (*item.row)[c];
                    DrawCell(painter, m, QRectF(edges[c], item.y, edges[c + 1] - edges[c], m.row), Qs(value.text),
                             value.look);
                }
                break;
            }
        }
    }
    // The line under the last row of each table on the page.
    painter.setPen(grid);
    // The kind of the next item is enough to find a table's end, because a Heading stands between
    // the rows of two tables. The line drawn here closes the first column, which the row lines
    // leave open.
    for (size_t i = 0; i < page.size(); ++i) {
        const bool lastOfTable = page[i].kind == Placed::Row &&
                                 (i + 1 == page.size() || page[i + 1].kind != Placed::Row);
        if (!lastOfTable) continue;
        const std::vector<double> e = ColumnEdges(*page[i].table, width);
        painter.drawLine(QPointF(0, page[i].y + m.row), QPointF(e.back(), page[i].y + m.row));
    }
}

}  // namespace

Report ClassReport(const HistoryFile& history, const ReportOptions& options) {
    return {ClassReportContent(history, options), Today()};
}

Report StudentReport(int student, const HistoryFile& history, const ReportOptions& options) {
    return {StudentReportContent(student, history, options), Today()};
}

// At least one page results, even for empty content, because LayOut starts with one. Page size and
// margins must be set on the device beforehand, as the layout is computed from them here.
int PaintReport(const Report& report, QPagedPaintDevice& device) {
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const Metrics m(device);
    // On a very low page the body is still taken as four rows high, which keeps the height
    // positive for the layout.
    const double bodyHeight = std::max(area.height() - m.pageHead - m.pageFoot, m.row * 4);
    const std::vector<Page> pages = LayOut(report.content, m, device, area.width(), bodyHeight);
    const auto count = static_cast<int>(pages.size());

    QPainter painter(&device);
    const QString heading = Qs(report.content.heading);
    for (int page = 0; page < count; ++page) {
        // The painter already stands on the first page when it begins, so only later pages ask for
        // a new one.
        if (page > 0) device.newPage();
        painter.setFont(m.heading);
        painter.setPen(Qt::black);
        const QRectF top(0, 0, area.width(), m.pageHead / 2);
        painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, heading);
        painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter, report.date);
        painter.drawLine(QPointF(0, m.pageHead * 0.6), QPointF(area.width(), m.pageHead * 0.6));

        painter.save();
        // Body positions count from 0 below the running head. With a heading height of 40, the
        // head text takes 0 to 40, the rule lies at 48 and the body starts at 80. The restore puts
        // the page number back in page coordinates.
        painter.translate(0, m.pageHead);
        DrawPage(painter, m, pages[static_cast<size_t>(page)], area.width());
        painter.restore();

        painter.setFont(m.body);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, area.height() - m.pageFoot / 2, area.width(), m.pageFoot / 2), Qt::AlignCenter,
                         QStringLiteral("Page %1 of %2").arg(page + 1).arg(count));
    }
    return count;
}

QString SaveReportAsPdf(const Report& report, const QString& path) {
    // Until commit() succeeds, a file already at the path stays as it was; leaving early throws
    // the new data away.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("\"%1\" could not be written: %2").arg(path, file.errorString());
    {
        // The inner block ends the writer before commit(), so it is finished with the file when
        // that is closed and renamed.
        QPdfWriter writer(&file);
        writer.setTitle(Qs(report.content.heading));
        writer.setCreator(QStringLiteral("Lernova"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        PaintReport(report, writer);
    }
    // Write errors during painting, such as a full disk, also surface here: QSaveFile remembers
    // them and commit() then fails.
    if (!file.commit())
        return QStringLiteral("\"%1\" could not be written: %2").arg(path, file.errorString());
    return {};
}

}  // namespace lernova
