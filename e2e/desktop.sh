#!/usr/bin/env bash
# The desktop's usual keys and marks with real keys in a private X server: every window
# carries the program's icon, F1 opens the help of the window in front, the teacher's window
# opens after the message about a damaged settings file, and Ctrl+Q ends the program from the
# main window when no test runs.
#   desktop.sh LERNOVA E2E_PROBE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

[[ $# -eq 2 ]] || { echo "usage: desktop.sh LERNOVA E2E_PROBE" >&2; exit 2; }
lernova_built=$1
E2E_PROBE=$2

e2e_begin
command -v xprop >/dev/null || e2e_fail "xprop is missing (scripts/setup.sh installs x11-utils)"
e2e_start_x
e2e_load_layout

program=$E2E_TMP/program
mkdir -p "$program/data"
e2e_copy_program "$lernova_built" "$program"
"$E2E_PROBE" sample-class "$program/data"
main_width=${E2E_PLACE[frmMain.cmdExit]%% *}

# Window $1 (an id) carries an icon of its own pixels: _NET_WM_ICON holds width, height and
# the pixels, so a real icon is far longer than its two numbers.
has_icon() {
    local deadline=$((SECONDS + 10)) words
    while :; do
        words=$(xprop -id "$1" -notype _NET_WM_ICON 2>/dev/null | tr ',' '\n' | wc -l)
        ((words > 64)) && return 0
        ((SECONDS < deadline)) || e2e_fail "window \"$2\" has no icon (_NET_WM_ICON: $(xprop -id "$1" _NET_WM_ICON 2>&1 | head -c 200))"
        sleep 0.1
    done
}

e2e_step "the students window has the icon, and F1 opens its help"
e2e_start_app "$program/lernova"
students=$(e2e_window Students)
has_icon "$students" Students
e2e_key "$students" F1
help=$(e2e_window "Lernova: Students Screen Help")
has_icon "$help" "Lernova: Students Screen Help"
e2e_key "$help" Escape
e2e_wait_window_gone "Lernova: Students Screen Help"

e2e_step "the main window has the icon, and F1 opens the general help"
e2e_key "$students" Escape
e2e_wait_window_gone Students
main=$(e2e_window Lernova 30 "$main_width")
has_icon "$main" Lernova
e2e_key "$main" F1
help=$(e2e_window "Lernova: Help")
e2e_key "$help" Escape
e2e_wait_window_gone "Lernova: Help"

e2e_step "after the message about a damaged settings file, Teacher opens the teacher's window"
printf 'Lernova settings 1\npassword cut off\n' >"$program/data/Lernova_Settings.txt"
e2e_click "$main" frmMain.cmdTeacher
deadline=$((SECONDS + 20))
until [[ -f $program/data/Lernova_Settings.txt.damaged-1 ]]; do
    ((SECONDS < deadline)) || e2e_fail "the damaged settings file was not set aside"
    sleep 0.1
done
sleep 0.5
xdotool key Return  # OK on the message, which has the keyboard
teacher=$(e2e_window "Lernova: Teacher" 20)
e2e_key "$teacher" Escape
e2e_wait_window_gone "Lernova: Teacher"

e2e_step "Ctrl+Q ends the program from the main window"
e2e_key "$main" ctrl+q
e2e_wait_app_exit 15
echo "desktop.sh: all steps passed"
