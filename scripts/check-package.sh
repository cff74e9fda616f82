#!/usr/bin/env bash
# Builds the Debian package from a clean copy of the tree and checks it: lintian on the .deb and
# the .changes, the AppStream and desktop files it installs, the command line of the unpacked
# program with no display, the unpacked program on Xvfb (through the end-to-end tests), and, as
# root, installing and removing it with apt.
#   scripts/check-package.sh <built e2e test binary>
set -euo pipefail
e2e_tests=$(realpath "$1")
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/torvane-package.XXXXXX)
trap 'rm -rf "$work"' EXIT

echo "-- building the package from a clean copy of the tree"
mkdir "$work/torvane"
(cd "$repo" && git ls-files -z --cached --others --exclude-standard |
  xargs -0 cp --parents -t "$work/torvane")
start=$(date +%s)
(cd "$work/torvane" && DEB_BUILD_OPTIONS="parallel=2 nocheck" dpkg-buildpackage -us -uc -b \
  >"$work/build.log" 2>&1) || { tail -50 "$work/build.log"; exit 1; }
echo "   built in $(($(date +%s) - start)) s"
deb=$(ls "$work"/torvane_*_amd64.deb)
changes=$(ls "$work"/torvane_*_amd64.changes)
echo "   $(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
dpkg-deb -f "$deb" Depends Recommends

echo "-- lintian"
lintian --fail-on error,warning --display-info "$deb" "$changes"

echo "-- AppStream and desktop files"
root="$work/root"
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net "$root"/usr/share/metainfo/io.github.torvane.Torvane.metainfo.xml
desktop-file-validate "$root"/usr/share/applications/io.github.torvane.Torvane.desktop
# KWin authorises its screenshot interface by the entry's absolute Exec path.
grep -qx 'Exec=/usr/games/torvane' "$root"/usr/share/applications/io.github.torvane.Torvane.desktop
for size in 48x48 64x64 128x128 256x256 scalable; do
  ls "$root"/usr/share/icons/hicolor/$size/apps/io.github.torvane.Torvane.* >/dev/null
done

echo "-- command line with no display"
"$repo/scripts/check-command-line.sh" "$root/usr/games/torvane"

echo "-- the unpacked program on Xvfb"
TORVANE_INSTALLED_BINARY="$root/usr/games/torvane" "$repo/scripts/with-display.sh" \
  "$e2e_tests" --gtest_filter='InstalledPackage.*'

if [ "$(id -u)" -ne 0 ]; then
  echo "-- not root: installing and removing the package left out"
  exit 0
fi
echo "-- apt install and apt remove"
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=900 install -y -qq "$deb" >/dev/null
dpkg-query -L torvane | sort >"$work/files"
[ "$(/usr/games/torvane --version)" = "torvane $(dpkg-query -W -f='${Version}' torvane)" ]
grep -qx /usr/share/man/man6/torvane.6.gz "$work/files"
apt-get -o DPkg::Lock::Timeout=900 remove -y -qq torvane >/dev/null
[ "$(dpkg-query -W -f='${db:Status-Status}' torvane 2>/dev/null || true)" != installed ]
# Every file of the package is gone, and so are the folders that were its own.
left=$(while read -r path; do
  if [ -e "$path" ] && { [ ! -d "$path" ] || [[ "$path" == */torvane ]]; }; then echo "$path"; fi
done <"$work/files")
if [ -n "$left" ]; then
  printf 'left behind:\n%s\n' "$left"
  exit 1
fi
echo "   removed, nothing left behind"
