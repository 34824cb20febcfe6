// The class report as a PDF, 41 students x 8 subjects with three levels each and every score
// shown: making its content, laying it out and writing it, beside the floor of a QPdfWriter
// drawing the same cell texts as one plain table, row after row, a new page when one is full.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <cstdlib>
#include <string>

#include "scratch_folder.h"
#include "store/store.h"
#include "teacher/core/history.h"
#include "teacher/report.h"

namespace {

constexpr int kStudents = 41;
constexpr int kAddedSubjects = 2;
constexpr int kDay = 86400;

void EnsureApplication() {
    // QApplication keeps references to argc and argv for as long as it lives, so they are static
    // like the application itself.
    static int argc = 1;
    static char name[] = "bench_gui_report";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Constructed on the first call, after the platform is set; later calls from other benchmarks
    // reuse it.
    static QApplication app(argc, argv);
}

// The class, and five tests a student, subject and level over the last four weeks.
const lernova::HistoryFile& SampleClass() {
    static lernova::HistoryFile history;
    static bool made = false;
    // Both benchmarks call this, and the library may call each of them repeatedly. The early
    // return keeps the records from being added twice and leaves the filled store as it is.
    if (made) return history;
    made = true;
    using namespace lernova;
    ResetStore();
    BuildDefaultTests();
    for (int s = 0; s < kAddedSubjects; ++s) AddSubject("Own subject " + std::to_string(s + 1));
    for (int k = 0; k < kStudents; ++k) {
        Student& student = gStudents[static_cast<size_t>(AddStudent())];
        student.Name = "Student Whitfield " + std::to_string(k + 1);
    }
    // A day number, multiplied by kDay below to give seconds. AllOf passes the same number for its
    // period, so the two must be changed together.
    const int64_t today = 20'800;
    for (size_t st = 0; st < gStudents.size(); ++st)
        for (size_t subject = 0; subject < gSubjects.size(); ++subject)
            for (int level : {2, 3, 4}) {
                StudentResult& result = gStudents[st].Results[subject];
                // Last scores run from 1 to 9 and high scores from 5 to 13, the high one being 4
                // above the last for every student.
                result.LastScore[static_cast<size_t>(level)] = static_cast<int16_t>(st % 9 + 1);
                result.HighScore[static_cast<size_t>(level)] = static_cast<int16_t>(st % 9 + 5);
                for (int t = 0; t < 5; ++t) {
                    HistoryRecord r;
                    // Tests lie five days apart, going back from today: t = 4 falls on day 20780,
                    // still within four weeks. The added 36'000 seconds put each at ten hours into
                    // its day. Records are therefore added newest first within a level.
                    r.time = (today - 5 * t) * kDay + 36'000;
                    r.student = gStudents[st].Name;
                    r.subject = gSubjects[subject].Name;
                    r.level = level;
                    // Gives scores from 0 to 11 that vary by student, subject and test: student 3,
                    // subject 5, test 4 sums to 12 and wraps to 0.
                    r.score = static_cast<int32_t>((st + subject + static_cast<size_t>(t)) % 12);
                    history.records.push_back(r);
                }
            }
    return history;
}

lernova::ReportOptions AllOf() {
    lernova::ReportOptions options;
    options.className = "Class 4B";
    options.period = lernova::MakeReportPeriod(lernova::ReportPeriodKind::LastFourWeeks, 20'800, 20'700);
    return options;
}

void BM_ClassReportPdf(benchmark::State& state) {
    EnsureApplication();
    // Fetched before the loop, so making the sample class is not timed.
    const lernova::HistoryFile& history = SampleClass();
    const QString path = QString::fromStdString((lernova::bench::ScratchFolder() / "class.pdf").string());
    for (auto _ : state) {
        const lernova::Report report = lernova::ClassReport(history, AllOf());
        // An empty result counts as success; any other marks the run as failed. Each iteration
        // writes to the same path.
        if (!lernova::SaveReportAsPdf(report, path).isEmpty()) state.SkipWithError("not written");
    }
}

// The same texts in one plain table: a cell each, no headings repeated, no groups kept.
void BM_Floor_PdfWriterTable(benchmark::State& state) {
    EnsureApplication();
    const lernova::HistoryFile& history = SampleClass();
    // Made once outside the loop, so the floor times drawing and writing but not the making of the
    // content, which the report benchmark does include.
    const lernova::ReportContent content = lernova::ClassReportContent(history, AllOf());
    const QString path = QString::fromStdString((lernova::bench::ScratchFolder() / "floor.pdf").string());
    int pages = 0;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QPdfWriter writer(&file);
        // Page size and margins are set before the painter starts, so that they hold from the
        // first page and for the area measured below.
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        QPainter painter(&writer);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(9);
        painter.setFont(font);
        // In the writer's own pixels. The painter's origin is already at the corner inside the
        // margins, so the drawing uses just the width and height and starts at y = 0.
        const QRectF area = writer.pageLayout().paintRectPixels(writer.logicalDpiX());
        // Measured against the writer, because metrics for the screen would give a height in
        // pixels of another resolution. The factor leaves space between lines.
        const double row = QFontMetricsF(font, &writer).height() * 1.3;
        double y = 0;
        // The writer begins with a page open, so counting starts at 1 and goes up with each
        // newPage.
        pages = 1;
        for (const lernova::ReportTable& table : content.tables)
            for (const auto& group : table.groups)
                for (const lernova::ReportRow& cells : group) {
                    // Breaks before a row that would cross the bottom edge; one that ends exactly
                    // on it still fits. With a height of 100 and rows of 30, three fit, and the
                    // fourth would reach 120 and moves to a new page.
                    if (y + row > area.height()) {
                        writer.newPage();
                        ++pages;
                        y = 0;
                    }
                    // Columns share the width equally within each row, so tables with different
                    // cell counts get different column widths.
                    const double width = area.width() / static_cast<double>(cells.size());
                    for (size_t c = 0; c < cells.size(); ++c)
                        painter.drawText(QRectF(width * static_cast<double>(c), y, width, row), Qt::AlignLeft,
                                         QString::fromStdString(cells[c].text));
                    y += row;
                }
        // Finishes the PDF while the writer and the file still exist, so closing the document is
        // part of the timed work.
        painter.end();
    }
    // The count from the last iteration, as it restarts in each.
    state.counters["pages"] = pages;
}

// Runs each benchmark for at least two seconds, so that the time is averaged over more iterations.
BENCHMARK(BM_Floor_PdfWriterTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ClassReportPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// No QApplication is made here; each benchmark asks for it through EnsureApplication.
int main(int argc, char** argv) {
    return lernova::bench::RunBenchmarksThenCleanUp(argc, argv);
}
