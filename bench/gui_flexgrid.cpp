// Filling the grid as the scores and the question editor do, beside a bare QTableWidget
// filled with the same cells (the floor). The ratio of each pair is printed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QApplication>
#include <QTableWidget>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "toolkit/flexgrid.h"
#include "toolkit/twips.h"

namespace {

using lernova::FlexGrid;

constexpr int kScoreCols = 15;
constexpr int kQuestionCols = 6;

// Texts made once, so that the loops measure the grids and not number formatting.
const std::vector<QString>& Texts() {
    // The lambda runs on the first call alone, and later calls return the same vector, so
    // references handed out stay valid until the process ends. Entry i holds i - 500, from "-500"
    // at index 0 to "499" at index 999.
    static const std::vector<QString> texts = [] {
        std::vector<QString> made;
        for (int i = 0; i < 1000; ++i) made.push_back(QString::number(i - 500));
        return made;
    }();
    return texts;
}

// Spreads the texts over the cells by wrapping row * 31 + col into the list: row 2, column 3 gives
// 65, which is "-435". Row and column must not be negative, since a negative remainder would
// become a huge index in the cast.
const QString& TextFor(int row, int col) {
    return Texts()[static_cast<size_t>((row * 31 + col) % static_cast<int>(Texts().size()))];
}

// The scores grid: every refresh rebuilds all rows, each cell with its text and format.
void BM_FlexGridScores(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    FlexGrid grid;
    grid.resize(800, 600);
    grid.show();
    grid.SetCols(kScoreCols);
    // The fill below gives column 0 equal texts in neighbouring rows, so that merging has runs to
    // work on.
    grid.SetMergeCol(0, true);
    for (auto _ : state) {
        grid.SetRedraw(false);
        // Cutting back to one row first makes the next call add the others anew. Without it,
        // iterations after the first would find the row count unchanged and merely overwrite
        // cells.
        grid.SetRows(1);
        grid.SetRows(rows);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < kScoreCols; ++c) {
                // Halving the row gives pairs one text: rows 2 and 3 both get "-499". The
                // remainder is needed because row 2000 halves to 1000, one past the last entry,
                // and so wraps to "-500".
                grid.SetTextMatrix(r, c, c == 0 ? Texts()[static_cast<size_t>(r / 2 % 1000)] : TextFor(r, c));
                // True for rows 15 and 16. Row 0 gives -1 / 2, which truncates to 0, so it stays
                // white.
                grid.SetCellBackColourAt(r, c, (r - 1) / 2 == 7 ? lernova::kYellow : lernova::kWhite);
                grid.SetCellFontBoldAt(r, c, c == 5);
            }
        }
        grid.SetRedraw(true);
        QCoreApplication::processEvents();  // the one repaint
    }
    // Counts cells, 2001 * 15 = 30015 an iteration, by the same formula as the floor, so the two
    // rates can be compared.
    state.SetItemsProcessed(state.iterations() * rows * kScoreCols);
}

void BM_TableWidgetScoresFloor(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    QTableWidget table;
    table.resize(800, 600);
    table.show();
    table.setColumnCount(kScoreCols);
    // The font and brushes are made before the timed loop, so that it measures handing them to
    // items and not building them.
    QFont bold = table.font();
    bold.setBold(true);
    const QBrush yellow(Qt::yellow);
    const QBrush white(Qt::white);
    for (auto _ : state) {
        table.setUpdatesEnabled(false);
        // Dropping the rows deletes their items, so each iteration pays for clearing the old table
        // as well as for filling the new one.
        table.setRowCount(1);
        table.setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < kScoreCols; ++c) {
                auto* item =
                    new QTableWidgetItem(c == 0 ? Texts()[static_cast<size_t>(r / 2 % 1000)] : TextFor(r, c));
                item->setBackground((r - 1) / 2 == 7 ? yellow : white);
                if (c == 5) item->setFont(bold);
                // The table takes ownership of the item and deletes the one it replaces, as
                // happens in row 0, which survives the cut to one row.
                table.setItem(r, c, item);
            }
        }
        table.setUpdatesEnabled(true);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * rows * kScoreCols);
}

// The question grid: rows added one at a time, each made current, with drawing off.
void BM_FlexGridQuestions(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    FlexGrid grid;
    grid.resize(800, 600);
    grid.show();
    grid.SetCols(kQuestionCols);
    for (auto _ : state) {
        grid.SetRedraw(false);
        grid.SetRows(1);
        // Row 0 is left unfilled, so an argument of 10000 ends with 10001 rows.
        for (int r = 1; r <= rows; ++r) {
            // The grid has to grow before SetRow, because row r does not exist until the count is
            // r + 1.
            grid.SetRows(r + 1);
            grid.SetRow(r);
            for (int c = 0; c < kQuestionCols; ++c) {
                grid.SetCellAlignmentAt(r, c, lernova::kAlignLeft);
                grid.SetTextMatrix(r, c, TextFor(r, c));
            }
            grid.SetRowData(r, r);
        }
        grid.SetRedraw(true);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * rows * kQuestionCols);
}

void BM_TableWidgetQuestionsFloor(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    QTableWidget table;
    table.resize(800, 600);
    table.show();
    table.setColumnCount(kQuestionCols);
    for (auto _ : state) {
        table.setUpdatesEnabled(false);
        table.setRowCount(1);
        for (int r = 1; r <= rows; ++r) {
            // Here r equals the current row count, so this appends, matching the one-row growth in
            // BM_FlexGridQuestions.
            table.insertRow(r);
            for (int c = 0; c < kQuestionCols; ++c) {
                auto* item = new QTableWidgetItem(TextFor(r, c));
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                table.setItem(r, c, item);
            }
            // The item exists because the loop above has just set column 0. The user role holds
            // the number that the other grid gets through SetRowData.
            table.item(r, 0)->setData(Qt::UserRole, r);
        }
        table.setUpdatesEnabled(true);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * rows * kQuestionCols);
}

// The argument becomes part of the run's name, as in "BM_FlexGridScores/2001".
// RatioReporter::Finalize looks the times up by these names, so a changed argument must be changed
// there too.
BENCHMARK(BM_FlexGridScores)->Arg(2001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableWidgetScoresFloor)->Arg(2001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlexGridQuestions)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableWidgetQuestionsFloor)->Arg(10000)->Unit(benchmark::kMillisecond);

// Prints each grid's time against its floor after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregates such as mean and median are passed over, as are runs without iterations.
            // With repetitions, each one overwrites the last, so the ratio uses the final
            // repetition.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("BM_FlexGridScores/2001", "BM_TableWidgetScoresFloor/2001");
        Ratio("BM_FlexGridQuestions/10000", "BM_TableWidgetQuestionsFloor/10000");
    }

private:
    void Ratio(const std::string& grid, const std::string& floor) {
        // Prints nothing if either run is missing, for instance when a filter left it out. Testing
        // with count first also keeps operator[] from adding empty entries, and the last test
        // prevents a division by zero.
        if (times_.count(grid) == 0 || times_.count(floor) == 0 || times_[floor] <= 0) return;
        GetOutputStream() << grid << " / " << floor << " = " << times_[grid] / times_[floor] << "\n";
    }
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when QApplication is constructed, so this must come first. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes the benchmark flags out of argc and argv, leaving the rest for QApplication.
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    // Colours only on a terminal, not in logs.
    RatioReporter reporter(isatty(fileno(stdout)) != 0 ? benchmark::ConsoleReporter::OO_Defaults
                                                       : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
