#!/usr/bin/env bash
# Proves the README on brand-new Debian 12 systems, made with debootstrap, each with this
# repository's current commit cloned into it:
#   tests    `bash scripts/test.sh` as root, as a new user would (it installs what is missing);
#   package  `bash scripts/package.sh` builds the package (installing its build dependencies
#            itself), and in another new system e2e/installed.sh installs it with
#            `apt install ./...deb`, runs it from its desktop entry, and purges it.
#   sudo bash scripts/fresh-debian.sh [--only tests|package] [FOLDER]
# FOLDER (default: a new folder under /var/tmp) must not exist yet; it holds the systems and
# is deleted at the end unless KEEP=1. MIRROR overrides the Debian mirror, which is otherwise
# the one this machine's apt uses; VARIANT the debootstrap variant (minbase: only what every
# Debian has). Everything mounted inside the folder is unmounted on exit, also after a failure.
set -euo pipefail

usage() { echo "usage: fresh-debian.sh [--only tests|package] [FOLDER]" >&2; exit 2; }
checks=(tests package)
if [[ ${1:-} == --only ]]; then
    [[ ${2:-} == tests || ${2:-} == package ]] || usage
    checks=("$2")
    shift 2
fi
(($# <= 1)) || usage
(($(id -u) == 0)) || { echo "fresh-debian.sh needs root (debootstrap, chroot, mount)." >&2; exit 1; }
repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse HEAD)
[[ -z $(git -C "$repo" status --porcelain --untracked-files=no) ]] ||
    echo "note: uncommitted changes are not part of the fresh machine, only commit $commit" >&2

# The mirror this machine's apt already uses for Debian itself.
# $1 is "debian" or "debian-security".
host_mirror() {
    local files=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
    grep -hsE '^\s*(deb\s|URIs:)' "${files[@]}" | grep -oE "(https?|ftp)://[^ ]*/$1/?(\s|\$)" |
        head -n1 | tr -d '[:space:]' || true
}
mirror=${MIRROR:-$(host_mirror debian)}
security=$(host_mirror debian-security)
[[ -n $mirror ]] || { echo "No Debian mirror in /etc/apt/sources.list*: set MIRROR." >&2; exit 1; }

if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

top=${1:-}
if [[ -z $top ]]; then
    top=$(mktemp -d /var/tmp/lernova-fresh.XXXXXX)
else
    [[ ! -e $top ]] || { echo "$top exists already: give a new folder." >&2; exit 1; }
    mkdir -p "$top"
fi
top=$(cd "$top" && pwd)
chmod 755 "$top"  # mktemp makes it private, which would lock out the new systems' other users

mounted_below() { awk -v r="$1" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/self/mounts; }

# Undoes everything below, whatever point the script reached.
cleanup() {
    local status=$? pid mnt root
    trap - EXIT INT TERM
    set +e
    ((status == 0)) || echo "=== failed after $((SECONDS - started)) s" >&2
    # Anything still running inside (a test's X server, say) would keep the mounts busy.
    for pid in /proc/[0-9]*; do
        root=$(readlink "$pid/root" 2>/dev/null)
        [[ $root == "$top"/* ]] && kill -KILL "${pid#/proc/}" 2>/dev/null
    done
    sleep 1
    # Innermost mounts first.
    while read -r mnt; do
        umount "$mnt" 2>/dev/null || umount -l "$mnt" || true
    done < <(mounted_below "$top" | sort -r)
    if [[ ${KEEP:-0} == 1 ]]; then
        echo "The fresh systems stay in $top."
    elif [[ -z $(mounted_below "$top") ]]; then
        rm -rf --one-file-system "$top"
    else
        echo "Something is still mounted under $top: it is left in place." >&2
    fi
    exit "$status"
}
started=$SECONDS
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "=== debootstrap bookworm from $mirror"
base=$top/base
debootstrap --variant="${VARIANT:-minbase}" bookworm "$base" "$mirror" >"$top/debootstrap.log" 2>&1 ||
    { tail -n 30 "$top/debootstrap.log" >&2; exit 1; }
rm -f "$top/debootstrap.log"
# The new system's apt reads the mirror and, as an installed Debian does, its updates.
{
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [[ -z $security ]] || echo "deb $security bookworm-security main"
} >"$base/etc/apt/sources.list"
cp /etc/resolv.conf "$base/etc/resolv.conf"
echo lernova-fresh >"$base/etc/hostname"
echo "    done in $((SECONDS - started)) s"

# A new system $1 under $top, a copy of the one debootstrap made, with the repository in
# /root/lernova unless $2 is "bare".
new_system() {
    local root=$top/$1
    cp -a "$base" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --make-rslave "$root/dev"
    mount --rbind /sys "$root/sys"
    mount --make-rslave "$root/sys"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    if [[ ${2:-} != bare ]]; then
        git clone --quiet --no-hardlinks "$repo" "$root/root/lernova"
        git -C "$root/root/lernova" checkout --quiet --detach "$commit"
    fi
}

# Runs the shell command $2 as root inside system $1, with a clean environment.
inside() {
    chroot "$top/$1" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/bash -c "$2"
}

for check in "${checks[@]}"; do
    step=$SECONDS
    case $check in
    tests)
        echo "=== bash scripts/test.sh on a fresh Debian 12 (commit $commit)"
        new_system tests
        inside tests "cd /root/lernova && bash scripts/test.sh"
        echo "=== scripts/test.sh passed on a fresh Debian 12 in $((SECONDS - step)) s"
        ;;
    package)
        echo "=== bash scripts/package.sh on a fresh Debian 12 (commit $commit)"
        new_system build
        inside build "cd /root/lernova && bash scripts/package.sh"
        version=$(inside build "cd /root/lernova && dpkg-parsechangelog -S Version")
        deb=lernova_${version}_$(inside build "dpkg-architecture -qDEB_HOST_ARCH").deb
        ls -l "$top/build/root/lernova/$deb" | awk '{ print "    " $5 " bytes: " $NF }'
        echo "=== e2e/installed.sh: the package installed, used and purged on another fresh Debian 12"
        new_system install bare
        install -d "$top/install/root/check"
        cp "$top/build/root/lernova/$deb" "$top/install/root/"
        cp "$top"/build/root/lernova/e2e/{installed.sh,installed.py,a11y.py} "$top/install/root/check/"
        inside install "bash /root/check/installed.sh /root/$deb $version"
        echo "=== the package check passed on fresh Debian 12 systems in $((SECONDS - step)) s"
        ;;
    esac
done
echo "=== all passed in $((SECONDS - started)) s"
