#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a build tree, unpacks it into a clean root and
# runs the unpacked program from there: its version and one headless script.
# Exit 77 (skipped) when the Debian tools are missing.
set -euo pipefail
build=$(cd "$1" && pwd)
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
for tool in cpack dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/orvalis_*_*.deb)
[ -f "${debs[0]}" ] || { echo "no orvalis_<version>_<arch>.deb made"; ls "$work/out"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

fail() { echo "FAIL: $*"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libpugixml1v5 fonts-dejavu-core; do
  grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/games/orvalis usr/share/applications/org.orvalis.orvalis.desktop usr/share/icons/hicolor/256x256/apps/orvalis.png \
         usr/share/icons/hicolor/scalable/apps/orvalis.svg usr/share/man/man6/orvalis.6.gz \
         usr/share/metainfo/org.orvalis.orvalis.metainfo.xml usr/share/doc/orvalis/copyright \
         usr/share/orvalis/assets/Game2LevelsSchema.xml usr/share/orvalis/assets/pages/img/tressly_play.png \
         usr/share/orvalis/assets/pages/zumbit.ru.html usr/share/orvalis/sounds/music_1.ogg; do
  [ -e "$root/$f" ] || fail "missing $f"
done
man=$(gzip -dc "$root/usr/share/man/man6/orvalis.6.gz")
grep -q '^\.I /usr/share/orvalis/$' <<<"$man" || fail "the manual page does not name /usr/share/orvalis/"
grep -q '@' <<<"$man" && fail "the manual page keeps a placeholder"
readelf -S "$root/usr/games/orvalis" | grep -q '\.symtab' && fail "usr/games/orvalis is not stripped"
# Nothing of the machine it was built on: it finds its files where it is installed.
for tree in "$build" "$(cd "$(dirname "$script")/../.." && pwd)"; do
  grep -aqF "$tree" "$root/usr/games/orvalis" && fail "usr/games/orvalis holds the build path $tree"
done

version=$("$root/usr/games/orvalis" --version)
[[ "$version" == "orvalis $(dpkg-deb -f "$deb" Version)" ]] || fail "--version said: $version"

# The program looks for its files beside itself first (../share/orvalis).
mkdir "$work/data"
(cd "$work" && ORVALIS_DATA_DIR="$work/data" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
   "$root/usr/games/orvalis" --headless --script "$script") || fail "the script failed on the unpacked program"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || fail "lintian reports errors"
else
  echo "lintian is not installed: not checked"
fi
echo "package ok"
