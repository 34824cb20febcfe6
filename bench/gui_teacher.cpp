// The teacher's window opening (made, shown on its first tab, laid out and painted) and
// closing (unloaded and destroyed) for a class of 30, 300 and 3,000, beside the floor of a
// bare window of the same size holding a filled table of the Scores grid's 2N+1 rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdlib>
#include <memory>
#include <string>

#include "sample_class.h"
#include "store/store.h"
#include "teacher/frmTeacher.h"
#include "toolkit/dialogs.h"

namespace {

constexpr int kCols = 15;  // name, Last/High, K to 12

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_gui_teacher";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own statics may already be gone.
    static auto* app = new QApplication(argc, argv);
    (void)app;
    // No box is expected; should one come, it is answered instead of waiting for a person.
    lernova::SetDialogHandler([](const lernova::DialogRequest&) { return lernova::DialogReply{}; });
}

void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void UseClassOf(int students, const QTemporaryDir& folder) {
    lernova::bench::MakeClass(students);
    lernova::SetDataPaths(folder.path().toStdString());
    if (!lernova::SaveStudents()) std::abort();
}

std::unique_ptr<lernova::frmTeacher> OpenTeacher() {
    auto form = std::make_unique<lernova::frmTeacher>();
    form->Show();
    Settle();
    benchmark::DoNotOptimize(form->grab());
    return form;
}

void CloseTeacher(std::unique_ptr<lernova::frmTeacher> form) {
    form->Unload();
    form.reset();
    Settle();
}

void BM_TeacherWindow_Open(benchmark::State& state) {
    EnsureApplication();
    QTemporaryDir folder;
    UseClassOf(static_cast<int>(state.range(0)), folder);
    for (auto _ : state) {
        auto form = OpenTeacher();
        state.PauseTiming();
        CloseTeacher(std::move(form));
        state.ResumeTiming();
    }
}

void BM_TeacherWindow_Close(benchmark::State& state) {
    EnsureApplication();
    QTemporaryDir folder;
    UseClassOf(static_cast<int>(state.range(0)), folder);
    for (auto _ : state) {
        state.PauseTiming();
        auto form = OpenTeacher();
        state.ResumeTiming();
        CloseTeacher(std::move(form));
    }
}

// The floor: a bare window of the same size with the grid's rows filled, shown and painted;
// then closed.
std::unique_ptr<QWidget> OpenFloor(int students) {
    auto window = std::make_unique<QWidget>();
    window->resize(900, 560);
    auto* layout = new QVBoxLayout(window.get());
    auto* table = new QTableWidget(2 * students + 1, kCols, window.get());
    layout->addWidget(table);
    for (int row = 0; row < table->rowCount(); ++row)
        for (int col = 0; col < kCols; ++col)
            table->setItem(row, col, new QTableWidgetItem(QString::number(row * kCols + col)));
    window->show();
    Settle();
    benchmark::DoNotOptimize(window->grab());
    return window;
}

void BM_Floor_TableWindow_Open(benchmark::State& state) {
    EnsureApplication();
    for (auto _ : state) {
        auto window = OpenFloor(static_cast<int>(state.range(0)));
        state.PauseTiming();
        window.reset();
        Settle();
        state.ResumeTiming();
    }
}

void BM_Floor_TableWindow_Close(benchmark::State& state) {
    EnsureApplication();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = OpenFloor(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        window->hide();
        window.reset();
        Settle();
    }
}

BENCHMARK(BM_TeacherWindow_Open)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_TableWindow_Open)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeacherWindow_Close)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_TableWindow_Close)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
