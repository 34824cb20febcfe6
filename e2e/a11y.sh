#!/usr/bin/env bash
# The program as a screen reader sees it: under a private X server, D-Bus session and
# accessibility bus, a11y.py walks every window and drives the program through AT-SPI.
#   a11y.sh LERNOVA
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

[[ $# -eq 1 ]] || { echo "usage: a11y.sh LERNOVA" >&2; exit 2; }
lernova_built=$1
for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/setup.sh installs at-spi2-core, dbus-x11 and python3-pyatspi)"
done

e2e_begin
e2e_start_x

program=$E2E_TMP/program
mkdir -p "$program"
e2e_copy_program "$lernova_built" "$program"

# Inside its own session bus: the accessibility bus, the program with its bridge on, and the
# walk. The session ends, and with it everything started in it, when the walk is done.
export E2E_PROGRAM=$program/lernova E2E_LOG=$E2E_TMP/app.log E2E_HERE=$here
timeout 120 dbus-run-session -- bash -c '
    set -euo pipefail
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    bus=$!
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$E2E_PROGRAM" >"$E2E_LOG" 2>&1 &
    app=$!
    status=0
    /usr/bin/python3 "$E2E_HERE/a11y.py" || status=$?
    if ((status == 0)); then
        # Exit was pressed through AT-SPI: the program ends by itself, and well.
        for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
        if kill -0 "$app" 2>/dev/null; then echo "FAIL: the program did not end after Exit" >&2; status=1
        else wait "$app" || { echo "FAIL: the program ended with status $?" >&2; status=1; }; fi
    fi
    kill "$app" "$bus" 2>/dev/null || true
    exit $status
' 2> >(grep -v "Failed to set fd limit" >&2) || { cat "$E2E_TMP/app.log" >&2; e2e_fail "the screen-reader walk failed"; }
echo "PASS"
