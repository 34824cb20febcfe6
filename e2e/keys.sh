#!/usr/bin/env bash
# Keys that must not cost a child a test, a score or a classmate, pressed for real in a private
# X server (held keys repeat there as on a desk): a held or double Enter in a multiple-choice
# test, Esc and the window's close during a test, arrow keys still held as a test ends, and
# Enter pressed once too often on the questions before a delete or a reset.
#   keys.sh LERNOVA E2E_PROBE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

[[ $# -eq 2 ]] || { echo "usage: keys.sh LERNOVA E2E_PROBE" >&2; exit 2; }
lernova_built=$1
E2E_PROBE=$2

e2e_begin
e2e_start_x
e2e_load_layout

program=$E2E_TMP/program
mkdir -p "$program"
e2e_copy_program "$lernova_built" "$program"
data=$program/data
students_file=$data/Skolaro_Students.dat
mkdir -p "$data"
"$E2E_PROBE" sample-class "$data" || e2e_fail "e2e_probe could not write the class"
"$E2E_PROBE" known-tests "$data" || e2e_fail "e2e_probe could not write the tests file"
main_width=${E2E_PLACE[frmMain.cmdExit]%% *}
# Mia Jensen (student 0) at Geography (subject 2) level 1, and a score of Omar Haddad's.
mia_geography="score student=0 subject=2 level=1"
omar_score="score student=3 subject=2 level=4 last=9 high=12"

dump() { "$E2E_PROBE" students "$students_file" 5 2>&1; }

# Until the students file holds every line given.
students_hold() {
    local deadline=$((SECONDS + 20)) line ok now
    while :; do
        ok=1
        now=$(dump) || ok=0
        for line in "$@"; do grep -qFx -- "$line" <<<"$now" || ok=0; done
        ((ok)) && return 0
        ((SECONDS < deadline)) || e2e_fail "the students file does not hold:$(printf '\n  %s' "$@")
it reads:
$now"
        sleep 0.1
    done
}

identity() { stat -c '%i %y' "$1" 2>/dev/null || echo none; }
wait_rewritten() {
    E2E_WHAT="$(basename "$1") to be written again" e2e_wait_output change "$2" identity "$1"
}

# The last score Mia's Geography level 1 test left: one answer is 1 or -1.
one_answer_stored() {
    local line
    line=$(dump | grep -F "$mia_geography " || true)
    [[ $line =~ last=(-?1)\  ]] || e2e_fail "$1 did not store one answer: \"$line\""
}

main_window() { e2e_window Lernova 30 "$main_width"; }

# Answers the question box titled $1 with key $2 and waits until it is gone.
answer_box() {
    local box
    box=$(e2e_window "$1" 20)
    e2e_key "$box" "$2"
    e2e_wait_window_gone "$1"
}

start_test() {
    local window=$1 idle
    idle=$(e2e_look "$window" frmMain.txtAnswer)
    e2e_click "$window" frmMain.cmdStartTest
    E2E_WHAT="the test to start" e2e_wait_output change "$idle" e2e_look "$window" frmMain.txtAnswer
    sleep 0.5  # the child reads the question
}

# --- the students window ---------------------------------------------------------------------

e2e_step "Delete, Enter, Delete, Enter in the students list deletes nobody"
e2e_start_app "$program/lernova"
students=$(e2e_window Students)
e2e_focus "$students"
read -r left top _ _ <<<"${E2E_PLACE[frmProfiles.List1]}"
eval "$(xdotool getwindowgeometry --shell "$students")"
xdotool mousemove $((X + left + 30)) $((Y + top + 8)) click 1  # Mia Jensen, the first
for round in 1 2; do
    e2e_key "$students" Delete
    answer_box "Confirm Delete Student" Return
done

e2e_step "Reset ALL Student Totals, then Enter, resets nothing"
e2e_click "$students" frmProfiles.cmdResetTotals_All
answer_box "Confirm Reset ALL Student Totals" Return
e2e_key "$students" Escape
e2e_wait_window_gone Students
students_hold "students 4" 'student 0 name="Mia Jensen" level=1 current=1' "$omar_score"

# --- a multiple-choice test ------------------------------------------------------------------

e2e_step "Geography level 1: a held Enter answers one question"
main=$(main_window)
e2e_choose_entry "$main" frmMain.cmbSubject 2
students_hold "current_subject 2"
before=$(identity "$students_file")
start_test "$main"
e2e_focus "$main"
xdotool keydown Return
sleep 2
xdotool keyup Return

e2e_step "Esc asks \"Stop this test?\": Enter is No, and the test goes on; Y stops it"
e2e_key "$main" Escape
answer_box "Stop Test" Return
[[ $(identity "$students_file") == "$before" ]] || e2e_fail "the test ended on No"
e2e_key "$main" Escape
answer_box "Stop Test" y
wait_rewritten "$students_file" "$before"
one_answer_stored "a held Enter"

e2e_step "Enter pressed twice answers one question"
before=$(identity "$students_file")
start_test "$main"
e2e_key "$main" Return Return
e2e_key "$main" Escape
answer_box "Stop Test" y
wait_rewritten "$students_file" "$before"
one_answer_stored "a double Enter"

e2e_step "closing the window during a test asks first: Enter is No; Y stops the test, keeps it and ends"
before=$(identity "$students_file")
start_test "$main"
e2e_key "$main" Return
python3 "$here/close_window.py" "$main"
answer_box "Close Lernova" Return
e2e_app_running || e2e_fail "the program ended on No"
[[ $(identity "$students_file") == "$before" ]] || e2e_fail "the test ended on No"
python3 "$here/close_window.py" "$main"
answer_box "Close Lernova" y
e2e_wait_app_exit
one_answer_stored "a test closed with the window"

# --- arrow keys held as a test ends ----------------------------------------------------------

e2e_step "Left held as a five-second test ends, and pressed in the pause after it, moves no level"
"$E2E_PROBE" known-tests "$data" 5 || e2e_fail "e2e_probe could not write the tests file"
e2e_start_app "$program/lernova"
students=$(e2e_window Students)
e2e_key "$students" Escape
e2e_wait_window_gone Students
main=$(main_window)
start_test "$main"
e2e_focus "$main"
xdotool keydown Left
students_hold "$mia_geography last=0 high=1"  # the time ran out, nothing answered
sleep 0.5
xdotool keyup Left
xdotool key Left  # in the two seconds before Start Test comes back
sleep 2.5
students_hold 'student 0 name="Mia Jensen" level=1 current=1'

e2e_step "after the pause a key works again: Left chooses level K"
e2e_key "$main" Left
students_hold 'student 0 name="Mia Jensen" level=0 current=1'
e2e_key "$main" alt+x
e2e_wait_app_exit

echo "PASS: no held, doubled or stray key cost a test, a score, a level or a student"
