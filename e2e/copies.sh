#!/usr/bin/env bash
# Two real copies of the program on one data folder, side by side in a private X server:
# copy A adds "Zed" while copy B finishes a test; both land in the students file, and each
# copy's later saves keep the other's work; A renames the student B is testing and the score
# follows her; and at a lab's first start two copies asked for the first name keep both.
#   copies.sh LERNOVA E2E_PROBE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

[[ $# -eq 2 ]] || { echo "usage: copies.sh LERNOVA E2E_PROBE" >&2; exit 2; }
lernova=$1
E2E_PROBE=$2

e2e_begin
e2e_start_x 1920x1080
e2e_load_layout

# The class's folder, as on a share: no copy has a data folder of its own.
data=$E2E_TMP/share/class-data
students_file=$data/Skolaro_Students.dat
mkdir -p "$E2E_TMP/share"
main_width=${E2E_PLACE[frmMain.cmdExit]%% *}

# The visible window of process $1 titled $2 (at least $3 pixels wide).
window_of() {
    local pid=$1 title=$2 min_width=${3:-0} deadline=$((SECONDS + 30)) id width
    while :; do
        for id in $(xdotool search --all --onlyvisible --pid "$pid" --name "^${title}\$" 2>/dev/null); do
            width=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | sed -n 's/^WIDTH=//p')
            if [[ -n $width ]] && ((width >= min_width)); then
                echo "$id"
                return 0
            fi
        done
        kill -0 "$pid" 2>/dev/null || e2e_fail "copy $pid ended while \"$title\" was awaited"
        ((SECONDS < deadline)) || e2e_fail "no window \"$title\" of copy $pid within 30 s"
        sleep 0.1
    done
}

# Window $1 moved to the left ($2 = 0) or the right half of the screen, so that the two
# copies' windows never cover one another; it is raised, for there is no window manager.
place() {
    local x=$(($2 == 0 ? 0 : 960))
    xdotool windowmove --sync "$1" "$x" 40 >/dev/null 2>&1 || xdotool windowmove "$1" "$x" 40
    xdotool windowraise "$1"
    sleep 0.3
}

# Waits until the students file holds every line given (as e2e_probe prints it).
expect_students() {
    local deadline=$((SECONDS + 20)) dump line ok
    while :; do
        ok=1
        dump=$("$E2E_PROBE" students "$students_file" 5 2>&1) || ok=0
        if ((ok)); then
            for line in "$@"; do grep -qFx -- "$line" <<<"$dump" || ok=0; done
        fi
        ((ok)) && return 0
        ((SECONDS < deadline)) || e2e_fail "the students file does not hold:$(printf '\n  %s' "$@")
it reads:
$dump"
        sleep 0.1
    done
}

refuse_students() {
    local line dump
    dump=$("$E2E_PROBE" students "$students_file" 5 2>&1) || true
    for line in "$@"; do
        grep -qF -- "$line" <<<"$dump" && e2e_fail "the students file should not hold $line:
$dump"
    done
    return 0
}

e2e_step "copy A starts on the shared folder and names the first student"
e2e_start_app "$lernova" --data-folder "$data"
a=$E2E_APP_PID
welcome=$(window_of "$a" "Welcome to the Skolaro program")
e2e_type "$welcome" "Ann"
e2e_key "$welcome" Return
students=$(window_of "$a" Students)
e2e_key "$students" Escape
expect_students "students 1" 'student 0 name="Ann" level=0 current=1'
main_a=$(window_of "$a" Lernova "$main_width")
place "$main_a" 0
[[ ! -e $E2E_TMP/home/.local/share/Lernova ]] || e2e_fail "copy A used the per-user folder"

# Level 1 of Arithmetic always asks 2 + 3.
"$E2E_PROBE" known-tests "$data" || e2e_fail "e2e_probe could not write the tests file"

e2e_step "copy B starts on the same folder: Ann is there, no name is asked"
e2e_start_app "$lernova" --data-folder "$data"
b=$E2E_APP_PID
students=$(window_of "$b" Students)
e2e_key "$students" Escape
main_b=$(window_of "$b" Lernova "$main_width")
place "$main_b" 1

e2e_step "B starts an Arithmetic test at level 1 and answers it right"
e2e_click "$main_b" frmMain.optLevel1 indicator
expect_students 'student 0 name="Ann" level=1 current=1'
idle=$(e2e_look "$main_b" frmMain.txtAnswer)
e2e_click "$main_b" frmMain.cmdStartTest
E2E_WHAT="B's test to start" e2e_wait_output change "$idle" e2e_look "$main_b" frmMain.txtAnswer
e2e_type "$main_b" 5
e2e_key "$main_b" Return

e2e_step "meanwhile A adds Zed in its students window and closes it"
place "$main_a" 0
e2e_click "$main_a" frmMain.cmdSelectStudent
students_a=$(window_of "$a" Students)
place "$students_a" 0
e2e_click "$students_a" frmProfiles.cmdAddStudent
e2e_type "$students_a" "Zed"
e2e_key "$students_a" Escape
expect_students "students 2" 'student 1 name="Zed" level=0 current=1'

e2e_step "B stops its test: its score lands beside Zed"
place "$main_b" 1
e2e_click "$main_b" frmMain.cmdStop
expect_students "students 2" 'student 1 name="Zed" level=0 current=1' \
    "score student=0 subject=0 level=1 last=1 high=1"

e2e_step "B opens and closes its students window: Zed is shown there and stays"
e2e_click "$main_b" frmMain.cmdSelectStudent
students_b=$(window_of "$b" Students)
place "$students_b" 1
e2e_key "$students_b" Escape
expect_students "students 2" 'student 0 name="Ann" level=1 current=1' 'student 1 name="Zed" level=0 current=0' \
    "score student=0 subject=0 level=1 last=1 high=1"

e2e_step "A picks a level for Zed: B's score stays"
main_a=$(window_of "$a" Lernova "$main_width")
place "$main_a" 0
e2e_click "$main_a" frmMain.optLevel3 indicator
# The file's current mark stays B's: A did not choose another student.
expect_students 'student 1 name="Zed" level=3 current=0' "score student=0 subject=0 level=1 last=1 high=1"
refuse_students "score student=0 subject=0 level=1 last=0"

e2e_step "B tests Ann while A renames her Anna: the score is Anna's, and B is told of no deletion"
place "$main_b" 1
idle=$(e2e_look "$main_b" frmMain.txtAnswer)
e2e_click "$main_b" frmMain.cmdStartTest
E2E_WHAT="B's second test to start" e2e_wait_output change "$idle" e2e_look "$main_b" frmMain.txtAnswer
e2e_type "$main_b" 4  # a wrong answer: the score is -1
e2e_key "$main_b" Return
place "$main_a" 0
e2e_click "$main_a" frmMain.cmdSelectStudent
students_a=$(window_of "$a" Students)
place "$students_a" 0
read -r left top _ _ <<<"${E2E_PLACE[frmProfiles.List1]}"
eval "$(xdotool getwindowgeometry --shell "$students_a")"
xdotool mousemove $((X + left + 20)) $((Y + top + 8)) click 1  # Ann, the first
e2e_click "$students_a" frmProfiles.txtStudent
e2e_key "$students_a" ctrl+a
e2e_type "$students_a" "Anna"
e2e_key "$students_a" Escape
expect_students "students 2" 'student 0 name="Anna" level=1 current=1'
place "$main_b" 1
e2e_click "$main_b" frmMain.cmdStop
expect_students "students 2" 'student 0 name="Anna" level=1 current=1' \
    "score student=0 subject=0 level=1 last=-1 high=1"
sleep 1
for id in $(xdotool search --all --onlyvisible --pid "$b" --name "." 2>/dev/null); do
    [[ $id == "$main_b" ]] && continue
    e2e_fail "B shows a window \"$(xdotool getwindowname "$id")\" after its test"
done
main_a=$(window_of "$a" Lernova "$main_width")

e2e_step "the tests are edited by one copy at a time"
e2e_click "$main_a" frmMain.cmdTest
editor=$(window_of "$a" Tests)
place "$editor" 0
place "$main_b" 1
e2e_click "$main_b" frmMain.cmdTest
refusal=$(window_of "$b" Tests)
refusal_text=$(xdotool getwindowname "$refusal")
[[ $refusal_text == Tests ]] || e2e_fail "no refusal from B"
[[ -e $data/Lernova_Editor.lock ]] || e2e_fail "no editor lock while A edits"
grep -q "computer=" "$data/Lernova_Editor.lock" || e2e_fail "the editor lock does not say which computer"
e2e_key "$refusal" Return
e2e_key "$editor" Escape
# The lock file stays; an empty one is a free lock.
E2E_WHAT="the editor lock to go" e2e_wait_output same gone bash -c "[[ -s '$data/Lernova_Editor.lock' ]] && echo there || echo gone"

e2e_step "both copies end"
for window in "$main_a" "$main_b"; do e2e_key "$window" alt+x; done
for pid in "$a" "$b"; do
    deadline=$((SECONDS + 15))
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || e2e_fail "copy $pid did not end"
        sleep 0.1
    done
    e2e_forget "$pid"
done
[[ -d $data/backups ]] || e2e_fail "no daily backup was made"
[[ ! -s $data/Lernova_Data.lock ]] || e2e_fail "a data lock was left behind"

e2e_step "a lab's first start: two copies on a new folder are both asked for the first name"
data=$E2E_TMP/share/new-lab
students_file=$data/Skolaro_Students.dat
e2e_start_app "$lernova" --data-folder "$data"
a=$E2E_APP_PID
welcome_a=$(window_of "$a" "Welcome to the Skolaro program")
e2e_start_app "$lernova" --data-folder "$data"
b=$E2E_APP_PID
welcome_b=$(window_of "$b" "Welcome to the Skolaro program")
place "$welcome_a" 0
e2e_type "$welcome_a" "Alice"
e2e_key "$welcome_a" Return
e2e_key "$(window_of "$a" Students)" Escape
place "$welcome_b" 1
e2e_type "$welcome_b" "Bob"
e2e_key "$welcome_b" Return
e2e_key "$(window_of "$b" Students)" Escape
expect_students "students 2" 'student 0 name="Alice" level=0 current=0' 'student 1 name="Bob" level=0 current=1'
for pid in "$a" "$b"; do
    window_of "$pid" Lernova "$main_width" >/dev/null
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    e2e_forget "$pid"
done

echo "PASS: two copies on one folder kept each other's work"
