#!/usr/bin/env bash
# A save that waits for another copy's data lock, in a private X server: while the probe
# holds the lock for 5 s, the window keeps painting (the line saying who has the folder
# counts its seconds down), a click made meanwhile is not lost, and the save lands after.
#   lock_wait.sh LERNOVA E2E_PROBE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

[[ $# -eq 2 ]] || { echo "usage: lock_wait.sh LERNOVA E2E_PROBE" >&2; exit 2; }
lernova=$1
E2E_PROBE=$2

e2e_begin
e2e_start_x
e2e_load_layout
data=$E2E_TMP/share/class-data
mkdir -p "$E2E_TMP/share"
main_width=${E2E_PLACE[frmMain.cmdExit]%% *}

e2e_step "the program starts on a class folder, and Ann is named"
e2e_start_app "$lernova" --data-folder "$data"
welcome=$(e2e_window "Welcome to the Skolaro program")
e2e_type "$welcome" "Ann"
e2e_key "$welcome" Return
e2e_key "$(e2e_window Students)" Escape
main=$(e2e_window Lernova 30 "$main_width")

# A fingerprint of the whole main window as the screen shows it.
look_main() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$main")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" rgb:- | md5sum | cut -d' ' -f1
}

e2e_step "another copy holds the folder for 5 s while a level is chosen"
"$E2E_PROBE" hold-data-lock "$data" 5 >"$E2E_TMP/holder.txt" 2>&1 &
holder=$!
E2E_PIDS+=("$holder")
E2E_WHAT="the probe to hold the lock" e2e_wait_output same held bash -c "cat '$E2E_TMP/holder.txt' 2>/dev/null || true"
started=$SECONDS
e2e_click "$main" frmMain.optLevel2 indicator
sleep 0.3
e2e_click "$main" frmMain.cmdSelectStudent  # made during the wait
looks=()
while kill -0 "$holder" 2>/dev/null && ((SECONDS - started < 8)); do
    looks+=("$(look_main)")
    sleep 0.4
done
wait "$holder" || e2e_fail "the probe could not hold the lock"
e2e_forget "$holder"
distinct=$(printf '%s\n' "${looks[@]}" | sort -u | wc -l)
echo "    ${#looks[@]} looks at the window during the wait, $distinct different"
((${#looks[@]} >= 6)) || e2e_fail "the wait was too short to watch"
# The line appears and counts down at least three times in the 5 s.
((distinct >= 4)) || e2e_fail "the window did not change during the wait ($distinct different looks)"

e2e_step "the save lands, and the click made during the wait opens the students window"
deadline=$((SECONDS + 20))
until "$E2E_PROBE" students "$data/Skolaro_Students.dat" 5 | grep -qF 'name="Ann" level=2'; do
    ((SECONDS < deadline)) || e2e_fail "the level chosen during the wait was not saved"
    sleep 0.2
done
e2e_key "$(e2e_window Students)" Escape
main=$(e2e_window Lernova 30 "$main_width")
[[ ! -s $data/Lernova_Data.lock ]] || e2e_fail "the data lock was not let go"
e2e_key "$main" alt+x
e2e_wait_app_exit

echo "PASS: the window painted and took clicks while a save waited for the folder"
