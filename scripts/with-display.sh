#!/usr/bin/env bash
# Runs a command on a private Xvfb display (1024 x 768, 24 bits) managed by a window manager, as
# the end-to-end tests need: a real X server, a real window manager and real input.
#
#   scripts/with-display.sh [--wm NAME] [--] COMMAND...
#
# NAME is openbox (the default), picom (openbox with picom compositing: shadows and fading, as in
# picom's sample configuration), xfwm4 (with its compositor on), kwin (kwin_x11), mutter
# (`mutter --x11`) or i3 (its default configuration, with i3bar, less the first-start wizard). The command runs once the window
# manager runs, and its compositor where it has one; TORVANE_TEST_WM names the window manager and
# TORVANE_TEST_WM_PID is its process.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

wm=openbox
while [ $# -gt 0 ]; do
  case "$1" in
    --wm) wm=${2:-}; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
case "$wm" in
  openbox | picom | xfwm4 | kwin | mutter | i3) ;;
  *)
    echo "usage: $0 [--wm openbox|picom|xfwm4|kwin|mutter|i3] [--] COMMAND..." >&2
    exit 2
    ;;
esac

display_number=$((90 + RANDOM % 100))
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
  display_number=$((display_number + 1))
done
export DISPLAY=":$display_number"
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
logs=$XDG_RUNTIME_DIR
session_name=with-display
source "$here/session-common.sh"

Xvfb "$DISPLAY" -screen 0 "${TORVANE_TEST_SCREEN:-1024x768x24}" -noreset -nolisten tcp \
  >"$logs/xvfb.log" 2>&1 &
pids=($!)
# The runtime folder is the whole session: the document portal's mount in it is let go of first.
session=$XDG_RUNTIME_DIR
trap end_session EXIT

for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done

# TORVANE_TEST_MONITORS=two splits the frame buffer into two RandR monitors side by side, the
# primary on the right, so that the primary output does not start at the origin.
if [ "${TORVANE_TEST_MONITORS:-}" = two ]; then
  width=$(xdpyinfo | awk '/dimensions:/ { split($2, size, "x"); print size[1] }')
  height=$(xdpyinfo | awk '/dimensions:/ { split($2, size, "x"); print size[2] }')
  half=$((width / 2))
  xrandr --output screen --off --fb "${width}x${height}"
  xrandr --setmonitor L "$half/270x$height/203+0+0" none
  xrandr --setmonitor '*R' "$half/270x$height/203+$half+0" none
fi

# Waits up to `seconds` for `check` to succeed; otherwise shows the window manager's log and fails.
wait_for_desktop() {
  local what=$1 seconds=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "with-display.sh: $what did not come within $seconds s under $wm" >&2
      tail -n 30 "$logs"/wm*.log >&2 || true
      exit 1
    fi
    sleep 0.1
  done
}
wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# A compositing manager owns the selection _NET_WM_CM_S0 while it composites.
compositor_runs() {
  python3 -c '
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
display = x.XOpenDisplay(None)
sys.exit(0 if display and x.XGetSelectionOwner(display, x.XInternAtom(display, b"_NET_WM_CM_S0", 0)) else 1)'
}

# KWin, mutter and xfwm4 (its settings) talk to a session bus: a private one, ended with the display.
if [[ $wm == kwin || $wm == mutter || $wm == xfwm4 ]]; then
  start_session_bus
fi

compositing=yes
case "$wm" in
  openbox | picom)
    # Edge resistance off, so that tests see the program's own snapping and not openbox's.
    openbox --config-file "$here/openbox-rc.xml" >"$logs/wm.log" 2>&1 &
    [ "$wm" = openbox ] && compositing=no
    ;;
  xfwm4) xfwm4 --compositor=on >"$logs/wm.log" 2>&1 & ;;
  kwin) kwin_x11 >"$logs/wm.log" 2>&1 & ;;
  mutter) mutter --x11 --replace >"$logs/wm.log" 2>&1 & ;;
  i3)
    # i3's default configuration, less the wizard that offers a first user to write their own.
    grep -v '^exec i3-config-wizard' /etc/i3/config >"$logs/i3.conf"
    i3 -c "$logs/i3.conf" >"$logs/wm.log" 2>&1 &
    compositing=no
    ;;
esac
wm_pid=$!
pids+=("$wm_pid")
wait_for_desktop "the window manager" 60 wm_runs

if [ "$wm" = picom ]; then
  # picom's sample configuration (shadows, fading), with XRender and without vsync, which Xvfb
  # cannot give.
  sample=/usr/share/doc/picom/examples/picom.sample.conf
  [ -f "$sample" ] || sample=/etc/xdg/picom.conf
  { printf 'backend = "xrender";\nvsync = false;\n'; grep -Ev '^(backend|vsync) *=' "$sample"; } \
    >"$logs/picom.conf"
  picom --config "$logs/picom.conf" >"$logs/wm-picom.log" 2>&1 &
  pids+=($!)
fi
[ "$compositing" = yes ] && wait_for_desktop "the compositor" 60 compositor_runs
if [ "$wm" = i3 ]; then
  i3bar_shown() { xdotool search --onlyvisible --class i3bar >/dev/null 2>&1; }
  wait_for_desktop "i3bar" 30 i3bar_shown
fi

export TORVANE_TEST_WM=$wm TORVANE_TEST_WM_PID=$wm_pid
"$@"
