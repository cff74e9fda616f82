#!/usr/bin/env bash
# Installs the Debian packages Torvane needs. "build" for running, "test" adds the test tools.
# The Wayland tests need the gtk portal back end as well: the portal front end serves screenshots
# only when some back end offers its access dialog. weston is their compositor without screencopy.
# The sound tests run pipewire-pulse and WirePlumber, and record with parecord (pulseaudio-utils).
# Quick when nothing is missing: only absent packages reach apt-get.
set -euo pipefail

build_pkgs=(g++ cmake make pkg-config qt6-base-dev libxcb-randr0-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libjpeg62-turbo-dev libgif-dev libwayland-dev fonts-wqy-zenhei)
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool openbox x11-utils
  x11-xserver-utils imagemagick sox libx11-dev libxfixes-dev libxtst-dev libxdamage-dev libxrandr-dev python3
  qt6-svg-dev
  sway grim wtype wayland-utils qt6-wayland libwayland-dev dbus pipewire xdg-desktop-portal
  xdg-desktop-portal-wlr xdg-desktop-portal-gtk weston
  pipewire-pulse wireplumber pulseaudio-utils)

want=("${build_pkgs[@]}")
[ "${1:-build}" = test ] && want+=("${test_pkgs[@]}")

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
dpkg-query -W -f='${Status}' xdg-utils 2>/dev/null | grep -q 'install ok installed' || need_xdg=1
[ ${#missing[@]} -eq 0 ] && [ -z "${need_xdg:-}" ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
[ ${#missing[@]} -gt 0 ] && $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}"
[ -n "${need_xdg:-}" ] && $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends xdg-utils
exit 0
