#!/usr/bin/env bash
# Checks the package that scripts/package.sh built: lintian (no error, no warning), the
# AppStream metadata (appstreamcli validate --no-net), the desktop entry
# (desktop-file-validate), and that the metadata's screenshots are the README's pictures.
#   bash scripts/check-package.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
changes=lernova_${version}_${arch}.changes
deb=lernova_${version}_${arch}.deb
[[ -f $changes && -f $deb ]] || { echo "No $changes: run scripts/package.sh first." >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every tag down to info and pedantic is shown; an error or a warning fails. Overrides
# (debian/lernova.lintian-overrides) say why each is there.
echo "--- lintian $changes"
lintian --fail-on error,warning --display-info --display-experimental --pedantic "$changes"

dpkg-deb -x "$deb" "$work"
metainfo=$(find "$work/usr/share/metainfo" -name '*.metainfo.xml')
echo "--- appstreamcli validate --no-net $(basename "$metainfo")"
appstreamcli validate --no-net --pedantic "$metainfo"
echo "--- desktop-file-validate lernova.desktop"
desktop-file-validate "$work/usr/share/applications/lernova.desktop"

echo "--- the screenshots are the README's pictures, of the sizes given"
python3 - "$metainfo" docs/screenshots <<'PY'
import os, struct, sys, xml.etree.ElementTree as ET
metainfo, folder = sys.argv[1:]
images = ET.parse(metainfo).getroot().findall("./screenshots/screenshot/image")
if not images:
    sys.exit("FAIL: no screenshots in the metadata")
for image in images:
    name = os.path.basename(image.text.strip())
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        sys.exit(f"FAIL: {name} is not in {folder}")
    with open(path, "rb") as f:
        header = f.read(24)
    width, height = struct.unpack(">II", header[16:24])
    if (str(width), str(height)) != (image.get("width"), image.get("height")):
        sys.exit(f"FAIL: {name} is {width}x{height}, the metadata says {image.get('width')}x{image.get('height')}")
    print(f"    {name} {width}x{height}")
PY
echo "PASS: $deb ($(stat -c %s "$deb") bytes) passes lintian, appstreamcli and desktop-file-validate"
