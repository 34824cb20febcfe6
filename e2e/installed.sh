#!/usr/bin/env bash
# The package on a brand-new Debian 12, as a school's technician would use it. Run as root
# inside the fresh system by scripts/fresh-debian.sh:
#   installed.sh DEB VERSION
# `apt install` of the .deb with nothing but its Depends, `lernova --version`; root starts it
# (its data go to its own folder, never beside the program); an ordinary user starts it
# through the desktop entry's Exec line with /etc/lernova/lernova.conf naming the class
# folder, takes a test and opens the teacher's window (installed.py, through AT-SPI); then
# `apt purge lernova`, after which no file of the package is left outside the users' own
# folders, and their data are still there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[[ $# -eq 2 ]] || { echo "usage: installed.sh DEB VERSION" >&2; exit 2; }
deb=$(realpath "$1")
version=$2
export DEBIAN_FRONTEND=noninteractive
work=$(mktemp -d /tmp/lernova-installed.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log "$work"/student/*.log; do [[ -s $log ]] && { echo "--- $log" >&2; tail -n 30 "$log" >&2; }; done
    exit 1
}
step() { echo "--- $*"; }
wait_for() {  # wait_for SECONDS WHAT COMMAND...
    local deadline=$((SECONDS + $1)) what=$2
    shift 2
    until "$@"; do
        ((SECONDS < deadline)) || fail "$what"
        sleep 0.2
    done
}

step "apt install ./$(basename "$deb"): nothing but its Depends"
apt-get update -qq
apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || fail "apt could not install the package"
dpkg-query -W -f='${Status}' lernova | grep -qx "install ok installed" || fail "lernova is not installed"
dpkg -L lernova >"$work/files"
grep -qx /etc/lernova/lernova.conf /var/lib/dpkg/info/lernova.conffiles || fail "lernova.conf is not a conffile"
! grep -v '^\s*#' /etc/lernova/lernova.conf | grep -q '[^[:space:]]' || fail "the installed lernova.conf sets something"
shown=$(env -u DISPLAY lernova --version) || fail "lernova --version failed"
[[ $shown == "lernova $version" ]] || fail "lernova --version says \"$shown\", not \"lernova $version\""
echo "    $shown; Depends: $(dpkg-query -W -f='${Depends}' lernova)"

step "the tools of this check: a virtual screen, xdotool and the accessibility bus"
apt-get install -y -qq --no-install-recommends xvfb xauth xdotool at-spi2-core python3-pyatspi dbus-x11 \
    >"$work/apt-tools.log" 2>&1 || fail "the tools of the check could not be installed"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 20 "Xvfb gave no display" grep -qE '^[0-9]+$' "$work/display"
export DISPLAY=:$(cat "$work/display")
cp "$here/installed.py" "$here/a11y.py" "$work/"

# The command of the desktop entry, without its field codes (a start from the menu has no files).
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/lernova.desktop | head -n1)
read -ra command <<<"${exec_line//%[fFuUdDnNickvm]/}"
[[ ${command[0]} == lernova ]] || fail "the desktop entry starts \"${command[*]}\""

step "root starts it: the data go to root's own folder, nothing beside the program"
"${command[@]}" >"$work/root.log" 2>&1 &
app=$!
pids+=("$app")
welcome_shown() { xdotool search --onlyvisible --name '^Welcome to the Skolaro program$' >/dev/null 2>&1; }
wait_for 60 "root's copy showed no welcome box" welcome_shown
[[ -s /root/.local/share/Lernova/data/Skolaro_Students.dat ]] || fail "no students file in /root/.local/share/Lernova/data"
kill "$app"
wait "$app" 2>/dev/null || true
[[ ! -e /usr/bin/data ]] || fail "root's copy made /usr/bin/data"

step "an ordinary user starts it from the menu's command, with the class folder in lernova.conf"
useradd --create-home --shell /bin/bash student
install -d -o student -g student /srv/class/3b
sed -i 's|^# data-folder = /srv/class/3b$|data-folder = /srv/class/3b|' /etc/lernova/lernova.conf
grep -qx 'data-folder = /srv/class/3b' /etc/lernova/lernova.conf || fail "lernova.conf has no line to uncomment"
install -d -m 700 -o student -g student "$work/runtime"
install -d -o student -g student "$work/student"
runuser -u student -- env -i HOME=/home/student USER=student LOGNAME=student PATH=/usr/bin:/bin \
    DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
    timeout 180 dbus-run-session -- bash -c '
        set -euo pipefail
        /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "${@:2}" >"$1/student/lernova.log" 2>&1 &
        app=$!
        python3 "$1/installed.py" Ada
        for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
        ! kill -0 "$app" 2>/dev/null || { echo "FAIL: the program did not end after Exit" >&2; exit 1; }
        wait "$app"
    ' _ "$work" "${command[@]}" 2> >(grep -v "Failed to set fd limit" >&2) || fail "the user's session failed"
history=/srv/class/3b/Lernova_History.csv
[[ -f $history ]] || fail "no test history in the class folder: $(ls -la /srv/class/3b)"
grep -q ',Ada,Arithmetic,' "$history" || fail "the test is not in $history: $(cat "$history")"
[[ $(stat -c %U /srv/class/3b/Skolaro_Students.dat) == student ]] || fail "the students file is not the user's"
[[ ! -e /home/student/.local/share/Lernova ]] || fail "the user's own folder was used despite lernova.conf"

step "apt purge lernova: nothing of the package left outside the users' own folders"
apt-get purge -y -qq lernova >"$work/purge.log" 2>&1 || fail "apt could not purge the package"
! dpkg-query -W -f='${Status}' lernova 2>/dev/null | grep -q installed || fail "lernova is still installed"
while read -r path; do
    [[ $path == /. ]] && continue
    if [[ -d $path && ! -L $path ]]; then
        [[ $path != *lernova* ]] || fail "the folder $path is left"
    elif [[ -e $path || -L $path ]]; then
        fail "$path is left"
    fi
done <"$work/files"
left=$(find / -xdev \( -path /home -o -path /root -o -path /srv -o -path /tmp \) -prune -o -iname '*lernova*' -print)
[[ -z $left ]] || fail "left after the purge: $left"
[[ -s /srv/class/3b/Skolaro_Students.dat && -s /root/.local/share/Lernova/data/Skolaro_Students.dat ]] ||
    fail "the users' data went with the package"
echo "PASS: installed with its Depends, run by root and by a user from the menu, purged without a trace"
