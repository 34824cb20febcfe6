// The teacher password's cost at the limits the program uses (libsodium's interactive ones),
// beside its floor: filling the same 64 MiB as many times as the hash passes over it. A
// settings update for a class of 30 (read, change, write safely) beside a plain write of the
// same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "store/store.h"
#include "teacher/core/password.h"
#include "teacher/core/settings.h"
#include "scratch_folder.h"

namespace {

using namespace lernova;
using bench::ScratchFolder;
namespace fs = std::filesystem;

void BM_HashPassword(benchmark::State& state) {
    SetHashLimits(DefaultHashLimits());
    for (auto _ : state) benchmark::DoNotOptimize(HashPassword("apple tree"));
}
BENCHMARK(BM_HashPassword)->Unit(benchmark::kMillisecond);

void BM_VerifyPassword(benchmark::State& state) {
    SetHashLimits(DefaultHashLimits());
    const std::string hash = HashPassword("apple tree").value_or("");
    for (auto _ : state) benchmark::DoNotOptimize(VerifyPassword(hash, "pear tree"));
}
BENCHMARK(BM_VerifyPassword)->Unit(benchmark::kMillisecond);

void BM_FloorFillHashMemory(benchmark::State& state) {
    const HashLimits limits = DefaultHashLimits();
    for (auto _ : state) {
        auto memory = std::make_unique_for_overwrite<char[]>(limits.memory);
        for (unsigned long long pass = 0; pass < limits.ops; ++pass) {
            std::memset(memory.get(), static_cast<int>(pass + 1), limits.memory);
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(memory.get()[limits.memory / 2]);
    }
}
BENCHMARK(BM_FloorFillHashMemory)->Unit(benchmark::kMillisecond);

void BM_SettingsUpdate(benchmark::State& state) {
    SetDataPaths(ScratchFolder().string());
    SetHashLimits(FastestHashLimits());
    UpdateTeacherSettings([](TeacherSettings& s) {
        s.passwordHash = HashPassword("apple tree").value_or("");
        for (int i = 0; i < 30; ++i)
            s.SetExtraTime(static_cast<Identity>(i + 1), "Student number " + std::to_string(i), ExtraTime::Percent(50), {});
    });
    int round = 0;
    for (auto _ : state) {
        const SettingsUpdate update = UpdateTeacherSettings([&](TeacherSettings& s) {
            s.SetExtraTime(8, "Student number 7", ExtraTime::Seconds(1 + round++ % 99), {});
        });
        if (!update.saved) state.SkipWithError(update.saved.error.c_str());
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(SettingsFilePath()));
}
BENCHMARK(BM_SettingsUpdate)->Unit(benchmark::kMicrosecond);

// What the update cannot beat: writing the same bytes whole to a file beside and renaming it.
void BM_FloorPlainWriteAndRename(benchmark::State& state) {
    SetDataPaths(ScratchFolder().string());
    std::ifstream in(SettingsFilePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string temp = SettingsFilePath() + ".floor";
    const std::string target = SettingsFilePath() + ".floor-target";
    for (auto _ : state) {
        std::ofstream(temp, std::ios::binary | std::ios::trunc) << bytes;
        fs::rename(temp, target);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_FloorPlainWriteAndRename)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return lernova::bench::RunBenchmarksThenCleanUp(argc, argv);
}
