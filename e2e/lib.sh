# Shared by the end-to-end scripts (sourced, not run): a private X server, waits with a
# deadline, clicks at the controls' places, and the clean-up of everything they start.
# Every process is started here as a child of the script and stopped by its own id.

set -euo pipefail

E2E_TMP=""          # scratch folder, removed at exit
E2E_PIDS=()         # processes to stop at exit
E2E_APP_PID=""      # the program under test
E2E_APP_LOG=""
E2E_PROBE=""        # e2e_probe
declare -A E2E_PLACE  # "frmMain.cmdTest" -> "left top width height", client-area pixels

e2e_fail() {
    echo "FAIL: $*" >&2
    if [[ -n $E2E_APP_LOG && -s $E2E_APP_LOG ]]; then
        echo "--- the program's output:" >&2
        cat "$E2E_APP_LOG" >&2
    fi
    exit 1
}

e2e_step() { echo "--- $*"; }

# Drops a process that has ended from the clean-up list, so that its id, once reused by
# another process, is never signalled.
e2e_forget() {
    local pid=$1 i
    for i in "${!E2E_PIDS[@]}"; do [[ ${E2E_PIDS[i]} == "$pid" ]] && unset "E2E_PIDS[i]"; done
    E2E_PIDS=("${E2E_PIDS[@]}")
}

# Stops one process by its id: politely, then for good after a few seconds.
e2e_stop() {
    local pid=$1 tries
    e2e_forget "$pid"
    kill "$pid" 2>/dev/null || return 0
    for tries in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
    local pids=("${E2E_PIDS[@]}") i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do e2e_stop "${pids[i]}"; done
    if [[ -n $E2E_TMP && -d $E2E_TMP ]]; then
        chmod -R u+rwX "$E2E_TMP" 2>/dev/null || true
        rm -rf "$E2E_TMP"
    fi
}

# Makes the scratch folder and arranges the clean-up; the program sees only that folder
# as its home, so nothing of the user's own settings or data is read or touched.
e2e_begin() {
    local tool
    for tool in Xvfb xdotool import; do
        command -v "$tool" >/dev/null ||
            e2e_fail "$tool is missing (scripts/setup.sh installs xvfb, xdotool and imagemagick)"
    done
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/lernova-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM
    mkdir -p "$E2E_TMP/home" "$E2E_TMP/runtime"
    chmod 700 "$E2E_TMP/runtime"
    export HOME=$E2E_TMP/home XDG_RUNTIME_DIR=$E2E_TMP/runtime QT_QPA_PLATFORM=xcb
    unset XDG_DATA_HOME XDG_CONFIG_HOME WAYLAND_DISPLAY
}

# Starts Xvfb on a display it picks itself (-displayfd: no race with other servers).
e2e_start_x() {
    local size=${1:-1280x1024} display_file=$E2E_TMP/display deadline
    : >"$display_file"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${size}x24" 3>"$display_file" \
        >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    local xvfb=$!
    deadline=$((SECONDS + 20))
    until [[ $(cat "$display_file") =~ ^[0-9]+$ ]]; do
        kill -0 "$xvfb" 2>/dev/null || e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
        ((SECONDS < deadline)) || e2e_fail "Xvfb gave no display number within 20 s"
        sleep 0.1
    done
    export DISPLAY=:$(cat "$display_file")
    deadline=$((SECONDS + 20))
    until xdotool getdisplaygeometry >/dev/null 2>&1; do
        ((SECONDS < deadline)) || e2e_fail "display $DISPLAY does not answer"
        sleep 0.1
    done
}

# Reads where the controls lie from the windows themselves (e2e_probe builds them offscreen).
e2e_load_layout() {
    local key left top width height
    while read -r key left top width height; do
        E2E_PLACE[$key]="$left $top $width $height"
    done < <(QT_QPA_PLATFORM=offscreen "$E2E_PROBE" layout 2>/dev/null)
    [[ -n ${E2E_PLACE[frmMain.cmdStartTest]:-} ]] || e2e_fail "e2e_probe layout printed no controls"
}

# Copies the built program ($1) into the folder $2 as lernova, with the teacher's window and
# the voice, which it loads from beside itself.
e2e_copy_program() {
    local module
    for module in lernova-teacher.so lernova-speech.so; do
        [[ -f $(dirname "$1")/$module ]] || e2e_fail "the module $module is missing beside $1; build the target lernova"
        cp "$(dirname "$1")/$module" "$2/"
    done
    cp "$1" "$2/lernova"
}

