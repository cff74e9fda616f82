#!/usr/bin/env bash
# Runs a command inside a private headless sound session, as the sound tests need: a session
# D-Bus, PipeWire at a 44.1 kHz graph, WirePlumber and pipewire-pulse, with a null sink
# "torvane_sink" as the default output. Everything lives in a private runtime, config, state and
# home folder, so helpers and the user's own sound server never meet.
#
#   scripts/with-pipewire.sh [--no-session-manager | --no-server] [--] COMMAND...
#   scripts/with-pipewire.sh --restart      (inside a session: kills and restarts its servers)
#
# --no-session-manager leaves WirePlumber out: clients connect, but no stream is ever linked.
# --no-server starts no sound server at all. The command sees XDG_RUNTIME_DIR, HOME,
# DBUS_SESSION_BUS_ADDRESS, TORVANE_SOUND_SINK and TORVANE_SOUND_SESSION; its exit code is the
# script's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sink=torvane_sink

session_name=with-pipewire
source "$here/session-common.sh"

default_sink_is_ours() { [ "$(pactl get-default-sink)" = "$sink" ]; }

# Starts the servers of the session's mode; their process ids go to the session's pid file.
start_servers() {
  local session=$TORVANE_SOUND_SESSION mode
  mode=$(cat "$session/mode")
  [ "$mode" = none ] && return 0
  pipewire >>"$session/logs/pipewire.log" 2>&1 &
  echo $! >>"$session/pids"
  wait_for test -S "$XDG_RUNTIME_DIR/pipewire-0"
  if [ "$mode" = full ]; then
    wireplumber >>"$session/logs/wireplumber.log" 2>&1 &
    echo $! >>"$session/pids"
  fi
  pipewire-pulse >>"$session/logs/pipewire-pulse.log" 2>&1 &
  echo $! >>"$session/pids"
  wait_for test -S "$XDG_RUNTIME_DIR/pulse/native"
  [ "$mode" = full ] || return 0
  wait_for pactl info
  pactl load-module module-null-sink sink_name="$sink" rate=44100 channels=2 >/dev/null
  pactl set-default-sink "$sink"
  wait_for default_sink_is_ours
}

stop_servers() {
  local session=$TORVANE_SOUND_SESSION pid
  [ -f "$session/pids" ] || return 0
  while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$session/pids"
  while read -r pid; do
    while kill -0 "$pid" 2>/dev/null; do sleep 0.02; done
  done <"$session/pids"
  rm -f "$session/pids"
}

if [ "${1:-}" = --restart ]; then
  [ -n "${TORVANE_SOUND_SESSION:-}" ] || { echo "with-pipewire: no session to restart" >&2; exit 2; }
  logs=$TORVANE_SOUND_SESSION/logs
  stop_servers
  start_servers
  exit 0
fi

mode=full
while [ $# -gt 0 ]; do
  case "$1" in
    --no-session-manager) mode=no-session-manager; shift ;;
    --no-server) mode=none; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "usage: $0 [--no-session-manager | --no-server] [--] COMMAND..." >&2
  exit 2
fi

session=$(mktemp -d /tmp/torvane-sound-XXXXXX)
export TORVANE_SOUND_SESSION=$session TORVANE_SOUND_SINK=$sink
logs=$session/logs
export XDG_RUNTIME_DIR=$session/run XDG_CONFIG_HOME=$session/config XDG_STATE_HOME=$session/state
export HOME=$session/home
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d" "$XDG_STATE_HOME" "$HOME" "$logs"
echo "$mode" >"$session/mode"
# One rate for the whole graph: a 44.1 kHz sound reaches the recorder unresampled.
cat >"$XDG_CONFIG_HOME/pipewire/pipewire.conf.d/rate.conf" <<EOF
context.properties = {
  default.clock.rate = 44100
  default.clock.allowed-rates = [ 44100 ]
}
EOF
unset PULSE_SERVER PIPEWIRE_REMOTE

cleanup() {
  local status=$?
  stop_servers
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$session" 2>/dev/null || true
  return "$status"
}
trap cleanup EXIT

start_session_bus

start_servers
export TORVANE_WITH_PIPEWIRE="$here/with-pipewire.sh"

run_session_command "$@"
