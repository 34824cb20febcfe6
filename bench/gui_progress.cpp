// The Progress tab on a history of 100,000 tests: opening it (reading and parsing the file,
// drawing the chart and the facts grid, painting) and redrawing it for another student,
// beside the floor of a plain read of the same file into memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "store/store.h"
#include "teacher/core/history.h"
#include "teacher/tabProgress.h"

namespace {

constexpr int kStudents = 30;
constexpr int kDay = 86400;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_gui_progress";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

// A class of 30 and `lines` tests over the year before `today`: every fourth one Arithmetic
// with 20 facts, the others multiple choice with 12 questions.
QTemporaryDir& HistoryOf(int lines, int64_t today) {
    static QTemporaryDir folder;
    static int written = 0;
    lernova::ResetStore();
    lernova::SetDataPaths(folder.path().toStdString());
    lernova::BuildDefaultTests();
    for (int i = 0; i < kStudents; ++i)
        lernova::gStudents[static_cast<size_t>(lernova::AddStudent())].Name =
            "Student " + std::to_string(i + 1);
    if (written == lines) return folder;
    std::string bytes = lernova::HistoryFileStart();
    for (int i = 0; i < lines; ++i) {
        lernova::HistoryRecord r;
        r.time = (today - 365) * int64_t{kDay} + static_cast<int64_t>(i) * 365 * kDay / lines;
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
    }
    QFile file(QString::fromStdString(lernova::HistoryFilePath()));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        std::abort();
    written = lines;
    return folder;
}

int64_t Today() {
    return lernova::DaysFromCivil(2026, 12, 18);
}

void BM_Floor_ReadFile(benchmark::State& state) {
    HistoryOf(static_cast<int>(state.range(0)), Today());
    const QString path = QString::fromStdString(lernova::HistoryFilePath());
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) std::abort();
        benchmark::DoNotOptimize(file.readAll());
    }
    state.counters["MB"] = static_cast<double>(QFile(path).size()) / 1e6;
}

void BM_ReadHistory(benchmark::State& state) {
    HistoryOf(static_cast<int>(state.range(0)), Today());
    for (auto _ : state) {
        const lernova::HistoryFile history = lernova::ReadHistory(lernova::HistoryFilePath());
        if (history.records.size() != static_cast<size_t>(state.range(0))) std::abort();
    }
}

// Opening: the tab reads the history, draws everything and is painted once.
void BM_ProgressTab_Open(benchmark::State& state) {
    EnsureApplication();
    HistoryOf(static_cast<int>(state.range(0)), Today());
    for (auto _ : state) {
        lernova::tabProgress tab;
        tab.resize(900, 560);
        tab.SetToday(Today());
        tab.cmbPeriod->setCurrentIndex(2);  // all: the most to draw
        tab.show();
        benchmark::DoNotOptimize(tab.grab());
        if (tab.History().records.size() != static_cast<size_t>(state.range(0))) std::abort();
    }
}

// Redrawing for another student: the chart, the median and the facts grid, painted.
void BM_ProgressTab_Redraw(benchmark::State& state) {
    EnsureApplication();
    HistoryOf(static_cast<int>(state.range(0)), Today());
    lernova::tabProgress tab;
    tab.resize(900, 560);
    tab.SetToday(Today());
    tab.cmbPeriod->setCurrentIndex(2);
    tab.cmbSubject->setCurrentIndex(0);
    tab.show();
    int student = 0;
    for (auto _ : state) {
        student = student % kStudents + 1;
        tab.cmbStudent->setCurrentIndex(student);
        benchmark::DoNotOptimize(tab.grab());
    }
}

BENCHMARK(BM_Floor_ReadFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHistory)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressTab_Open)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressTab_Redraw)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
