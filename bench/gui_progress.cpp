// The Progress tab on long histories: opening it (reading and parsing the file, drawing the
// chart and the facts grid, painting) for one student and for the whole class, redrawing it
// for another student, and the memory it keeps, beside the floor of a plain read of the same
// file into memory. Each capture first lets the chart take its posted layout and updates, so
// that what is timed is what the screen would show.
//   bench_gui_progress --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//       --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "store/store.h"
#include "teacher/core/compact_history.h"
#include "teacher/core/history.h"
#include "teacher/tabProgress.h"

namespace {

constexpr int kStudents = 30;
constexpr int kDay = 86400;
constexpr int kWholeClass = 0;  // the student drop-down's first entry

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_gui_progress";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own statics may already be gone.
    static auto* app = new QApplication(argc, argv);
    (void)app;
}

// The chart lays itself out and repaints through posted events; a grab before them paints
// the chart as it was.
void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

int64_t Today() {
    return lernova::DaysFromCivil(2026, 12, 18);
}

// A class of 30 and `lines` tests over the year before today: every fourth one Arithmetic
// with 20 facts, the others multiple choice with 12 questions. One folder for each length,
// written once and in pieces, so that writing leaves no peak of its own in the memory figures.
void UseHistoryOf(int lines) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto& folder = folders[lines];
    const bool fresh = !folder;
    if (fresh) folder = std::make_unique<QTemporaryDir>();
    lernova::ResetStore();
    lernova::SetDataPaths(folder->path().toStdString());
    lernova::BuildDefaultTests();
    for (int i = 0; i < kStudents; ++i)
        lernova::gStudents[static_cast<size_t>(lernova::AddStudent())].Name =
            "Student " + std::to_string(i + 1);
    if (!fresh) return;
    std::ofstream file(lernova::HistoryFilePath(), std::ios::binary);
    std::string bytes = lernova::HistoryFileStart();
    const int64_t first = (Today() - 365) * int64_t{kDay};
    for (int i = 0; i < lines; ++i) {
        lernova::HistoryRecord r;
        r.time = first + static_cast<int64_t>(i) * 365 * kDay / lines;
        r.utcOffset = 3600;
        r.computer = "lab-" + std::to_string(i % 8);
        r.student = "Student " + std::to_string(i % kStudents + 1);
        r.level = i / 7 % lernova::kLevelCount;
        r.seconds = 30;
        r.right = i % 17;
        r.wrong = i % 5;
        r.score = r.right - r.wrong;
        std::vector<std::string> items;
        if (i % 4 == 0) {
            r.subject = "Arithmetic";
            for (int q = 0; q < 20; ++q)
                items.push_back(
                    lernova::ArithmeticItem("x", (i + q) % 13, q % 13, (i + q) % 13 * (q % 13), q % 5 != 0));
            r.questions = lernova::JoinArithmeticItems(items);
        } else {
            r.subject = lernova::gSubjects[static_cast<size_t>(1 + i % 5)].Name;
            for (int q = 0; q < 12; ++q)
                items.push_back(lernova::ChoiceItem(
                    r.level, "Which of these, \"best\", is question " + std::to_string(q) + "?", q % 3 != 0));
            r.questions = lernova::JoinChoiceItems(items);
        }
        bytes += lernova::HistoryLine(r);
        if (bytes.size() > (1 << 20)) {
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            bytes.clear();
        }
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) std::abort();
}

double FileMegabytes() {
    return static_cast<double>(QFile(QString::fromStdString(lernova::HistoryFilePath())).size()) / 1e6;
}

// VmRSS or VmHWM of this process, in MB.
double StatusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key + ":") {
            double kib = 0;
            status >> kib;
            return kib * 1024 / 1e6;
        }
    return 0;
}

void BM_Floor_ReadFile(benchmark::State& state) {
    UseHistoryOf(static_cast<int>(state.range(0)));
    const QString path = QString::fromStdString(lernova::HistoryFilePath());
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) std::abort();
        benchmark::DoNotOptimize(file.readAll());
    }
    state.counters["MB"] = FileMegabytes();
}

