#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root and runs the
# game from there: the installed binary must find its installed assets by
# itself. Then the desktop entry and the AppStream metadata are validated.
set -euo pipefail
build=$1
cpack=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build"
"$cpack" -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pkg/*.deb)
dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr
test -x "$root/bin/flick" || { echo "no binary in the package"; exit 1; }
for f in share/flick/resources/Sprites/Coin.png share/flick/resources/Sounds/Hit.wav \
         share/flick/assets/levels/Level0.json share/icons/hicolor/256x256/apps/game.flick.Flick.png \
         share/applications/game.flick.Flick.desktop share/metainfo/game.flick.Flick.metainfo.xml; do
  test -f "$root/$f" || { echo "missing from the package: $f"; exit 1; }
done
# Run from the temporary root, away from the build tree's files.
env -u FLICK_DATA_DIR "$root/bin/flick" --headless --frames 60 --data-dir "$work/data"
test -f "$work/data/prefs.sqlite3" || { echo "the installed game stored nothing"; exit 1; }
# Pointed at a folder without the assets, the game says so in one line and stops.
mkdir "$work/empty"
if out=$(FLICK_DATA_DIR="$work/empty" "$root/bin/flick" --headless --frames 5 --data-dir "$work/data" 2>&1); then
  echo "ran without its assets"; exit 1
fi
[ "$out" = "flick: cannot find the game's assets (looked in $work/empty)" ] || { echo "unclear message: $out"; exit 1; }
desktop-file-validate "$root/share/applications/game.flick.Flick.desktop"
appstream-util validate-relax --nonet "$root/share/metainfo/game.flick.Flick.metainfo.xml"
echo "package installs, runs and validates"
