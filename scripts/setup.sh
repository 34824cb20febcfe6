#!/usr/bin/env bash
# Installs what building, running and testing Lernova needs on Debian 12, when missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libsodium-dev libcsv-dev
    wamerican wamerican-huge
    libhunspell-dev hunspell-en-us hunspell-en-gb hunspell-en-ca hunspell-en-au
    # qt6-declarative-dev: the text-to-speech headers include one of its headers
    qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
    pulseaudio pulseaudio-utils sox
    xvfb xauth xdotool x11-utils libxcb1-dev imagemagick fonts-dejavu-core
    python3 poppler-utils libreoffice-calc-nogui
    at-spi2-core python3-pyatspi dbus-x11
    dpkg-dev debhelper lintian appstream desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Please run as root or install sudo." >&2; exit 1; }
    sudo=(sudo)
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
