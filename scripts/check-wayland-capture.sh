#!/usr/bin/env bash
# Checks both Wayland captures pixel for pixel against grim on a private headless sway with the
# screenshot portal running, at scale 1 and 2 and on two outputs, and prints how long each takes.
# Runs as root (sway itself runs as uid 65534).
# Usage: scripts/check-wayland-capture.sh BUILD_DIR [RUNS]
set -euo pipefail
probe=$(realpath "$1")/devtools/capture_probe/torvane_capture_probe
runs=${2:-5}

work=$(mktemp -d /tmp/torvane-wl.XXXXXX)
chmod 755 "$work"
run=$work/run
mkdir "$run" && chown 65534:65534 "$run" && chmod 700 "$run"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# Waits up to ten seconds for a command to succeed.
await() {
  for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "timed out waiting for: $*" >&2
  return 1
}

# A noisy picture is the hard case for the portal, which passes the screen through a PNG file.
convert -size 1920x1080 -seed 7 plasma:fractal -blur 0x1 "$work/noisy.png"
chmod 644 "$work/noisy.png"
printf 'output HEADLESS-1 resolution 1920x1080 scale 1 bg %s fill\n' "$work/noisy.png" \
  >"$work/sway.conf"
env -i PATH=/usr/bin:/bin HOME="$work" XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  setpriv --reuid=65534 --regid=65534 --clear-groups sway -c "$work/sway.conf" \
  >"$work/sway.log" 2>&1 &
pids+=($!)
await test -S "$run/wayland-1"

# Root's clients keep a runtime folder of their own and reach sway's socket by its full path.
mkdir -m 700 "$work/root-run"
export XDG_RUNTIME_DIR=$work/root-run WAYLAND_DISPLAY=$run/wayland-1 XDG_CURRENT_DESKTOP=sway
export QT_QPA_PLATFORM=wayland
await compgen -G "$run/sway-ipc.*.sock"
SWAYSOCK=$(compgen -G "$run/sway-ipc.*.sock")
export SWAYSOCK

# The portal needs a session bus, pipewire (without it the wlr backend exits) and the backend.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
pids+=("$(cat "$work/bus.pid")")
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
pipewire >"$work/pipewire.log" 2>&1 &
pids+=($!)
/usr/libexec/xdg-desktop-portal-wlr >"$work/xdpw.log" 2>&1 &
pids+=($!)
/usr/libexec/xdg-desktop-portal -r >"$work/xdp.log" 2>&1 &
pids+=($!)
await sh -c "gdbus introspect --session --dest org.freedesktop.portal.Desktop \
  --object-path /org/freedesktop/portal/desktop | grep -q portal.Screenshot"

# Waits until two shots of the output a second apart agree: the background has been drawn.
settle() {
  for _ in $(seq 30); do
    grim -o HEADLESS-1 -t ppm "$work/a.ppm" && sleep 1 && grim -o HEADLESS-1 -t ppm "$work/b.ppm"
    cmp -s "$work/a.ppm" "$work/b.ppm" && return 0
  done
  echo "the output never settled" >&2
  return 1
}

# grim's own PPM shot as the yardstick: what the machine's load makes of one screencopy round trip.
time_grim() {
  local times=()
  for _ in $(seq "$runs"); do
    local start=$(date +%s%N)
    grim -o HEADLESS-1 -t ppm "$work/c.ppm"
    times+=($((($(date +%s%N) - start) / 100000)))
  done
  local median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p")
  echo "$1: grim -t ppm: $runs runs, median $((median / 10)).$((median % 10)) ms"
}

failures=0
check() {
  local label=$1 expected=$2
  settle
  time_grim "$label"
  for path in screencopy portal; do
    local timing size differing
    rm -f "$work/$path.bmp"
    # A generous bound: on a loaded machine the portal's PNG round trip takes seconds.
    if ! timing=$("$probe" "$path" --runs "$runs" --bound-ms 30000 --out "$work/$path.bmp"); then
      echo "$label: $path FAILED to capture"
      failures=$((failures + 1))
      continue
    fi
    echo "$label: $(tail -1 <<<"$timing")"
    size=$(identify -format '%wx%h' "$work/$path.bmp")
    differing=$(compare -metric AE "$work/$path.bmp" "$work/a.ppm" null: 2>&1 || true)
    grim -o HEADLESS-1 -t ppm "$work/b.ppm"
    cmp -s "$work/a.ppm" "$work/b.ppm" || echo "$label: the output changed during the check"
    if [ "$size" != "$expected" ] || [ "$differing" != 0 ]; then
      echo "$label: $path FAILED: $size (want $expected), $differing pixels differ from grim"
      failures=$((failures + 1))
    fi
  done
}

check "1920x1080 noisy" 1920x1080
swaymsg -q output HEADLESS-1 bg '#336699' solid_color
check "1920x1080 solid" 1920x1080
swaymsg -q output HEADLESS-1 bg "$work/noisy.png" fill resolution 2048x1536 scale 2
check "2048x1536 scale 2" 2048x1536
# A second output to the left: the portal pictures the whole desktop and must be cut down.
swaymsg -q create_output
swaymsg -q output HEADLESS-2 resolution 800x600 position 0 0 bg '#aa3300' solid_color
swaymsg -q output HEADLESS-1 position 800 0
check "two outputs, primary scale 2" 2048x1536

[ "$failures" = 0 ] && echo "all captures match grim"
exit "$failures"
