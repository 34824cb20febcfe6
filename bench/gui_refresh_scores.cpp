// The students window's scores refresh in the by-subject view (every student's two rows,
// 15 columns, rebuilt and formatted cell by cell), beside the floor of the same number of
// cells filled into a bare QTableWidget.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "profiles/frmProfiles.h"
#include "store/store.h"
#include "toolkit/dialogs.h"

namespace {

constexpr int kCols = 15;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_gui_refresh_scores";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

int RowsFor(int students) {
    return 2 * students + 1;
}

// A class of `students` with scores in every subject, saved where the window will read it.
void SaveClass(int students, const QTemporaryDir& folder) {
    lernova::ResetStore();
    lernova::SetDataPaths(folder.path().toStdString());
    lernova::BuildDefaultTests();
    for (int i = 0; i < students; ++i) {
        lernova::Student& student = lernova::gStudents[static_cast<size_t>(lernova::AddStudent())];
        student.Name = "Student " + std::to_string(i + 1);
        student.Level = static_cast<int16_t>(i % lernova::kLevelCount);
        for (lernova::StudentResult& result : student.Results) {
            for (int level = 0; level < lernova::kLevelCount; ++level) {
                result.LastScore[static_cast<size_t>(level)] = static_cast<int16_t>((i + level) % 23 - 3);
                result.HighScore[static_cast<size_t>(level)] = static_cast<int16_t>((i + level) % 23);
            }
        }
    }
    lernova::gStudents[0].IsCurrent = true;
    lernova::gnCurrentSubject = 1;
    lernova::gbShowByStudent = false;
    if (!lernova::SaveStudents()) std::abort();
}

void BM_RefreshScores_BySubject(benchmark::State& state) {
    EnsureApplication();
    const int students = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    SaveClass(students, folder);
    // No box is expected; should one come, it is answered instead of waiting for a person.
    lernova::SetDialogHandler([](const lernova::DialogRequest&) { return lernova::DialogReply{}; });

    lernova::frmProfiles form;
    form.Load();
    form.show();
    QApplication::processEvents();
    if (form.Grid1->Rows() != RowsFor(students))
        state.SkipWithError("the grid is not in the by-subject view");

    for (auto _ : state) {
        form.RefreshScores();
        QApplication::processEvents();  // the one repaint
    }
    state.counters["cells"] = RowsFor(students) * kCols;
    lernova::SetDialogHandler({});
}

void BM_Floor_BareTableWidget(benchmark::State& state) {
    EnsureApplication();
    const int rows = RowsFor(static_cast<int>(state.range(0)));
    QTableWidget table;
    table.resize(580, 305);
    table.setColumnCount(kCols);
    table.show();
    QApplication::processEvents();

    for (auto _ : state) {
        table.setUpdatesEnabled(false);
        table.setRowCount(0);
        table.setRowCount(rows);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < kCols; ++col)
                table.setItem(row, col, new QTableWidgetItem(QString::number(col)));
        }
        table.setUpdatesEnabled(true);
        QApplication::processEvents();
    }
    state.counters["cells"] = rows * kCols;
}

}  // namespace

BENCHMARK(BM_RefreshScores_BySubject)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_BareTableWidget)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
