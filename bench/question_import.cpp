// Importing a file of 5,000 questions, beside its floor: reading the same file into memory.
// "import" is what the teacher waits for: read and check the file, put the rows into a new
// subject and save the tests file once. The rows are spread over the 13 levels, or all at
// one level (the banks then grow to 5,000 slots for every subject).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "store/store.h"
#include "teacher/core/csv.h"
#include "teacher/core/question_file.h"
#include "scratch_folder.h"

namespace {

using namespace lernova;
using bench::ScratchFolder;
namespace fs = std::filesystem;

constexpr int kRows = 5000;

// A file as a teacher's spreadsheet saves it: a header, then questions of typical length.
std::string FileOf(bool oneLevel) {
    const fs::path path = ScratchFolder() / (oneLevel ? "one_level.csv" : "all_levels.csv");
    if (!fs::exists(path)) {
        std::string bytes(kUtf8Bom);
        bytes +=
            CsvLine({"Level", "Question", "Answer", "Wrong Answer 1", "Wrong Answer 2", "Wrong Answer 3"});
        for (int i = 0; i < kRows; ++i) {
            const std::string n = std::to_string(i);
            bytes += CsvLine({LevelCaption(oneLevel ? 4 : i % kLevelCount),
                              "Which of these, number " + n + ", is the \"right\" one", "Answer " + n,
                              "Wrong one " + n, "Wrong two " + n, "Wrong three " + n});
        }
        std::ofstream(path, std::ios::binary) << bytes;
    }
    return path.string();
}

void Report(benchmark::State& state, const std::string& path) {
    const auto bytes = fs::file_size(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_KB"] = static_cast<double>(bytes) / 1e3;
    state.counters["rows"] = kRows;
}

void BM_ReadFloor(benchmark::State& state) {
    const std::string path = FileOf(state.range(0) != 0);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        benchmark::DoNotOptimize(bytes.str().data());
    }
    Report(state, path);
}

void BM_ReadAndCheck(benchmark::State& state) {
    const std::string path = FileOf(state.range(0) != 0);
    for (auto _ : state) {
        QuestionFile file = ReadQuestionFile(path);
        if (file.good.size() != kRows) state.SkipWithError("rows were refused");
        benchmark::DoNotOptimize(file.good.data());
    }
    Report(state, path);
}

void BM_Import(benchmark::State& state) {
    const std::string path = FileOf(state.range(0) != 0);
    SetDataPaths(ScratchFolder().string());
    for (auto _ : state) {
        state.PauseTiming();
        BuildDefaultTests();
        gStudents = {Student{"Ann", 0, FreshResults(), true}};
        state.ResumeTiming();
        const QuestionFile file = ReadQuestionFile(path);
        const int subject = ApplyImport(file.good, {-1, "Imported", ImportMode::Add});
        if (subject < 0 || !SaveTests()) state.SkipWithError("the import failed");
    }
    state.counters["tests_file_KB"] = static_cast<double>(fs::file_size(gsTestsFile)) / 1e3;
    Report(state, path);
}

void BM_Export(benchmark::State& state) {
    const std::string path = FileOf(state.range(0) != 0);
    BuildDefaultTests();
    const int subject = ApplyImport(ReadQuestionFile(path).good, {-1, "Imported", ImportMode::Add});
    const std::string out = (ScratchFolder() / "export.csv").string();
    for (auto _ : state) {
        if (!WriteExportFile(out, ExportSubject(subject)).empty()) state.SkipWithError("the export failed");
    }
    Report(state, out);
}

BENCHMARK(BM_ReadFloor)->ArgName("one_level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndCheck)->ArgName("one_level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->ArgName("one_level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->ArgName("one_level")->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return lernova::bench::RunBenchmarksThenCleanUp(argc, argv);
}
