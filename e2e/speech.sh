#!/usr/bin/env bash
# A test read aloud through a real voice: speech-dispatcher with espeak-ng, playing into a
# PulseAudio null sink of the script's own, recorded with parec and measured with sox. A
# student who has questions read is heard during the test, one who has not is silent, and
# both tests last the subject's time on the clock.
#   speech.sh LERNOVA E2E_PROBE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

[[ $# -eq 2 ]] || { echo "usage: speech.sh LERNOVA E2E_PROBE" >&2; exit 2; }
lernova_built=$1
E2E_PROBE=$2
for tool in pulseaudio parec sox speech-dispatcher; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/setup.sh installs it)"
done

e2e_begin
e2e_start_x
e2e_load_layout

# The sound server and the speech server live in the scratch folder's runtime folder and
# end with it.
stop_speech_server() {
    local pidfile=$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid
    [[ -s $pidfile ]] && kill "$(cat "$pidfile")" 2>/dev/null || true
}
trap 'stop_speech_server; e2e_cleanup' EXIT
pulseaudio --daemonize=no --exit-idle-time=-1 -n --disable-shm \
    --load="module-null-sink sink_name=lernova_null" --load="module-native-protocol-unix" \
    >"$E2E_TMP/pulseaudio.log" 2>&1 &
E2E_PIDS+=($!)
deadline=$((SECONDS + 20))
until pactl info >/dev/null 2>&1; do
    ((SECONDS < deadline)) || e2e_fail "PulseAudio did not start: $(cat "$E2E_TMP/pulseaudio.log")"
    sleep 0.1
done
pactl set-default-sink lernova_null
# The speech server runs from the start, with its voice warmed up, as on a computer in use:
# otherwise its first start (seconds on a busy machine) falls inside the short test.
speech-dispatcher -s -t 0 >"$E2E_TMP/speech-dispatcher.log" 2>&1 &
E2E_PIDS+=($!)
deadline=$((SECONDS + 30))
until [[ -S $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock ]]; do
    ((SECONDS < deadline)) || e2e_fail "speech-dispatcher did not start: $(cat "$E2E_TMP/speech-dispatcher.log")"
    sleep 0.1
done
timeout 60 spd-say -w "ready" || e2e_fail "speech-dispatcher does not speak"

program=$E2E_TMP/program
mkdir -p "$program/data"
e2e_copy_program "$lernova_built" "$program"
data=$program/data
students_file=$data/Skolaro_Students.dat
base=5  # seconds of every test
"$E2E_PROBE" sample-class "$data"  # Noah Berg is the current student
"$E2E_PROBE" known-tests "$data" "$base"
noah=$(awk '$1 == "student" && $3 == "Noah" && $4 == "Berg" { print $2 }' "$data/Lernova_Ids.txt")
[[ $noah =~ ^[0-9a-f]{16}$ ]] || e2e_fail "no id for Noah Berg in Lernova_Ids.txt"
main_width=${E2E_PLACE[frmMain.cmdExit]%% *}

identity() { stat -c '%i %y' "$1" 2>/dev/null || echo none; }
within() { awk -v x="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(x >= lo && x <= hi) }'; }

# Runs one test of Noah Berg's with the settings file $1, recording the sink into $2; prints
# how many seconds the test ran, to a tenth.
recorded_test() {
    local settings=$1 recording=$2 main before start seconds recorder
    printf 'Lernova settings 1\n%s' "$settings" >"$data/Lernova_Settings.txt"
    e2e_start_app "$program/lernova"
    e2e_key "$(e2e_window Students)" Escape >&2
    e2e_wait_window_gone Students
    main=$(e2e_window Lernova 30 "$main_width")
    parec -d lernova_null.monitor --file-format=wav "$recording" &
    recorder=$!
    E2E_PIDS+=("$recorder")
    sleep 0.5
    before=$(identity "$students_file")
    start=$(date +%s.%N)
    e2e_click "$main" frmMain.cmdStartTest
    E2E_WHAT="the test to end" E2E_LIMIT=30 e2e_wait_output change "$before" identity "$students_file"
    seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f\n", b - a }')
    sleep 1  # the score is said after the end
    e2e_stop "$recorder"
    e2e_key "$main" alt+x >&2
    e2e_wait_app_exit 20
    echo "$seconds"
}

rms() { sox "$1" -n stat 2>&1 | sed -n 's/^RMS *amplitude: *//p'; }

e2e_step "Noah Berg has his questions read: the voice is heard while the test runs"
seconds=$(recorded_test "read-aloud on id:$noah Noah Berg"$'\n' "$E2E_TMP/spoken.wav")
loud=$(rms "$E2E_TMP/spoken.wav")
echo "test of $seconds s, RMS amplitude $loud"
within "$loud" 0.005 1 || e2e_fail "no sound was recorded while the questions were read (RMS $loud)"
within "$seconds" $((base - 1)) $((base + 2)) || e2e_fail "the spoken test lasted $seconds s, not about $base"

e2e_step "without reading aloud the test is silent and lasts as long"
seconds=$(recorded_test '' "$E2E_TMP/silent.wav")
quiet=$(rms "$E2E_TMP/silent.wav")
echo "test of $seconds s, RMS amplitude $quiet"
within "$quiet" 0 0.0005 || e2e_fail "sound was recorded for a student without reading aloud (RMS $quiet)"
within "$seconds" $((base - 1)) $((base + 2)) || e2e_fail "the silent test lasted $seconds s, not about $base"

echo "PASS: speech"
