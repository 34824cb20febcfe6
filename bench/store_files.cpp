// LoadTests/SaveTests and LoadStudents/SaveStudents on growing stores, each beside its
// floor: a plain read or write of a buffer of the same size, in the same folder. Every
// benchmark reports the file size and the peak memory of the process while it ran; the
// loads also what they took beyond what was there before, against the files' size
// (peak_x_file, which should stay within about 3).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/store.h"
#include "sample_class.h"
#include "scratch_folder.h"

namespace {

using namespace lernova;
using bench::ScratchFolder;
namespace fs = std::filesystem;

void UseScratchFolder() {
    SetDataPaths(ScratchFolder().string());
}

// Resident memory now (VmRSS) or at its highest since the last reset (VmHWM), in MB.
double MemoryMB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024.0;
    return 0;
}
// Starts a new high-water mark at the present size; returns that size. Freed memory is
// handed back first, so the mark counts what is live, not what earlier runs left behind.
double ResetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return MemoryMB("VmRSS:");
}

// peak_MB is the process at its largest while the benchmark ran, the store included;
// base_MB what it held when the benchmark started (the store to save; for a load, the
// empty store). A load's peak_x_file is its own growth against the files' size.
void Report(benchmark::State& state, uintmax_t bytes, double baseMB, bool load) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    const double fileMB = static_cast<double>(bytes) / (1024.0 * 1024.0);
    const double peakMB = MemoryMB("VmHWM:");
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["base_MB"] = baseMB;
    state.counters["peak_MB"] = peakMB;
    if (load) state.counters["peak_x_file"] = (peakMB - baseMB) / fileMB;
}

// The built-in tests, then more subjects and questions: every slot of every level filled
// with a question of typical length, so the file grows with subjects x (maxQuestion + 1).
// With `filled` false the added slots stay empty, as when one level of one subject is long.
void MakeTests(int subjects, int maxQuestion, bool filled = true) {
    ResetStore();
    UseScratchFolder();
    BuildDefaultTests();
    if (subjects <= kBuiltInSubjectCount && maxQuestion <= gnMaxQuestion) return;
    while (gnSubjectCount + 1 < subjects) AddSubject("Subject " + std::to_string(gnSubjectCount + 1));
    if (maxQuestion <= gnMaxQuestion) return;
    gnMaxQuestion = maxQuestion;
    for (SubjectQuestions& bank : gSubjectQuestions) bank.Questions.ResizeIndices(maxQuestion + 1);
    if (!filled) {
        gSubjectLevels[1].LastQuestion[0] = maxQuestion;  // Spelling K: the long level
        return;
    }
    for (int s = 1; s <= gnSubjectCount; ++s) {
        gSubjectLevels[s].LastQuestion.fill(maxQuestion);
        for (int level = 0; level < kLevelCount; ++level) {
            for (int index = 0; index <= maxQuestion; ++index) {
                const std::string n = std::to_string(index);
                gSubjectQuestions[s].Questions(level, index) = Question{
                    "Which of these is the answer to question " + n + " of level " + LevelCaption(level),
                    "Answer " + n, "Wrong one " + n, "Wrong two " + n, "Wrong three " + n};
            }
        }
    }
}

void MakeStudents(int count) {
    bench::MakeClass(count);
    UseScratchFolder();
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// --- floors -----------------------------------------------------------------------------

void PlainRead(const std::string& path, std::string& buffer) {
    const size_t size = buffer.size();
    const int fd = ::open(path.c_str(), O_RDONLY);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer.data() + got, size - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buffer.data());
}

void PlainWrite(const std::string& path, const std::string& bytes, bool sync) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (sync) ::fsync(fd);
    ::close(fd);
}

enum class Kind { Save, Load, FloorWrite, FloorWriteSync, FloorRead };

template <typename Make, typename Save, typename Load>
void Run(benchmark::State& state, Kind kind, const std::string& path, Make make, Save save, Load load) {
    make();
    if (!save()) {
        state.SkipWithError("the store could not be saved");
        return;
    }
    const uintmax_t size = fs::file_size(path);
    const std::string bytes = kind == Kind::FloorWrite || kind == Kind::FloorWriteSync ? FileBytes(path) : "";
    std::string readBuffer(kind == Kind::FloorRead ? size : 0, '\0');
    const std::string copy = path + ".floor";
    if (kind == Kind::Load) ResetStore();  // the load's own memory is what counts
    const double baseMB = ResetPeakMemory();
    for (auto _ : state) {
        switch (kind) {
            case Kind::Save:
                if (!save()) state.SkipWithError("save failed");
                break;
            case Kind::Load:
                // As at start-up, the store is empty when the file is read.
                state.PauseTiming();
                ResetStore();
                malloc_trim(0);
                UseScratchFolder();
                if (path == gsStudentsFile) BuildDefaultTests();
                state.ResumeTiming();
                if (load().outcome != LoadOutcome::Loaded) state.SkipWithError("load failed");
                break;
            case Kind::FloorWrite:
            case Kind::FloorWriteSync:
                PlainWrite(copy, bytes, kind == Kind::FloorWriteSync);
                break;
            case Kind::FloorRead:
                PlainRead(path, readBuffer);
                break;
        }
    }
    Report(state, size, baseMB, kind == Kind::Load);
    fs::remove(copy);
}

