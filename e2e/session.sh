#!/usr/bin/env bash
# The program as a teacher and two students use it, in a private X server, driven by real
# key presses and clicks; after every step the data files on disk are checked.
#   session.sh LERNOVA E2E_PROBE
# Three runs of a fresh copy of the program folder: the first start in an empty folder,
# a run with tests whose Arithmetic level 1 always asks 2 + 3, and a restart.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

[[ $# -eq 2 ]] || { echo "usage: session.sh LERNOVA E2E_PROBE" >&2; exit 2; }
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
tests_file=$data/Skolaro_Tests.dat
# The main window is wider than its buttons' left edge; a drop-down's popup list is narrower.
main_width=${E2E_PLACE[frmMain.cmdExit]%% *}

# --- checks of the files ---------------------------------------------------------------------

# Waits until the students file, read with N + 1 subjects, is in the program's own layout
# and holds every line given; its "score" lines must be exactly the "score" lines given.
expect_students() {
    local n=$1 deadline=$((SECONDS + 20)) dump line ok
    shift
    local want_scores
    want_scores=$(printf '%s\n' "$@" | grep '^score' | sort || true)
    while :; do
        ok=1
        dump=$("$E2E_PROBE" students "$students_file" "$n" 2>&1) || ok=0
        if ((ok)); then
            grep -qFx "rewritten same" <<<"$dump" || ok=0
            for line in "$@"; do
                [[ $line == score* ]] && continue
                grep -qFx -- "$line" <<<"$dump" || ok=0
            done
            [[ $(grep '^score' <<<"$dump" | sort || true) == "$want_scores" ]] || ok=0
        fi
        ((ok)) && return 0
        ((SECONDS < deadline)) || e2e_fail "the students file does not hold:$(printf '\n  %s' "$@")
it reads:
$dump"
        sleep 0.1
    done
}

expect_tests() {
    local deadline=$((SECONDS + 20)) dump line ok
    while :; do
        ok=1
        dump=$("$E2E_PROBE" tests "$tests_file" 2>&1) || ok=0
        if ((ok)); then
            grep -qFx "rewritten same" <<<"$dump" || ok=0
            for line in "$@"; do grep -qFx -- "$line" <<<"$dump" || ok=0; done
        fi
        ((ok)) && return 0
        ((SECONDS < deadline)) || e2e_fail "the tests file does not hold:$(printf '\n  %s' "$@")
it reads:
$dump"
        sleep 0.1
    done
}

# A file's identity: every save writes a new file and renames it over the old one.
identity() { stat -c '%i %y' "$1" 2>/dev/null || echo none; }

wait_rewritten() {
    local file=$1 before=$2
    E2E_WHAT="$(basename "$file") to be written again" e2e_wait_output change "$before" identity "$file"
}

# --- driving the program ---------------------------------------------------------------------

main_window() { e2e_window Lernova 30 "$main_width"; }

# Clicks level button $2 of the main window $1.
choose_level() { e2e_click "$1" "frmMain.optLevel$2" indicator; }

# Until one of the counters "Right" and "Wrong" changes on screen; prints which.
counter_that_moves() {
    local window=$1 right=$2 wrong=$3 deadline=$((SECONDS + 20)) now_right now_wrong
    while :; do
        now_right=$(e2e_look "$window" frmMain.lblScoreRight)
        now_wrong=$(e2e_look "$window" frmMain.lblScoreWrong)
        if [[ $now_right != "$right" && $now_wrong == "$wrong" ]]; then
            echo right
            return 0
        fi
        if [[ $now_wrong != "$wrong" && $now_right == "$right" ]]; then
            echo wrong
            return 0
        fi
        [[ $now_right != "$right" && $now_wrong != "$wrong" ]] && e2e_fail "both counters changed at once"
        e2e_app_running || e2e_fail "the program ended during a test"
        ((SECONDS < deadline)) || e2e_fail "no answer was counted within 20 s"
        sleep 0.1
    done
}

# Starts a test from window $1 with key or click $2 and waits until the question frame
# covers the idle surface (watched where the answer box lies, away from the pointer).
start_test() {
    local window=$1 how=$2 idle
    idle=$(e2e_look "$window" frmMain.txtAnswer)
    if [[ $how == key ]]; then
        e2e_key "$window" Return
    else
        e2e_click "$window" frmMain.cmdStartTest
    fi
    E2E_WHAT="the test to start" E2E_LIMIT=20 \
        e2e_wait_output change "$idle" e2e_look "$window" frmMain.txtAnswer
}

# Answers one question by typing $2 and Enter, or for a multiple-choice question by
# clicking option $2 (or "-" for none) and pressing Enter on it; prints right or wrong.
answer() {
    local window=$1 what=$2 kind=$3 right wrong
    right=$(e2e_look "$window" frmMain.lblScoreRight)
    wrong=$(e2e_look "$window" frmMain.lblScoreWrong)
    if [[ $kind == typed ]]; then
        e2e_type "$window" "$what"
        e2e_key "$window" Return
    else
        [[ $what == - ]] || e2e_click "$window" "frmMain.optAnswer$what" indicator
        sleep 0.3  # a question takes Enter once it has been shown for a moment
        e2e_key "$window" Return
    fi
    counter_that_moves "$window" "$right" "$wrong"
}

# Until option $2 of window $1 shows green, for at most 10 s.
wait_green() {
    local deadline=$((SECONDS + 10))
    until e2e_shows_green "$1" "$2"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# --- run 1: the first start, in an empty folder ----------------------------------------------------

e2e_step "first start: the data folder, the blank page and the fresh students file before the name is asked"
e2e_start_app "$program/lernova"
welcome=$(e2e_window "Welcome to the Skolaro program")
[[ -d $data ]] || e2e_fail "no data folder beside the program"
cmp -s "$data/blank.html" <(printf '<HTML></HTML>\r\n') || e2e_fail "blank.html is missing or wrong"
fresh=$E2E_TMP/fresh-students.dat
{
    printf '\xff\xff'          # show scores by student
    printf '\0\0\0\0'          # current subject 0
    printf '\0\0\0\0'          # highest student index 0
    printf '\0\0'              # empty name
    printf '\0\0'              # level K
    printf '\x01\0\x06\0\0\0\0\0\0\0'  # results: one dimension, 6 entries, lower bound 0
    head -c 312 /dev/zero      # six results, every score 0
    printf '\xff\xff'          # current
} >"$fresh"
cmp -s "$students_file" "$fresh" ||
    e2e_fail "the students file is not the fresh 338-byte roster: $(od -An -tx1 "$students_file" | head -c 400)"
[[ ! -e $tests_file ]] || e2e_fail "a tests file was written at the first start"

e2e_step "naming the first student, closing the students window with Esc"
e2e_type "$welcome" "Mia Jensen"
e2e_key "$welcome" Return
students=$(e2e_window Students)
cmp -s "$students_file" "$fresh" || e2e_fail "the students file changed while the students window was open"
e2e_key "$students" Escape
e2e_wait_window_gone Students
expect_students 5 "show_by_student 1" "current_subject 0" "students 1" \
    'student 0 name="Mia Jensen" level=0 current=1'

e2e_step "choosing Arithmetic level 1"
main=$(main_window)
choose_level "$main" 1
expect_students 5 "current_subject 0" 'student 0 name="Mia Jensen" level=1 current=1'

e2e_step "Alt+X ends the program; no tests file until the editor saves"
e2e_key "$main" alt+x
e2e_wait_app_exit
[[ ! -e $tests_file ]] || e2e_fail "a tests file was written without the editor"

# --- run 2: tests, the editor, a second student ----------------------------------------------------

"$E2E_PROBE" known-tests "$data" || e2e_fail "e2e_probe could not write the tests file"

e2e_step "second start: the students window without the name question; adding a student"
e2e_start_app "$program/lernova"
students=$(e2e_window Students)
e2e_window_shown "Welcome to the Skolaro program" && e2e_fail "the first-name question came again"
e2e_focus "$students"
e2e_click "$students" frmProfiles.cmdAddStudent
e2e_type "$students" "Noah Berg"
e2e_key "$students" Escape
e2e_wait_window_gone Students
expect_students 5 "students 2" 'student 0 name="Mia Jensen" level=1 current=0' \
    'student 1 name="Noah Berg" level=0 current=1'

e2e_step "an Arithmetic test at level 1 answered with typed keys, then stopped"
main=$(main_window)
choose_level "$main" 1
expect_students 5 'student 1 name="Noah Berg" level=1 current=1'
start_test "$main" click
for typed in 5 5 5 4; do
    verdict=$(answer "$main" "$typed" typed)
    expected=right
    [[ $typed == 5 ]] || expected=wrong
    [[ $verdict == "$expected" ]] || e2e_fail "2 + 3 = $typed was judged $verdict"
done

e2e_step "Tab and Shift+Tab keep the answer box; clicks on the shown numbers leave the typed answer"
e2e_key "$main" Tab shift+Tab Tab
verdict=$(answer "$main" 5 typed)
[[ $verdict == right ]] || e2e_fail "after Tab, 2 + 3 = 5 was judged $verdict"
right=$(e2e_look "$main" frmMain.lblScoreRight)
wrong=$(e2e_look "$main" frmMain.lblScoreWrong)
e2e_click "$main" frmMain.txtNum1
e2e_type "$main" 5
e2e_click "$main" frmMain.txtNum2
e2e_key "$main" Return
verdict=$(counter_that_moves "$main" "$right" "$wrong")
[[ $verdict == right ]] || e2e_fail "a shown number clicked, 5 typed, the other clicked, then Enter was judged $verdict"
e2e_click "$main" frmMain.cmdStop
expect_students 5 "score student=1 subject=0 level=1 last=4 high=4"

e2e_step "a multiple-choice test: Geography level 1, three answers, then stopped"
e2e_choose_entry "$main" frmMain.cmbSubject 2
expect_students 5 "current_subject 2" 'student 1 name="Noah Berg" level=1 current=1' \
    "score student=1 subject=0 level=1 last=4 high=4"
start_test "$main" click
score=0
for option in - 2 3; do
    verdict=$(answer "$main" "$option" choice)
    if [[ $verdict == right ]]; then score=$((score + 1)); else score=$((score - 1)); fi
done
e2e_click "$main" frmMain.cmdStop
high=$((score > 0 ? score : 0))
expect_students 5 "score student=1 subject=0 level=1 last=4 high=4" \
    "score student=1 subject=2 level=1 last=$score high=$high"

e2e_step "the arrow keys move the choice to the right answer (the short caption); Enter judges it"
start_test "$main" click
wait_green "$main" frmMain.optAnswer0 || e2e_fail "the test did not start on the first option, chosen"
chosen=0
for question in 1 2 3 4; do
    target=0 least="" inks=""
    for option in 0 1 2 3; do
        ink=$(e2e_ink "$main" "frmMain.optAnswer$option")
        inks+=" $ink"
        if [[ -z $least ]] || ((ink < least)); then least=$ink target=$option; fi
    done
    keys=()
    for ((moves = (target - chosen + 4) % 4; moves > 0; moves--)); do keys+=(Down); done
    ((${#keys[@]} == 0)) || e2e_key "$main" "${keys[@]}"
    chosen=$target
    wait_green "$main" "frmMain.optAnswer$chosen" || e2e_fail "option $chosen is not shown chosen after the arrows"
    verdict=$(answer "$main" - choice)
    [[ $verdict == right ]] || e2e_fail "the short caption (option $target; inks$inks), reached with the arrow keys, was judged $verdict"
done
e2e_click "$main" frmMain.cmdStop
expect_students 5 "score student=1 subject=0 level=1 last=4 high=4" \
    "score student=1 subject=2 level=1 last=4 high=4"
geography_score="score student=1 subject=2 level=1 last=4 high=4"

e2e_step "the editor: adding a subject writes both files; closing writes the tests file"
students_before=$(identity "$students_file")
e2e_click "$main" frmMain.cmdTest
editor=$(e2e_window Tests)
e2e_click "$editor" frmTests.cmdAddSubject
add_subject=$(e2e_window "Add New Subject")
e2e_type "$add_subject" "Poetry"
e2e_key "$add_subject" Return
e2e_wait_window_gone "Add New Subject"
expect_tests "subjects 7" 'subject 6 name="Poetry" adjacent=0 duration=30 last_question=0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1'
wait_rewritten "$students_file" "$students_before"
expect_students 6 "current_subject 6" "score student=1 subject=0 level=1 last=4 high=4" "$geography_score"
# A new test time, typed but never confirmed, is stored when the window closes.
e2e_click "$editor" frmTests.txtDuration
e2e_key "$editor" ctrl+a
e2e_type "$editor" 45
e2e_key "$editor" Escape
e2e_wait_window_gone Tests
expect_tests "subjects 7" 'subject 6 name="Poetry" adjacent=0 duration=45 last_question=0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1'
# Poetry has questions at level K only: the main window moves the level there and saves.
expect_students 6 "current_subject 6" 'student 1 name="Noah Berg" level=0 current=1' \
    "score student=1 subject=0 level=1 last=4 high=4" "$geography_score"

e2e_step "choosing Geography level 2, then Alt+X"
main=$(main_window)
e2e_choose_entry "$main" frmMain.cmbSubject 2
expect_students 6 "current_subject 2" "score student=1 subject=0 level=1 last=4 high=4" "$geography_score"
choose_level "$main" 2
expect_students 6 "current_subject 2" 'student 1 name="Noah Berg" level=2 current=1' \
    "score student=1 subject=0 level=1 last=4 high=4" "$geography_score"
e2e_key "$main" alt+x
e2e_wait_app_exit

# --- run 3: a restart comes back to the same student, subject and level ---------------------------

e2e_step "restart: the same student, subject and level"
students_before=$(identity "$students_file")
e2e_start_app "$program/lernova"
students=$(e2e_window Students)
e2e_window_shown "Welcome to the Skolaro program" && e2e_fail "the first-name question came again"
e2e_key "$students" Escape
e2e_wait_window_gone Students
wait_rewritten "$students_file" "$students_before"
expect_students 6 "students 2" "current_subject 2" 'student 0 name="Mia Jensen" level=1 current=0' \
    'student 1 name="Noah Berg" level=2 current=1' \
    "score student=1 subject=0 level=1 last=4 high=4" "$geography_score"

e2e_step "Enter on Start Test gives the test of that subject and level"
main=$(main_window)
start_test "$main" key
verdict=$(answer "$main" - choice)
if [[ $verdict == right ]]; then last=1; else last=-1; fi
e2e_click "$main" frmMain.cmdStop
expect_students 6 "score student=1 subject=0 level=1 last=4 high=4" "$geography_score" \
    "score student=1 subject=2 level=2 last=$last high=$((last > 0 ? 1 : 0))"
e2e_key "$main" alt+x
e2e_wait_app_exit

echo "PASS: the whole session behaved and every file on disk held what it should"
