#!/usr/bin/env bash
# One screenshot of each window, for the README, taken from the real program in a private
# X server with a sample class of four students and the built-in tests:
#   bash e2e/screenshots.sh [BUILD_DIR] [OUT_DIR]     (defaults: build, docs/screenshots)
# Build first: cmake --build BUILD_DIR --target lernova e2e_probe
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/screenshots}
source "$here/lib.sh"

E2E_PROBE=$build/e2e/e2e_probe
for f in "$build/lernova" "$E2E_PROBE"; do
    [[ -x $f ]] || e2e_fail "$f is missing; build it first: cmake --build $build --target lernova e2e_probe"
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

e2e_begin
e2e_start_x
e2e_load_layout
program=$E2E_TMP/program
mkdir -p "$program/data"
e2e_copy_program "$build/lernova" "$program"
"$E2E_PROBE" sample-class "$program/data"

# Saves window $1 as $2 once what it shows has stopped changing.
shot() {
    local window=$1 file=$out/$2 before now
    before=$(import -window "$window" rgb:- | md5sum)
    while :; do
        sleep 0.3
        now=$(import -window "$window" rgb:- | md5sum)
        [[ $now == "$before" ]] && break
        before=$now
    done
    import -window "$window" "$file"
    echo "$file"
}

# Opens a help window with the Help button of window $1 ($2 its place), saves it as $4.
help_shot() {
    local window=$1 button=$2 title=$3 file=$4 help
    e2e_click "$window" "$button"
    help=$(e2e_window "$title")
    shot "$help" "$file"
    e2e_key "$help" Escape
    e2e_wait_window_gone "$title"
}

e2e_start_app "$program/lernova"
students=$(e2e_window Students)
shot "$students" students.png
help_shot "$students" frmProfiles.cmdHelp "Lernova: Students Screen Help" help-students.png
e2e_key "$students" Escape
e2e_wait_window_gone Students

main=$(e2e_window Lernova 30 "${E2E_PLACE[frmMain.cmdExit]%% *}")
help_shot "$main" frmMain.cmdHelp "Lernova: Help" help.png

# An Arithmetic test under way, one answer given.
e2e_click "$main" frmMain.cmdStartTest
sleep 1
e2e_type "$main" 7
e2e_key "$main" Return
shot "$main" main.png
e2e_click "$main" frmMain.cmdStop
sleep 0.5

e2e_click "$main" frmMain.cmdTest
editor=$(e2e_window Tests)
e2e_choose_entry "$editor" frmTests.cmbSubject 2
shot "$editor" tests.png
help_shot "$editor" frmTests.cmdHelp "Lernova: Tests Screen Help" help-tests.png
e2e_key "$editor" Escape
e2e_wait_window_gone Tests

# The teacher's Settings tab: +50% for Noah Berg, then a password set.
main=$(e2e_window Lernova 30 "${E2E_PLACE[frmMain.cmdExit]%% *}")
e2e_click "$main" frmMain.cmdTeacher
teacher=$(e2e_window "Lernova: Teacher")
e2e_click "$teacher" frmTeacher.tabSettings
e2e_choose_entry "$teacher" frmTeacher.extraTime1 2
e2e_click "$teacher" frmTeacher.txtNewPassword
e2e_type "$teacher" "apple tree"
e2e_key "$teacher" Tab
e2e_type "$teacher" "apple tree"
e2e_click "$teacher" frmTeacher.cmdSetPassword
sleep 1
shot "$teacher" teacher-settings.png
e2e_key "$teacher" Escape
e2e_wait_window_gone "Lernova: Teacher"

# The password question after a wrong entry, before the editor opens.
main=$(e2e_window Lernova 30 "${E2E_PLACE[frmMain.cmdExit]%% *}")
e2e_click "$main" frmMain.cmdTest
question=$(e2e_window "Lernova: Teacher Password")
e2e_type "$question" "pear tree"
e2e_key "$question" Return
e2e_type "$question" "app"
shot "$question" password.png
e2e_key "$question" Escape
e2e_wait_window_gone "Lernova: Teacher Password"

main=$(e2e_window Lernova 30 "${E2E_PLACE[frmMain.cmdExit]%% *}")
e2e_key "$main" alt+x
e2e_wait_app_exit