// Start-up's loading of both files into an empty store, the tests first: (subjects,
// students, maxQuestion), with empty added question slots and every score set.
void StartUpLoad(benchmark::State& state) {
    MakeTests(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)), false);
    for (int k = 0; k < state.range(1); ++k) {
        Student& student = gStudents[AddStudent()];
        student.Name = "Student " + std::to_string(k);
        for (StudentResult& result : student.Results) result.LastScore.fill(7);
    }
    gStudents[0].IsCurrent = true;
    if (!SaveTests() || !SaveStudents()) {
        state.SkipWithError("the store could not be saved");
        return;
    }
    const uintmax_t size = fs::file_size(gsTestsFile) + fs::file_size(gsStudentsFile);
    ResetStore();
    const double baseMB = ResetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        ResetStore();
        malloc_trim(0);
        UseScratchFolder();
        state.ResumeTiming();
        if (LoadTests().outcome != LoadOutcome::Loaded || LoadStudents().outcome != LoadOutcome::Loaded)
            state.SkipWithError("load failed");
    }
    Report(state, size, baseMB, true);
    ResetStore();
}

void Tests(benchmark::State& state, Kind kind) {
    const int subjects = static_cast<int>(state.range(0));
    const int maxQuestion = static_cast<int>(state.range(1));
    UseScratchFolder();
    Run(
        state, kind, gsTestsFile, [&] { MakeTests(subjects, maxQuestion); }, SaveTests, LoadTests);
}

void Students(benchmark::State& state, Kind kind) {
    const int count = static_cast<int>(state.range(0));
    UseScratchFolder();
    Run(
        state, kind, gsStudentsFile, [&] { MakeStudents(count); }, SaveStudents, LoadStudents);
}

// (subjects, maxQuestion): the built-in tests (42 KB), 0.8 MB, 11 MB, 59 MB and 100 MB.
void TestsSizes(benchmark::internal::Benchmark* b) {
    for (const auto& [subjects, maxQuestion] :
         std::vector<std::pair<int, int>>{{6, 11}, {10, 60}, {20, 400}, {50, 800}, {50, 1330}})
        b->Args({subjects, maxQuestion});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void StudentsSizes(benchmark::internal::Benchmark* b) {
    for (const int count : {30, 300, 3000, 30000}) b->Arg(count);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(Tests, SaveTests, Kind::Save)->Apply(TestsSizes);
BENCHMARK_CAPTURE(Tests, FloorWrite, Kind::FloorWrite)->Apply(TestsSizes);
BENCHMARK_CAPTURE(Tests, FloorWriteSync, Kind::FloorWriteSync)->Apply(TestsSizes);
BENCHMARK_CAPTURE(Tests, LoadTests, Kind::Load)->Apply(TestsSizes);
BENCHMARK_CAPTURE(Tests, FloorRead, Kind::FloorRead)->Apply(TestsSizes);

// A 200 MB tests file that is mostly empty question slots; 32,767 subjects with 1,000 students.
BENCHMARK(StartUpLoad)
    ->Args({6, 1, 256409})
    ->Args({kMaxSubjectCount, 1000, 11})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

BENCHMARK_CAPTURE(Students, SaveStudents, Kind::Save)->Apply(StudentsSizes);
BENCHMARK_CAPTURE(Students, FloorWrite, Kind::FloorWrite)->Apply(StudentsSizes);
BENCHMARK_CAPTURE(Students, FloorWriteSync, Kind::FloorWriteSync)->Apply(StudentsSizes);
BENCHMARK_CAPTURE(Students, LoadStudents, Kind::Load)->Apply(StudentsSizes);
BENCHMARK_CAPTURE(Students, FloorRead, Kind::FloorRead)->Apply(StudentsSizes);

}  // namespace

int main(int argc, char** argv) {
    return lernova::bench::RunBenchmarksThenCleanUp(argc, argv);
}