# Starts the program ($1, further arguments to pass after it); its output goes to a log.
e2e_start_app() {
    E2E_APP_LOG=$E2E_TMP/app-$((${#E2E_PIDS[@]})).log
    "$@" >"$E2E_APP_LOG" 2>&1 &
    E2E_APP_PID=$!
    E2E_PIDS+=("$E2E_APP_PID")
}

e2e_app_running() { kill -0 "$E2E_APP_PID" 2>/dev/null; }

# Waits for the program to end by itself and checks that it ended well.
e2e_wait_app_exit() {
    local deadline=$((SECONDS + ${1:-15})) status=0
    while e2e_app_running; do
        ((SECONDS < deadline)) || e2e_fail "the program did not end within ${1:-15} s"
        sleep 0.1
    done
    wait "$E2E_APP_PID" || status=$?
    e2e_forget "$E2E_APP_PID"
    ((status == 0)) || e2e_fail "the program ended with status $status"
}

# Prints the id of the visible window titled exactly $1 (at least $3 pixels wide, which
# tells a window from a drop-down's popup, as both carry the program's name), waiting up
# to $2 seconds.
e2e_window() {
    local title=$1 limit=${2:-30} min_width=${3:-0} deadline id width
    deadline=$((SECONDS + limit))
    while :; do
        for id in $(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null); do
            width=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | sed -n 's/^WIDTH=//p')
            if [[ -n $width ]] && ((width >= min_width)); then
                echo "$id"
                return 0
            fi
        done
        e2e_app_running || e2e_fail "the program ended while \"$title\" was awaited"
        ((SECONDS < deadline)) || e2e_fail "no window \"$title\" within $limit s"
        sleep 0.1
    done
}

# The ids of all visible windows, sorted: a popup list shows up as one more.
e2e_visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort | tr '\n' ' '; }

e2e_window_shown() { [[ -n $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) ]]; }

e2e_wait_window_gone() {
    local deadline=$((SECONDS + ${2:-20}))
    while e2e_window_shown "$1"; do
        ((SECONDS < deadline)) || e2e_fail "window \"$1\" still open after ${2:-20} s"
        sleep 0.1
    done
}

# Gives window $1 the keyboard (there is no window manager to do it).
e2e_focus() {
    timeout 10 xdotool windowfocus --sync "$1" || e2e_fail "window $1 did not take the keyboard within 10 s"
}

# Screen position of control $2 of window $1: "x y" of a point inside it. The point is
# the centre, or with $3 = indicator the box of an option button (its caption may be
# shorter than the button).
e2e_point() {
    local window=$1 control=$2 where=${3:-centre} left top width height X Y
    [[ -n ${E2E_PLACE[$control]:-} ]] || e2e_fail "no place known for $control"
    read -r left top width height <<<"${E2E_PLACE[$control]}"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if [[ $where == indicator ]]; then
        echo "$((X + left + 8)) $((Y + top + height / 2))"
    else
        echo "$((X + left + width / 2)) $((Y + top + height / 2))"
    fi
}

e2e_click() {
    local x y
    read -r x y <<<"$(e2e_point "$@")"
    xdotool mousemove "$x" "$y" click 1
}

e2e_type() {
    local window=$1 text=$2
    e2e_focus "$window"
    xdotool type --delay 30 -- "$text"
}

# Keys "${@:2}" (xdotool names: Return, Escape, alt+x) to window $1.
e2e_key() {
    local window=$1
    shift
    e2e_focus "$window"
    xdotool key --clearmodifiers "$@"
}

# Picks entry $3 (0 = the first) of drop-down $2 of window $1 through its popup list.
e2e_choose_entry() {
    local window=$1 control=$2 index=$3 keys=(Home) before
    before=$(e2e_visible_windows)
    e2e_click "$window" "$control"
    E2E_WHAT="the list of $control to open" e2e_wait_output change "$before" e2e_visible_windows
    for ((; index > 0; index--)); do keys+=(Down); done
    xdotool key "${keys[@]}" Return
    E2E_WHAT="the list of $control to close" e2e_wait_output same "$before" e2e_visible_windows
}

# Writes what control $2 of window $1 shows on screen, as import's output "${@:3}".
e2e_grab() {
    local window=$1 control=$2 left top width height X Y
    shift 2
    read -r left top width height <<<"${E2E_PLACE[$control]}"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "${width}x${height}+$((X + left))+$((Y + top))" "$@"
}

# A fingerprint of what control $2 of window $1 shows on screen.
e2e_look() {
    e2e_grab "$1" "$2" rgb:- | md5sum | cut -d' ' -f1
}

# How many pixels of control $2 of window $1 are not black: the ink of a caption drawn on one
# of the black question frames.
e2e_ink() {
    e2e_grab "$1" "$2" -depth 8 txt:- | tail -n +2 | grep -vc '#000000' || true
}

# Whether control $2 of window $1 shows pure green (the chosen answer).
e2e_shows_green() {
    e2e_grab "$1" "$2" -depth 8 txt:- |
        sed -n 's/.*: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk '$2 > 150 && $1 < 100 && $3 < 100 { found = 1 } END { exit !found }'
}

# Re-runs command "$@" until its output differs from $2 ($1 = change) or equals it
# ($1 = same), for at most $E2E_LIMIT seconds (default 20); $E2E_WHAT says what was awaited.
e2e_wait_output() {
    local mode=$1 reference=$2 deadline=$((SECONDS + ${E2E_LIMIT:-20})) now
    shift 2
    while :; do
        now=$("$@")
        if [[ $mode == change ]]; then
            [[ $now != "$reference" ]] && return 0
        else
            [[ $now == "$reference" ]] && return 0
        fi
        e2e_app_running || e2e_fail "the program ended while waiting for: ${E2E_WHAT:-$*}"
        ((SECONDS < deadline)) || e2e_fail "timed out waiting for: ${E2E_WHAT:-$*}"
        sleep 0.1
    done
}
