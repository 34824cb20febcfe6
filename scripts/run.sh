#!/usr/bin/env bash
# Sets up, builds and starts Lernova.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLERNOVA_BENCH=OFF >/dev/null
cmake --build build --target lernova
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show Lernova's window on." >&2
    echo "On a machine without a screen, run it inside a virtual one:" >&2
    echo "    xvfb-run -s '-screen 0 1280x1024x24' build/lernova" >&2
    exit 1
fi
exec build/lernova
