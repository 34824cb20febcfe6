#!/usr/bin/env bash
# The teacher's controls with real keys and clicks in a private X server: extra time and a
# password set in the Settings tab, a test that lasts half as long again for one student and
# its plain time for another, the password asked before the editor, and the way out when the
# password is forgotten. Times are measured on the clock, from the click on Start Test to the
# students file written at the test's end.
#   teacher.sh LERNOVA E2E_PROBE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

[[ $# -eq 2 ]] || { echo "usage: teacher.sh LERNOVA E2E_PROBE" >&2; exit 2; }
lernova_built=$1
E2E_PROBE=$2

e2e_begin
e2e_start_x
e2e_load_layout

program=$E2E_TMP/program
mkdir -p "$program/data"
e2e_copy_program "$lernova_built" "$program"
data=$program/data
students_file=$data/Skolaro_Students.dat
settings_file=$data/Lernova_Settings.txt
base=6  # seconds of every test
"$E2E_PROBE" sample-class "$data"  # Mia Jensen, Noah Berg (current), Lena Ortiz, Omar Haddad
"$E2E_PROBE" known-tests "$data" "$base"
main_width=${E2E_PLACE[frmMain.cmdExit]%% *}
main_window() { e2e_window Lernova 30 "$main_width"; }

identity() { stat -c '%i %y' "$1" 2>/dev/null || echo none; }

# A line of the settings file, matched as an extended regular expression.
expect_settings_line() {
    local deadline=$((SECONDS + 20))
    until grep -qEx -- "$1" "$settings_file" 2>/dev/null; do
        ((SECONDS < deadline)) || e2e_fail "the settings file has no line \"$1\"; it reads:
$(cat "$settings_file" 2>/dev/null)"
        sleep 0.1
    done
}

# Waits until the students file has not been written for a second: the save that follows
# a closing window must not pass for the end of the next test.
settled() {
    local before
    before=$(identity "$students_file")
    while sleep 1; [[ $(identity "$students_file") != "$before" ]]; do before=$(identity "$students_file"); done
}

# Starts a test in the main window and prints how many seconds it ran, to a tenth.
timed_test() {
    local main=$1 before start
    settled
    before=$(identity "$students_file")
    start=$(date +%s.%N)
    e2e_click "$main" frmMain.cmdStartTest
    E2E_WHAT="the test to end" E2E_LIMIT=30 e2e_wait_output change "$before" identity "$students_file"
    awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f\n", b - a }'
}

# Fails unless $1 lies between $2 and $3.
within() { awk -v x="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(x >= lo && x <= hi) }'; }

e2e_step "start: Noah Berg is the current student"
e2e_start_app "$program/lernova"
students=$(e2e_window Students)
e2e_key "$students" Escape
e2e_wait_window_gone Students

e2e_step "no password yet: the Teacher button opens the teacher's window at once"
main=$(main_window)
e2e_click "$main" frmMain.cmdTeacher
teacher=$(e2e_window "Lernova: Teacher")
e2e_window_shown "Lernova: Teacher Password" && e2e_fail "a password was asked before one was set"
e2e_click "$teacher" frmTeacher.tabSettings

e2e_step "Settings: +50% for Noah Berg, the second row"
e2e_choose_entry "$teacher" frmTeacher.extraTime1 2
expect_settings_line "extra-time 50% id:[0-9a-f]{16} Noah Berg"

e2e_step "Settings: a teacher password typed twice"
e2e_click "$teacher" frmTeacher.txtNewPassword
e2e_type "$teacher" "apple tree"
e2e_key "$teacher" Tab
e2e_type "$teacher" "apple tree"
e2e_click "$teacher" frmTeacher.cmdSetPassword
deadline=$((SECONDS + 20))
until grep -q '^password \$argon2id\$v=19\$m=65536,t=2,p=1\$' "$settings_file" 2>/dev/null; do
    ((SECONDS < deadline)) || e2e_fail "no password hash in the settings file: $(cat "$settings_file")"
    sleep 0.1
done
grep -q apple "$settings_file" && e2e_fail "the settings file holds the password itself"
expect_settings_line "extra-time 50% id:[0-9a-f]{16} Noah Berg"
e2e_key "$teacher" Escape
e2e_wait_window_gone "Lernova: Teacher"

e2e_step "Noah Berg's test lasts $base seconds and half again"
main=$(main_window)
seconds=$(timed_test "$main")
within "$seconds" 8.5 11.5 || e2e_fail "Noah Berg's test lasted $seconds s, not about $((base * 3 / 2))"
echo "    it lasted $seconds s"
sleep 2.5  # the pause after a test that ran out of time

e2e_step "Mia Jensen, chosen in the students window, has her plain $base seconds"
e2e_click "$main" frmMain.cmdSelectStudent
students=$(e2e_window Students)
read -r left top width height <<<"${E2E_PLACE[frmProfiles.List1]}"
eval "$(xdotool getwindowgeometry --shell "$students")"
xdotool mousemove $((X + left + 20)) $((Y + top + 8)) click 1  # the first name
e2e_key "$students" Escape
e2e_wait_window_gone Students
main=$(main_window)
seconds=$(timed_test "$main")
within "$seconds" 5.5 7.9 || e2e_fail "Mia Jensen's test lasted $seconds s, not about $base"
echo "    it lasted $seconds s"
sleep 2.5

e2e_step "the editor asks for the password: a wrong one opens nothing, the right one opens it"
e2e_click "$main" frmMain.cmdTest
question=$(e2e_window "Lernova: Teacher Password")
e2e_type "$question" "pear tree"
e2e_key "$question" Return
sleep 1
e2e_window_shown "Lernova: Teacher Password" || e2e_fail "the question closed after a wrong password"
e2e_window_shown Tests && e2e_fail "the editor opened after a wrong password"
e2e_type "$question" "apple tree"
e2e_key "$question" Return
editor=$(e2e_window Tests)
e2e_key "$editor" Escape
e2e_wait_window_gone Tests

e2e_step "back at the main window the lock is on again: Esc on the question opens nothing"
main=$(main_window)
e2e_click "$main" frmMain.cmdTeacher
question=$(e2e_window "Lernova: Teacher Password")
e2e_key "$question" Escape
e2e_wait_window_gone "Lernova: Teacher Password"
sleep 1
e2e_window_shown "Lernova: Teacher" && e2e_fail "the teacher's window opened without the password"
e2e_key "$main" alt+x
e2e_wait_app_exit

e2e_step "forgotten: the README's way out, deleting the line that starts with \"password\""
sed -i '/^password/d' "$settings_file"
e2e_start_app "$program/lernova"
students=$(e2e_window Students)
e2e_key "$students" Escape
e2e_wait_window_gone Students
main=$(main_window)
e2e_click "$main" frmMain.cmdTeacher
teacher=$(e2e_window "Lernova: Teacher")
e2e_window_shown "Lernova: Teacher Password" && e2e_fail "a password was asked after its line was deleted"
expect_settings_line "extra-time 50% id:[0-9a-f]{16} Noah Berg"
e2e_key "$teacher" Escape
e2e_wait_window_gone "Lernova: Teacher"
main=$(main_window)
e2e_key "$main" alt+x
e2e_wait_app_exit

echo "PASS: extra time, the password and its recovery behaved with real keys"
