# What the scripts that run a command in a private session share (with-wayland.sh, with-kde.sh,
# with-gnome.sh, with-pipewire.sh); sourced, not run. The caller sets `session_name` for messages
# and `logs`, the folder of the session's logs; `wait_seconds` (default 10) bounds wait_for.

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
