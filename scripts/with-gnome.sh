#!/usr/bin/env bash
# Runs a command inside a private headless GNOME session, as the GNOME end-to-end tests need:
# gnome-shell on one virtual 1280 x 720 monitor with GNOME's own Screenshot portal (which asks the
# user before the first screenshot), a private system bus, a session bus and a scratch home.
#
#   scripts/with-gnome.sh [--] COMMAND...
#
# The whole session runs in a PID namespace of its own, so every service the buses start ends with
# it. The shell starts in its overview, which the command leaves (Escape) when it needs the desktop.
# The command sees WAYLAND_DISPLAY, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS,
# DBUS_SYSTEM_BUS_ADDRESS and TORVANE_GNOME_SIZE; its exit code is the script's. Set
# TORVANE_GNOME_KEEP_LOGS=DIR to keep the session's logs when the command fails.
set -euo pipefail

[ "${1:-}" = -- ] && shift
if [ $# -eq 0 ]; then
  echo "usage: $0 [--] COMMAND..." >&2
  exit 2
fi
# The script goes on as the first process of the new namespace; a signal that ends unshare ends
# the session too.
if [ $$ -ne 1 ]; then
  exec unshare -p -f -m --mount-proc --kill-child=TERM "$0" "$@"
fi

size=1280x720
session=$(mktemp -d /tmp/torvane-gnome-XXXXXX)
mkdir -m 700 "$session/run" "$session/home"
logs="$session/logs"
mkdir "$logs"
session_name=with-gnome
source "$(dirname "$0")/session-common.sh"
# gnome-shell answers the portal's back end only once its start is over: about 2 s here, but a
# CI machine once took over 10 s.
wait_seconds=60

cleanup() {
  local status=$?
  trap - EXIT
  if [ "$status" -ne 0 ]; then
    # Every process of the session, and where each waits: what a stalled start was waiting for.
    echo "with-gnome: the session's processes:" >&2
    ps -eo pid,stat,etime,time,wchan:24,args >&2 || true
  fi
  # This script is the namespace's first process: all the others end when it does.
  kill -KILL -1 2>/dev/null || true
  wait 2>/dev/null || true
  remove_session "$status" "${TORVANE_GNOME_KEEP_LOGS:-}" "$session/run"
  return "$status"
}
trap cleanup EXIT

# gnome-shell needs a system bus, though not logind on it.
cat >"$session/system.conf" <<EOF
<busconfig>
  <type>system</type>
  <listen>unix:path=$session/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$session/system.conf" --fork --nopidfile
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$session/system_bus_socket"

export XDG_RUNTIME_DIR="$session/run" HOME="$session/home"
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland GSETTINGS_BACKEND=memory
unset DISPLAY WAYLAND_DISPLAY
start_session_bus

# GNOME turns its animations off where it renders in software, as here, but a desktop with a GPU
# animates: the overview closing, windows opening and closing. A session mode of our own enables a
# small extension of ours that turns them back on, so that the tests see what users see. GNOME 45
# and later load an extension as a JavaScript module, earlier ones as a script.
data="$session/data"
extension="$data/gnome-shell/extensions/animations@torvane.test"
mkdir -p "$data/gnome-shell/modes" "$extension"
shell_version=$(gnome-shell --version | grep -o '[0-9][0-9]*' | head -n 1)
cat >"$data/gnome-shell/modes/torvane-test.json" <<EOF
{ "parentMode": "user", "enabledExtensions": ["animations@torvane.test"] }
EOF
cat >"$extension/metadata.json" <<EOF
{ "uuid": "animations@torvane.test", "name": "Animations as with a GPU",
  "description": "Test session only.", "shell-version": ["$shell_version"] }
EOF
if [ "$shell_version" -ge 45 ]; then
  cat >"$extension/extension.js" <<'EOF'
import St from 'gi://St';
export default class {
    enable() { St.Settings.get().uninhibit_animations(); }
    disable() { St.Settings.get().inhibit_animations(); }
}
EOF
else
  cat >"$extension/extension.js" <<'EOF'
const { St } = imports.gi;
function init() {}
function enable() { St.Settings.get().uninhibit_animations(); }
function disable() { St.Settings.get().inhibit_animations(); }
EOF
fi
export XDG_DATA_DIRS="$data:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"

gnome-shell --headless --wayland --no-x11 --virtual-monitor "$size" --mode=torvane-test \
  >"$logs/gnome-shell.log" 2>&1 &
wait_for bus_has_name org.gnome.Shell.Screenshot
export WAYLAND_DISPLAY=wayland-0
start_portal gnome /usr/libexec/xdg-desktop-portal-gnome

export TORVANE_GNOME_SIZE="$size"
run_session_command "$@"
