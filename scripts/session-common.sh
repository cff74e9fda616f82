# What the scripts that run a command in a private session share (with-display.sh,
# with-wayland.sh, with-kde.sh, with-gnome.sh, with-pipewire.sh); sourced, not run. The caller sets
# `session_name` for messages and `logs`, the folder of the session's logs; `wait_seconds`
# (default 10) bounds wait_for.

# Waits for a condition given as a command, polling every 50 ms, at most `wait_seconds`.
wait_for() {
  local tries=$((${wait_seconds:-10} * 20))
  for _ in $(seq "$tries"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "$session_name: gave up waiting for: $*" >&2
  tail -n 20 "$logs"/* >&2 || true
  return 1
}

# Stops the processes the session started, the newest first (their ids in the array `pids`),
# then its bus (`bus_pid`), and waits for them.
stop_session_processes() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}

# The EXIT trap of a session with a runtime folder of its own: stops its processes and removes it,
# keeping its logs in the folder `keep_logs` names when the command failed.
end_session() {
  local status=$?
  stop_session_processes
  remove_session "$status" "${keep_logs:-}" "$XDG_RUNTIME_DIR"
  return "$status"
}

# Copies the logs to `keep` when the command failed and a folder was asked for, then removes the
# session folder `session`. The document portal, which the bus starts on demand, may not yet have
# taken its file system out of the runtime folder `run`; a leftover temporary folder is no test
# failure.
remove_session() {
  local status=$1 keep=$2 run=$3
  if [ "$status" -ne 0 ] && [ -n "$keep" ]; then
    cp -r "$logs" "$keep" 2>/dev/null || true
  fi
  fusermount3 -u -z "$run/doc" 2>/dev/null || umount -l "$run/doc" 2>/dev/null || true
  rm -rf "$session" 2>/dev/null || true
}

# Whether the session bus has a connection of the name $1.
bus_has_name() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
}

# Whether the desktop portal on the session bus offers its Screenshot interface.
portal_serves_screenshots() {
  dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop \
    /org/freedesktop/portal/desktop org.freedesktop.DBus.Properties.Get \
    string:org.freedesktop.portal.Screenshot string:version
}

# Starts a session bus with dbus-daemon's options given (--session when none), exports its address
# and keeps its process id in `bus_pid`.
start_session_bus() {
  local bus_info
  bus_info=$(dbus-daemon "${@:---session}" --fork --print-address=1 --print-pid=1 --nopidfile)
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 <<<"$bus_info")
  bus_pid=$(tail -n 1 <<<"$bus_info")
  export DBUS_SESSION_BUS_ADDRESS
}

# Starts PipeWire, which the portals' back ends on wlroots and KDE need, and waits for its socket.
start_pipewire() {
  pipewire >"$logs/pipewire.log" 2>&1 &
  pids+=($!)
  wait_for test -S "$XDG_RUNTIME_DIR/pipewire-0"
}

# Starts the Screenshot portal: the back end that the arguments after the first run, which takes
# the bus name org.freedesktop.impl.portal.desktop.$1, then the front end, and waits until the front
# end serves screenshots. Their process ids go to `pids`.
start_portal() {
  local desktop=$1
  shift
  "$@" >"$logs/portal-$desktop.log" 2>&1 &
  pids+=($!)
  # The front end looks for its back ends once, when it starts.
  wait_for bus_has_name "org.freedesktop.impl.portal.desktop.$desktop"
  /usr/libexec/xdg-desktop-portal -r >"$logs/xdp.log" 2>&1 &
  pids+=($!)
  wait_for portal_serves_screenshots
}

# Runs the command in the session and returns its exit code. It runs in the background, so that a
# stop signal ends the command and the session at once.
run_session_command() {
  "$@" &
  command_pid=$!
  trap 'kill "$command_pid" 2>/dev/null; exit 143' TERM
  trap 'kill "$command_pid" 2>/dev/null; exit 130' INT
  wait "$command_pid"
}
