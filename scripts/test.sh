#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: first under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, with the fuzzers), then the normal build; then builds
# the Debian package and checks it (lintian, AppStream, the desktop entry).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DLERNOVA_SANITIZE=ON -DLERNOVA_FUZZ=ON -DLERNOVA_WERROR=ON -DLERNOVA_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600 -LE e2e

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLERNOVA_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

bash scripts/package.sh
bash scripts/check-package.sh
