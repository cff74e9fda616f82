#!/usr/bin/env bash
# Runs a command inside a private headless Wayland session, as the Wayland end-to-end tests need:
# sway on one 1024 x 768 output (its own virtual pointer and keyboard protocols give real input,
# screencopy gives real pixels), a session D-Bus, PipeWire and the Screenshot portal.
#
#   scripts/with-wayland.sh [--size WxH] [--scale S] [--no-portal] [--no-screencopy] [--] COMMAND...
#
# The scale may be fractional (1.25, 1.5, 1.75): sway then shrinks every whole-scale client, and
# only the output's physical pixels are exact.
# The same choices come from TORVANE_WAYLAND_SIZE, TORVANE_WAYLAND_SCALE, TORVANE_WAYLAND_PORTAL=0
# and TORVANE_WAYLAND_SCREENCOPY=0. Without screencopy the compositor is weston (kiosk shell), which
# offers none of the wlr protocols. The command sees WAYLAND_DISPLAY, XDG_RUNTIME_DIR,
# DBUS_SESSION_BUS_ADDRESS, SWAYSOCK (sway only) and TORVANE_WAYLAND_SIZE/SCALE/PORTAL/SCREENCOPY
# as chosen; its exit code is the script's.
set -euo pipefail

size=${TORVANE_WAYLAND_SIZE:-1024x768}
scale=${TORVANE_WAYLAND_SCALE:-1}
portal=${TORVANE_WAYLAND_PORTAL:-1}
screencopy=${TORVANE_WAYLAND_SCREENCOPY:-1}
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    --no-portal) portal=0; shift ;;
    --no-screencopy) screencopy=0; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ] || ! [[ $size =~ ^[0-9]+x[0-9]+$ ]] || ! [[ $scale =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
  echo "usage: $0 [--size WxH] [--scale S] [--no-portal] [--no-screencopy] [--] COMMAND..." >&2
  exit 2
fi

# sway refuses to run as root: it runs as nobody in a runtime folder of its own. Everything else
# runs as the caller, with a runtime folder the caller owns, and reaches sway's socket by its path.
session=$(mktemp -d /tmp/torvane-wayland-XXXXXX)
chmod 711 "$session"
compositor_dir="$session/compositor"
mkdir -m 700 "$compositor_dir" "$session/run"
export XDG_RUNTIME_DIR="$session/run"
logs="$session/logs"
mkdir "$logs"

session_name=with-wayland
wait_seconds=5
source "$(dirname "$0")/session-common.sh"

pids=()
keep_logs=${TORVANE_WAYLAND_KEEP_LOGS:-}
trap end_session EXIT

socket="$compositor_dir/wayland-1"
width=${size%x*}
height=${size#*x}
if [ "$screencopy" = 1 ]; then
  chown 65534:65534 "$compositor_dir"
  cat >"$compositor_dir/config" <<EOF
xwayland disable
output HEADLESS-1 resolution ${width}x${height} scale $scale
output HEADLESS-1 bg #000000 solid_color
EOF
  chmod 644 "$compositor_dir/config"
  env -i PATH="$PATH" XDG_RUNTIME_DIR="$compositor_dir" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    setpriv --reuid=65534 --regid=65534 --clear-groups sway -c "$compositor_dir/config" \
    >"$logs/sway.log" 2>&1 &
  pids+=($!)
  wait_for test -S "$socket"
  wait_for compgen -G "$compositor_dir/sway-ipc.*.sock"
  SWAYSOCK=$(compgen -G "$compositor_dir/sway-ipc.*.sock" | head -n 1)
  export SWAYSOCK
  wait_for swaymsg -t get_outputs
else
  # weston takes no scale on the command line; its output is always at scale 1 here.
  [ "$scale" = 1 ] || { echo "with-wayland: --scale needs sway (screencopy)" >&2; exit 2; }
  env -i PATH="$PATH" XDG_RUNTIME_DIR="$compositor_dir" \
    weston --backend=headless-backend.so --width="$width" --height="$height" --use-pixman \
    --shell=kiosk-shell.so --socket=wayland-1 --idle-time=0 --no-config \
    >"$logs/weston.log" 2>&1 &
  pids+=($!)
  wait_for test -S "$socket"
  unset SWAYSOCK
fi
export WAYLAND_DISPLAY="$socket"
unset DISPLAY

# Without the portal the bus starts no services on demand either: the portal front end and its
# back ends are all activatable.
bus_config=(--session)
if [ "$portal" != 1 ]; then
  cat >"$session/bus.conf" <<EOF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$session</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  bus_config=(--config-file="$session/bus.conf")
  unset XDG_CURRENT_DESKTOP
fi
start_session_bus "${bus_config[@]}"

if [ "$portal" = 1 ]; then
  export XDG_CURRENT_DESKTOP=sway
  start_pipewire
  start_portal wlr /usr/libexec/xdg-desktop-portal-wlr
fi

export TORVANE_WAYLAND_SIZE="$size" TORVANE_WAYLAND_SCALE="$scale"
export TORVANE_WAYLAND_PORTAL="$portal" TORVANE_WAYLAND_SCREENCOPY="$screencopy"
run_session_command "$@"
