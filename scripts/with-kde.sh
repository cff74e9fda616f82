#!/usr/bin/env bash
# Runs a command inside a private headless KDE Plasma session, as the KDE end-to-end tests need:
# KWin on virtual outputs of one size side by side (one unless asked), a session D-Bus, PipeWire and KDE's own Screenshot portal.
#
#   scripts/with-kde.sh [--size WxH] [--outputs N] [--qpainter] [--] COMMAND...
#
# KWin composites with OpenGL where it can: KWin 5.27 through Mesa's software renderer, KWin 6
# only with a DRM device (no other back end, nested or virtual, gives it OpenGL without one).
# Without OpenGL it composites with QPainter and offers no screenshot interface, and KDE's
# Screenshot portal, which asks KWin, fails. --qpainter makes KWin composite so on any release.
#
# KWin runs with its test switches: KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 lets any client use
# org.kde.KWin.ScreenShot2 (set TORVANE_KDE_SCREENSHOT_CHECKS=1 to keep KWin's check) and
# KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 lets the tests use its fake-input protocol. The command sees
# WAYLAND_DISPLAY, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS, HOME (with a Pictures folder, where
# the portal saves), XDG_DATA_HOME (whose applications/ KWin reads desktop files from) and
# TORVANE_KDE_SIZE, TORVANE_KDE_OUTPUTS and TORVANE_KDE_COMPOSITING (how KWin composites, in its
# own words: gl2, gles or qpainter); its exit code is the script's.
set -euo pipefail

size=${TORVANE_KDE_SIZE:-1024x768}
outputs=${TORVANE_KDE_OUTPUTS:-1}
compose=()
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --outputs) outputs=$2; shift 2 ;;
    --qpainter) compose=(KWIN_COMPOSE=Q); shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ] || ! [[ $size =~ ^[0-9]+x[0-9]+$ ]] || ! [[ $outputs =~ ^[1-9]$ ]]; then
  echo "usage: $0 [--size WxH] [--outputs N] [--qpainter] [--] COMMAND..." >&2
  exit 2
fi

session=$(mktemp -d /tmp/torvane-kde-XXXXXX)
export XDG_RUNTIME_DIR="$session/run" HOME="$session/home"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME/Pictures" "$HOME/.local/share/applications" "$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"
logs="$session/logs"
mkdir "$logs"

session_name=with-kde
source "$(dirname "$0")/session-common.sh"

pids=()
keep_logs=${TORVANE_KDE_KEEP_LOGS:-}
trap end_session EXIT

# Debian's kwin_wayland carries a file capability that a container may refuse to grant; a plain
# copy of it runs.
cp /usr/bin/kwin_wayland "$session/kwin_wayland"
# Plasma's session names its major release, as "kwin 6.3.6" does.
kde_version=$("$session/kwin_wayland" --version 2>/dev/null | sed -n 's/^kwin \([0-9]*\)\..*/\1/p')
export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=${kde_version:-5}
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK KWIN_COMPOSE
start_session_bus

screenshot_checks=()
[ "${TORVANE_KDE_SCREENSHOT_CHECKS:-0}" = 1 ] || screenshot_checks=(KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1)
env "${screenshot_checks[@]}" "${compose[@]}" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
  "$session/kwin_wayland" --virtual --width "${size%x*}" --height "${size#*x}" --no-lockscreen \
  --output-count "$outputs" --no-global-shortcuts --no-kactivities --socket wayland-1 \
  >"$logs/kwin.log" 2>&1 &
pids+=($!)
wait_for test -S "$XDG_RUNTIME_DIR/wayland-1"
wait_for bus_has_name org.kde.KWin
export WAYLAND_DISPLAY=wayland-1
kwin_compositing() {
  dbus-send --session --print-reply --dest=org.kde.KWin /Compositor \
    org.freedesktop.DBus.Properties.Get string:org.kde.kwin.Compositing string:compositingType |
    sed -n 's/.*string "\(.*\)"/\1/p'
}
wait_for eval '[[ "$(kwin_compositing)" =~ ^(gl2|gles|qpainter)$ ]]'
compositing=$(kwin_compositing)

start_pipewire
start_portal kde env QT_QPA_PLATFORM=wayland /usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde

export TORVANE_KDE_SIZE="$size" TORVANE_KDE_OUTPUTS="$outputs" TORVANE_KDE_COMPOSITING="$compositing"
run_session_command "$@"
