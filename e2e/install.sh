#!/usr/bin/env bash
# The installed program: `cmake --install` lays out the program, its desktop entry, its
# icon, its manual page, its AppStream metadata and its configuration file, and the
# installed copy keeps its data in the per-user location (~/.local/share/Lernova/data),
# never beside the program.
#   install.sh CMAKE BUILD_DIR E2E_PROBE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

[[ $# -eq 3 ]] || { echo "usage: install.sh CMAKE BUILD_DIR E2E_PROBE" >&2; exit 2; }
cmake=$1
build=$2
E2E_PROBE=$3

# The program runs as another user when this runs as root: its folder must be reachable.
(($(id -u) != 0)) || export TMPDIR=/tmp
e2e_begin
prefix=$E2E_TMP/prefix

e2e_step "cmake --install lays out the program, the desktop entry and the icon"
"$cmake" --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" ||
    e2e_fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
program=$prefix/bin/lernova
entry=$prefix/share/applications/lernova.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/lernova.svg
[[ -x $program ]] || e2e_fail "no program at $program"
[[ -f $entry ]] || e2e_fail "no desktop entry at $entry"
[[ -f $icon ]] || e2e_fail "no icon at $icon"
for file in share/man/man1/lernova.1 share/metainfo/org.example.lernova.metainfo.xml etc/lernova/lernova.conf; do
    [[ -s $prefix/$file ]] || e2e_fail "no $file under the prefix"
done
grep -q '^\.TH LERNOVA 1 .*Lernova [0-9]' "$prefix/share/man/man1/lernova.1" || e2e_fail "the manual page names no version"

# The teacher's window is a module of its own, under the library folder, so that the program
# starts without Qt Charts and Qt Print Support (and what they bring).
modules=$(find "$prefix" -name lernova-teacher.so)
[[ $modules == "$prefix"/lib*/lernova/lernova-teacher.so ]] ||
    e2e_fail "the teacher's window is not installed once under lib/lernova: ${modules:-nowhere}"
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
if needed "$program" | grep -E 'Qt6(Charts|PrintSupport|OpenGL|TextToSpeech)'; then
    e2e_fail "the program itself needs the libraries above"
fi
needed "$modules" | grep -qx 'libQt6Charts.so.6' || e2e_fail "the teacher's module does not need Qt Charts"
# So is the voice of a test read aloud, beside it: the program starts without Qt TextToSpeech.
voice=$(dirname "$modules")/lernova-speech.so
[[ -f $voice ]] || e2e_fail "the voice's module is not installed beside the teacher's window"
needed "$voice" | grep -qx 'libQt6TextToSpeech.so.6' || e2e_fail "the voice's module does not need Qt TextToSpeech"

# The value of key $1 in the [Desktop Entry] group.
entry_value() {
    awk -F= -v key="$1" '/^\[/ { group = $0 } group == "[Desktop Entry]" && $1 == key { print substr($0, length(key) + 2) }' "$entry"
}
[[ $(head -n1 "$entry") == "[Desktop Entry]" ]] || e2e_fail "the desktop entry does not start with [Desktop Entry]"
[[ $(entry_value Type) == Application ]] || e2e_fail "the desktop entry is not of Type=Application"
[[ $(entry_value Name) == Lernova ]] || e2e_fail "the desktop entry's Name is not Lernova"
[[ -n $(entry_value Comment) ]] || e2e_fail "the desktop entry has no Comment"
[[ ";$(entry_value Categories);" == *";Education;"* ]] || e2e_fail "the desktop entry is not in the Education category"
[[ -x $prefix/bin/$(entry_value Exec) ]] || e2e_fail "the desktop entry's Exec is not the installed program"
[[ $(entry_value Icon) == "$(basename "$icon" .svg)" ]] || e2e_fail "the desktop entry's Icon is not the installed icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || e2e_fail "desktop-file-validate refuses the entry"
fi
# Drawn by Qt's SVG module, as the program's own toolkit would; a cut-off copy must fail.
"$E2E_PROBE" icon "$icon" >"$E2E_TMP/icon.log" 2>&1 || e2e_fail "the icon is no image: $(cat "$E2E_TMP/icon.log")"
head -c 400 "$icon" >"$E2E_TMP/broken.svg"
if "$E2E_PROBE" icon "$E2E_TMP/broken.svg" >/dev/null 2>&1; then e2e_fail "the icon check accepts a cut-off SVG"; fi

e2e_step "the installed program, its folder not writable, keeps its data in the per-user location"
e2e_start_x
user_home=$E2E_TMP/user-home
runtime=$E2E_TMP/user-runtime
mkdir -p "$user_home" "$runtime"
chmod 700 "$runtime"
run_as=()
if (($(id -u) == 0)); then
    # Root may write anywhere: run it as an ordinary user, for whom the prefix is read-only.
    command -v setpriv >/dev/null || e2e_fail "setpriv is missing (util-linux)"
    chmod 755 "$E2E_TMP"
    chown 65534:65534 "$user_home" "$runtime"
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    chmod a-w "$prefix/bin"
fi
e2e_start_app "${run_as[@]}" env HOME="$user_home" XDG_RUNTIME_DIR="$runtime" "$program"
welcome=$(e2e_window "Welcome to the Skolaro program")
data=$user_home/.local/share/Lernova/data
[[ -s $data/Skolaro_Students.dat && -f $data/blank.html ]] ||
    e2e_fail "no data in $data: $(find "$user_home" -print 2>&1 | head -20)"
(($(stat -c %s "$data/Skolaro_Students.dat") == 338)) || e2e_fail "the fresh students file is not 338 bytes"
[[ ! -e $prefix/bin/data ]] || e2e_fail "a data folder appeared beside the installed program"
if (($(id -u) == 0)); then
    [[ $(stat -c %u "$data/Skolaro_Students.dat") == 65534 ]] || e2e_fail "the program did not run as the ordinary user"
fi

e2e_type "$welcome" "Mia Jensen"
e2e_key "$welcome" Return
students=$(e2e_window Students)
e2e_key "$students" Escape
e2e_wait_window_gone Students
deadline=$((SECONDS + 20))
until "$E2E_PROBE" students "$data/Skolaro_Students.dat" 5 2>/dev/null |
    grep -qFx 'student 0 name="Mia Jensen" level=0 current=1'; do
    ((SECONDS < deadline)) || e2e_fail "the name did not reach $data/Skolaro_Students.dat"
    sleep 0.1
done
main=$(e2e_window Lernova 30 300)

e2e_step "the installed program opens the teacher's window from its module"
e2e_load_layout
e2e_click "$main" frmMain.cmdTeacher
teacher=$(e2e_window "Lernova: Teacher")
e2e_key "$teacher" Escape
e2e_wait_window_gone "Lernova: Teacher"
main=$(e2e_window Lernova 30 300)
e2e_key "$main" alt+x
e2e_wait_app_exit

echo "PASS: the installed layout works, keeps its data in the per-user location and opens the teacher's window"
