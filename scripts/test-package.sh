#!/usr/bin/env bash
# Packs a build as a .deb, checks its metadata, unpacks it into a scratch root (dpkg-deb -x, no
# root needed) and runs the installed game headless for a few frames.
#   scripts/test-package.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
# No compression: the test checks the package, not how small it is.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" \
  -D CPACK_DEBIAN_COMPRESSION_TYPE=none >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/sitework_*.deb)
info=$(dpkg-deb --info "$deb")
echo "$info" | grep -q '^ Package: sitework$' || { echo "no package name: $info"; exit 1; }
for dep in libsdl2-2.0-0 libopenal1 libbullet3.24 libsqlite3-0 fonts-noto-cjk; do
  echo "$info" | grep -E '^ Depends:' | grep -q "$dep" || { echo "missing dependency $dep"; echo "$info"; exit 1; }
done
echo "$info" | grep -E '^ Depends:' | grep -q -- '-dev' && { echo "a -dev package in Depends"; echo "$info"; exit 1; }

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/sitework usr/share/applications/org.sitework.Sitework.desktop \
  usr/share/icons/hicolor/256x256/apps/org.sitework.Sitework.png \
  usr/share/metainfo/org.sitework.Sitework.metainfo.xml; do
  [[ -e "$root/$f" ]] || { echo "not installed: $f"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/org.sitework.Sitework.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.sitework.Sitework.metainfo.xml" \
  >"$scratch/appstream.log" 2>&1 || { cat "$scratch/appstream.log"; exit 1; }

"$root/usr/bin/sitework" --version | grep -q '^sitework '
"$root/usr/bin/sitework" --headless --frames 10 --data-dir "$scratch/data" >"$scratch/run.log" 2>&1 ||
  { cat "$scratch/run.log"; exit 1; }
[[ -e "$scratch/data/saves.db" ]] || { echo "the installed game kept no saves"; exit 1; }
echo "package ok: $deb"
