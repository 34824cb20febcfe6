// The folder a benchmark run writes its files in, and the main that removes it afterwards.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace lernova::bench {

// A folder of this run's own under the system's temporary folder, made on first use.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path f =
            std::filesystem::temp_directory_path() / ("lernova_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

// Runs the benchmarks the command line asks for, then removes the scratch folder.
inline int RunBenchmarksThenCleanUp(int argc, char** argv) {
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(ScratchFolder(), ec);
    return 0;
}

}  // namespace lernova::bench
