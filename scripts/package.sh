#!/usr/bin/env bash
# Builds the Debian package on Debian 12: installs what building it needs (through sudo, and
# only what is missing), builds it in a copy of this folder's files and leaves here
#   lernova_<version>_amd64.deb        the program, to install with `sudo apt install ./...`
#   lernova-dbgsym_<version>_amd64.deb its debug symbols
#   lernova_<version>_amd64.{buildinfo,changes,build}  what was built, and the build's log
#   bash scripts/package.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

sudo=()
if (($(id -u) != 0)); then
    command -v sudo >/dev/null || { echo "Please run as root or install sudo." >&2; exit 1; }
    sudo=(sudo)
fi
# apt's own output only when it fails.
apt_get() {
    local log status=0
    log=$(mktemp)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q "$@" >"$log" 2>&1 || status=$?
    ((status == 0)) || tail -n 40 "$log" >&2
    rm -f "$log"
    return "$status"
}

missing=()
for p in build-essential dpkg-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    apt_get update && updated=1
    apt_get install -y --no-install-recommends "${missing[@]}"
fi
# Without running the tests while building (the nocheck profile): scripts/test.sh runs them
# all, and they would need a spreadsheet program installed. `dpkg-buildpackage -us -uc -b`
# alone runs the unit tests.
export DEB_BUILD_PROFILES=nocheck DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
if ! dpkg-checkbuilddeps >/dev/null 2>&1; then
    echo "Installing the build dependencies of debian/control"
    ((updated)) || apt_get update
    apt_get build-dep -y --no-install-recommends -P nocheck ./
fi

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
work=$(mktemp -d "${TMPDIR:-/tmp}/lernova-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
source_dir=$work/lernova-$version
mkdir "$source_dir"
# This folder's files as they are now (changes not committed yet included), without the
# build folders and anything else git ignores.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [[ -e $file || -L $file ]] && printf '%s\0' "$file"; done |
        tar --null -T - -cf - | tar -C "$source_dir" -xf -
else
    tar --exclude='./build*' --exclude='./lernova*_*' -cf - . | tar -C "$source_dir" -xf -
fi

log=$repo/lernova_${version}_${arch}.build
echo "Building lernova $version (the log: $log)"
started=$SECONDS
if ! (cd "$source_dir" && dpkg-buildpackage -us -uc -b -jauto) >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "The package was not built; the whole log is in $log." >&2
    exit 1
fi
for file in "$work"/*_"$version"_*; do
    rm -f "$repo/$(basename "$file")"
    mv "$file" "$repo/"
done
deb=lernova_${version}_${arch}.deb
echo "Built $repo/$deb in $((SECONDS - started)) s. To install it: sudo apt install ./$deb"
