#!/usr/bin/env bash
# Installs the Debian packages Torvane needs. "build" for running, "test" adds the test tools.
# The Wayland tests need the gtk portal back end as well: the portal front end serves screenshots
# only when some back end offers its access dialog. weston is their compositor without screencopy.
# The GNOME tests need GNOME's shell and portal, without the many packages they recommend.
# The KDE tests run KWin with KDE's portal, which needs the three QML modules for the dialog it
# builds even when it does not show it, and qtwayland5 (KDE's portal runs on Wayland), the one
# recommended package the session uses: the rest come without recommendations, about 380
# packages instead of 850.
# The sound tests run pipewire-pulse and WirePlumber, and record with parecord (pulseaudio-utils).
# The window-manager tests run xfwm4, KWin and mutter on X11 (without recommendations, as they
# pull whole desktops), i3 with i3bar and i3status, and picom beside openbox.
# Quick when nothing is missing: only absent packages reach apt-get.
set -euo pipefail

build_pkgs=(g++ cmake make pkg-config qt6-base-dev qt6-base-private-dev qt6-l10n-tools qt6-tools-dev
  libxcb-randr0-dev libxcb-damage0-dev libxcb-shm0-dev libsdl2-mixer-dev libcurl4-openssl-dev libjpeg62-turbo-dev libgif-dev
  libwayland-dev wayland-protocols fonts-wqy-zenhei)
test_pkgs=(clang libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool xclip openbox x11-utils
  x11-xserver-utils imagemagick sox libx11-dev libxext-dev libxfixes-dev libxtst-dev libxdamage-dev libxrandr-dev libxkbcommon-dev python3
  qt6-svg-dev
  sway grim wtype wl-clipboard wayland-utils qt6-wayland libwayland-dev dbus pipewire xdg-desktop-portal
  xdg-desktop-portal-wlr xdg-desktop-portal-gtk weston
  debhelper lintian appstream desktop-file-utils libwayland-bin
  pipewire-pulse wireplumber pulseaudio-utils e2fsprogs)

gnome_pkgs=(gnome-shell xdg-desktop-portal-gnome)
wm_pkgs=(xfwm4 kwin-x11 mutter i3-wm i3status picom)
kde_pkgs=(kwin-wayland xdg-desktop-portal-kde plasma-workspace plasma-wayland-protocols
  qml-module-org-kde-kirigami2 qml-module-qtquick-controls2 qml-module-qtquick-layouts qtwayland5)

want=("${build_pkgs[@]}")
[ "${1:-build}" = test ] && want+=("${test_pkgs[@]}")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${want[@]}"; do installed "$p" || missing+=("$p"); done
missing_gnome=()
missing_kde=()
missing_wm=()
if [ "${1:-build}" = test ]; then
  for p in "${gnome_pkgs[@]}"; do installed "$p" || missing_gnome+=("$p"); done
  for p in "${kde_pkgs[@]}"; do installed "$p" || missing_kde+=("$p"); done
  for p in "${wm_pkgs[@]}"; do installed "$p" || missing_wm+=("$p"); done
fi
installed xdg-utils || need_xdg=1
[ ${#missing[@]} -eq 0 ] && [ ${#missing_gnome[@]} -eq 0 ] && [ ${#missing_kde[@]} -eq 0 ] &&
  [ ${#missing_wm[@]} -eq 0 ] && [ -z "${need_xdg:-}" ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
[ ${#missing[@]} -gt 0 ] && $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}"
[ ${#missing_gnome[@]} -gt 0 ] && $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing_gnome[@]}"
[ ${#missing_kde[@]} -gt 0 ] && $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
  --no-install-recommends "${missing_kde[@]}"
[ ${#missing_wm[@]} -gt 0 ] && $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
  --no-install-recommends "${missing_wm[@]}"
[ -n "${need_xdg:-}" ] && $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends xdg-utils
exit 0
