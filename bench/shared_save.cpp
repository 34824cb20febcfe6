// A save of the students file with the folder's data lock, the re-reading of the file and
// the merging of this copy's changes (SaveStudents), beside the plain save it replaced: the
// whole store written through a temporary and renamed (WriteFileSafely), 30 and 3,000
// students. Each iteration changes one student's level first, as a level click does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "store/data_files.h"
#include "store/safe_write.h"
#include "store/store.h"
#include "sample_class.h"
#include "scratch_folder.h"

namespace {

using namespace lernova;
using bench::ScratchFolder;
namespace fs = std::filesystem;

// A fresh folder holding the class's students file, which the saves below find on disk.
void MakeSavedClass(int count) {
    bench::MakeClass(count);
    fs::remove_all(ScratchFolder());
    fs::create_directories(ScratchFolder());
    SetDataPaths(ScratchFolder().string());
    if (!SaveStudents()) std::abort();
}

void Report(benchmark::State& state) {
    const auto bytes = fs::file_size(gsStudentsFile);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_KB"] = static_cast<double>(bytes) / 1e3;
}

// Today's save: the whole store written over the file.
void BM_SaveStudents_Plain(benchmark::State& state) {
    MakeSavedClass(static_cast<int>(state.range(0)));
    int level = 0;
    for (auto _ : state) {
        gStudents[1].Level = static_cast<int16_t>(++level % kLevelCount);
        const StudentsView roster = StoredStudents();
        const SaveResult saved =
            WriteFileSafely(gsStudentsFile, [&](ByteWriter& out) { WriteStudentsFile(out, roster); });
        if (!saved) state.SkipWithError(saved.error.c_str());
    }
    Report(state);
}
BENCHMARK(BM_SaveStudents_Plain)->Arg(30)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The save as it is now: lock, read the file again, apply this copy's change, write.
void BM_SaveStudents_LockedAndMerged(benchmark::State& state) {
    MakeSavedClass(static_cast<int>(state.range(0)));
    int level = 0;
    for (auto _ : state) {
        gStudents[1].Level = static_cast<int16_t>(++level % kLevelCount);
        const SaveResult saved = SaveStudents();
        if (!saved) state.SkipWithError(saved.error.c_str());
    }
    Report(state);
}
BENCHMARK(BM_SaveStudents_LockedAndMerged)->Arg(30)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return lernova::bench::RunBenchmarksThenCleanUp(argc, argv);
}
