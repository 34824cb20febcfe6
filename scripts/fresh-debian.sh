#!/usr/bin/env bash
# Proves the README's test command on a brand-new Debian 12: makes a minimal bookworm in a
# folder with debootstrap, clones this repository's current commit into it and runs
# `bash scripts/test.sh` there as root, as a new user would (it installs what is missing).
#   sudo bash scripts/fresh-debian.sh [FOLDER]
# FOLDER (default: a new folder under /var/tmp) must not exist yet; it is deleted at the end
# unless KEEP=1. MIRROR overrides the Debian mirror, which is otherwise the one this machine's
# apt uses; VARIANT the debootstrap variant (minbase: only what every Debian has). Everything
# mounted inside the folder is unmounted on exit, also after a failure.
set -euo pipefail

(($# <= 1)) || { echo "usage: fresh-debian.sh [FOLDER]" >&2; exit 2; }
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

root=${1:-}
if [[ -z $root ]]; then
    root=$(mktemp -d /var/tmp/lernova-fresh.XXXXXX)
else
    [[ ! -e $root ]] || { echo "$root exists already: give a new folder." >&2; exit 1; }
    mkdir -p "$root"
fi
root=$(cd "$root" && pwd)
chmod 755 "$root"  # the new system's /: mktemp makes it private, which locks out its other users

# Undoes everything below, whatever point the script reached.
cleanup() {
    local status=$? pid mnt
    trap - EXIT INT TERM
    set +e
    ((status == 0)) || echo "=== failed after $((SECONDS - started)) s" >&2
    # Anything still running inside (a test's X server, say) would keep the mounts busy.
    for pid in /proc/[0-9]*; do
        [[ $(readlink "$pid/root" 2>/dev/null) == "$root" ]] && kill -KILL "${pid#/proc/}" 2>/dev/null
    done
    sleep 1
    # Innermost mounts first.
    while read -r mnt; do
        umount "$mnt" 2>/dev/null || umount -l "$mnt" || true
    done < <(awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/self/mounts | sort -r)
    if [[ ${KEEP:-0} == 1 ]]; then
        echo "The fresh system stays in $root."
    elif ! awk -v r="$root" '$2 == r || index($2, r "/") == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
        rm -rf --one-file-system "$root"
    else
        echo "Something is still mounted under $root: it is left in place." >&2
    fi
    exit "$status"
}
started=$SECONDS
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "=== debootstrap bookworm from $mirror into $root"
debootstrap --variant="${VARIANT:-minbase}" bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -n 30 "$root.debootstrap.log" >&2; rm -f "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
echo "    done in $((SECONDS - started)) s"

# The new system's apt reads the mirror and, as an installed Debian does, its updates.
{
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [[ -z $security ]] || echo "deb $security bookworm-security main"
} >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
echo lernova-fresh >"$root/etc/hostname"

mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount --rbind /sys "$root/sys"
mount --make-rslave "$root/sys"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"

echo "=== cloning commit $commit"
git clone --quiet --no-hardlinks "$repo" "$root/root/lernova"
git -C "$root/root/lernova" checkout --quiet --detach "$commit"

echo "=== bash scripts/test.sh on the fresh system"
step=$SECONDS
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /root/lernova && bash scripts/test.sh"
echo "=== scripts/test.sh passed on a fresh Debian 12 in $((SECONDS - step)) s ($((SECONDS - started)) s in all)"
