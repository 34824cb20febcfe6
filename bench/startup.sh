#!/usr/bin/env bash
# Start-up time and memory of the program beside a floor, in one private X server:
#   bash bench/startup.sh [BUILD_DIR] [RUNS] [OTHER_LERNOVA]      (defaults: build, 20)
# (needs the targets lernova, bench_startup_floor and bench_startup_mapwait, from -DLERNOVA_BENCH=ON)
# Each run launches a program and times it until the X server reports the MapNotify of its
# first window for the user (bench/startup/mapwait.cpp; no polling), then reads its resident
# memory (VmRSS) a second later and stops it. All runs share one X server, started first:
#   floor         bench_startup_floor: one Qt Widgets window of the students window's size
#                 with a 15-column table
#   first start   lernova with an empty data folder: the built-in tests are built and the
#                 fresh students file written; ends when the first-name box is mapped
#   later start   lernova with only a students file (one named student): the built-in
#                 tests again, then the students window is mapped
#   main          the same start, timed until the main window (its loading panel) is mapped
# The four are interleaved, after one warm-up round, so that they share the machine's state.
# OTHER_LERNOVA, another build of the program (say, before a change), adds its first and later
# starts to the same rounds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-20}
other=${3:+$(realpath "$3")}
source "$root/e2e/lib.sh"

lernova=$build/lernova
floor=$build/bench/bench_startup_floor
mapwait=$build/bench/bench_startup_mapwait
for f in "$lernova" "$floor" "$mapwait"; do
    [[ -x $f ]] || e2e_fail "$f is missing; build it first: cmake --build $build --target lernova bench_startup_floor bench_startup_mapwait"
done

e2e_begin
e2e_start_x
program=$E2E_TMP/program
mkdir -p "$program"
cp "$lernova" "$program/lernova"
if [[ -n $other ]]; then
    mkdir -p "$E2E_TMP/other"
    cp "$other" "$E2E_TMP/other/lernova"
fi

# A students file holding one student named "Ada", six subjects, every score 0.
named_roster=$E2E_TMP/named-students.dat
{
    printf '\xff\xff\0\0\0\0\0\0\0\0'  # by student, subject 0, one student
    printf '\x03\0Ada\0\0'             # name, level K
    printf '\x01\0\x06\0\0\0\0\0\0\0'  # results header: 6 entries
    head -c 312 /dev/zero
    printf '\xff\xff'
} >"$named_roster"

# Starts the command "${@:2}" and sets ms (until its window titled $1 is mapped) and kib
# (resident a second later).
measure() {
    local title=$1 result
    shift
    result=$("$mapwait" "$title" "$@") || e2e_fail "$1: no window \"$title\""
    read -r ms kib <<<"$result"
}

first_start() {
    local folder=${1:-$program}
    rm -rf "$folder/data"
    measure "Welcome to the Skolaro program" "$folder/lernova"
}

later_start() {
    local folder=${1:-$program}
    rm -rf "$folder/data"
    mkdir -p "$folder/data"
    cp "$named_roster" "$folder/data/Skolaro_Students.dat"
    measure Students "$folder/lernova"
}

other_first_start() { first_start "$E2E_TMP/other"; }
other_later_start() { later_start "$E2E_TMP/other"; }

main_start() {
    rm -rf "$program/data"
    mkdir -p "$program/data"
    cp "$named_roster" "$program/data/Skolaro_Students.dat"
    measure Lernova "$program/lernova"
}

floor_start() { measure "Startup floor" "$floor"; }

declare -A times memory
kinds=(floor main first later)
[[ -n $other ]] && kinds+=(other_first other_later)
for ((round = 0; round <= runs; round++)); do
    for kind in "${kinds[@]}"; do
        "${kind}_start"
        ((round == 0)) && continue  # warm-up: caches, fonts
        times[$kind]+="$ms "
        memory[$kind]+="$kib "
    done
done

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A median_ms median_mib
for kind in "${kinds[@]}"; do
    median_ms[$kind]=$(median <<<"${times[$kind]}")
    median_mib[$kind]=$(median <<<"${memory[$kind]}" | awk '{ printf "%.1f", $1 / 1024 }')
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo
echo "Start-up over $runs runs each (medians), $(nproc) processors, display $DISPLAY"
printf '%-52s %12s %12s %10s %10s\n' "" "to window" "resident" "time" "memory"
printf '%-52s %12s %12s %10s %10s\n' "" "(ms)" "(MiB)" "/ floor" "/ floor"
row() {
    printf '%-52s %12s %12s %10s %10s\n' "$1" "${median_ms[$2]}" "${median_mib[$2]}" \
        "$(ratio "${median_ms[$2]}" "${median_ms[floor]}")" "$(ratio "${median_mib[$2]}" "${median_mib[floor]}")"
}
row "floor: Qt window, same size, 15-column table" floor
row "lernova: its first window (the loading panel)" main
row "lernova, empty data folder: first-name box" first
row "lernova, students file only: students window" later
if [[ -n $other ]]; then
    row "other build, empty data folder: first-name box" other_first
    row "other build, students file only: students window" other_later
fi