void BM_ReadHistory(benchmark::State& state) {
    UseHistoryOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const lernova::HistoryFile history = lernova::ReadHistory(lernova::HistoryFilePath());
        if (history.records.size() != static_cast<size_t>(state.range(0))) std::abort();
    }
}

// The reading the Progress tab does: the records without their text, the facts packed.
void BM_ReadCompactHistory(benchmark::State& state) {
    UseHistoryOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const lernova::CompactHistory history = lernova::ReadCompactHistory(lernova::HistoryFilePath());
        if (history.records.size() != static_cast<size_t>(state.range(0))) std::abort();
    }
}

// Opening for one student (range 1: 1) or the whole class (0): the tab reads the history once,
// draws everything, takes its posted events and is painted.
void BM_ProgressTab_Open(benchmark::State& state) {
    EnsureApplication();
    UseHistoryOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        lernova::tabProgress tab;
        tab.resize(900, 560);
        tab.SetToday(Today());
        tab.cmbStudent->setCurrentIndex(static_cast<int>(state.range(1)));
        tab.cmbSubject->setCurrentIndex(0);
        tab.cmbPeriod->setCurrentIndex(2);  // all: the most to draw
        tab.show();
        Settle();
        benchmark::DoNotOptimize(tab.grab());
        if (tab.History().records.size() != static_cast<size_t>(state.range(0))) std::abort();
    }
}

// Redrawing for another student (range 1: 1), or between the class and a student (0).
void BM_ProgressTab_Redraw(benchmark::State& state) {
    EnsureApplication();
    UseHistoryOf(static_cast<int>(state.range(0)));
    lernova::tabProgress tab;
    tab.resize(900, 560);
    tab.SetToday(Today());
    tab.cmbPeriod->setCurrentIndex(2);
    tab.cmbSubject->setCurrentIndex(0);
    tab.show();
    Settle();
    int student = 0;
    for (auto _ : state) {
        student = state.range(1) == 1 ? student % kStudents + 1 : (student == 0 ? 1 : 0);
        tab.cmbStudent->setCurrentIndex(student);
        Settle();
        benchmark::DoNotOptimize(tab.grab());
    }
}

// What the open tab keeps: resident memory with the whole class drawn, and the peak while
// opening (the peak counted afresh from just before), beside the file's size.
void BM_ProgressTab_Memory(benchmark::State& state) {
    EnsureApplication();
    UseHistoryOf(static_cast<int>(state.range(0)));
    double resident = 0, peak = 0, before = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";  // restart the peak
        before = StatusMegabytes("VmRSS");
        lernova::tabProgress tab;
        tab.resize(900, 560);
        tab.SetToday(Today());
        tab.cmbStudent->setCurrentIndex(kWholeClass);
        tab.cmbSubject->setCurrentIndex(0);
        tab.cmbPeriod->setCurrentIndex(2);
        tab.show();
        Settle();
        const QPixmap shot = tab.grab();
        resident = StatusMegabytes("VmRSS");
        // LERNOVA_BENCH_SHOT=FILE.png keeps the picture, to look at what was measured.
        if (const QString file = qEnvironmentVariable("LERNOVA_BENCH_SHOT"); !file.isEmpty()) shot.save(file);
        peak = StatusMegabytes("VmHWM");
    }
    state.counters["file_MB"] = FileMegabytes();
    state.counters["before_MB"] = before;
    state.counters["resident_MB"] = resident;
    state.counters["peak_MB"] = peak;
    state.counters["kept_per_file"] = (resident - before) / FileMegabytes();
}

BENCHMARK(BM_Floor_ReadFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHistory)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCompactHistory)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressTab_Open)
    ->Args({100000, 1})
    ->Args({100000, kWholeClass})
    ->Args({1000000, 1})
    ->Args({1000000, kWholeClass})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressTab_Redraw)
    ->Args({100000, 1})
    ->Args({100000, kWholeClass})
    ->Args({1000000, 1})
    ->Args({1000000, kWholeClass})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressTab_Memory)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
