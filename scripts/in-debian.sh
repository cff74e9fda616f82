#!/usr/bin/env bash
# Runs a command on a fresh clone of this checkout's commit inside a clean Debian root of another
# release, as a second Debian for the tests:
#
#   scripts/in-debian.sh RELEASE [COMMAND...]      e.g. scripts/in-debian.sh 13 ./test.sh
#
# RELEASE is 12, 13 or testing (which moves every day: for a look at the next compilers, not for
# CI). The root is made once with debootstrap, from the mirror that this machine's apt uses, and
# kept in $TORVANE_DEBIAN_ROOTS (default /var/cache/torvane/debian) for later runs; a
# root whose making was cut short is made again. Packages installed inside stay in it. The command
# (default ./test.sh) runs as root in /src, a fresh clone of HEAD: uncommitted changes are not in
# it. TORVANE_IN_DEBIAN_SOURCE=DIR runs it in DIR instead (a work tree of its own: the builds land
# in it).
#
# Everything runs in a mount and PID namespace of its own: every mount and every process the run
# made ends with it, also when it fails or is interrupted. Needs root.
set -euo pipefail

release=${1:-}
case "$release" in
  12) codename=bookworm ;;
  13) codename=trixie ;;
  testing) codename=testing ;;
  *)
    echo "usage: $0 12|13|testing [COMMAND...]" >&2
    exit 2
    ;;
esac
shift
[ $# -eq 0 ] && set -- ./test.sh
if [ "$(id -u)" -ne 0 ]; then
  echo "$0: needs root (debootstrap, chroot and mounts)" >&2
  exit 2
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
root=${TORVANE_DEBIAN_ROOTS:-/var/cache/torvane/debian}/$release
made="$root/.torvane-root-made"

# The first Debian mirror in this machine's apt sources (one-line or deb822 format).
apt_mirror() {
  local sources
  sources=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  { grep -Eo '^deb +(\[[^]]*\] +)?[a-z]+://[^ ]+/debian/?( |$)' <<<"$sources" |
    grep -Eo '[a-z]+://[^ ]+' || true
    grep -E '^URIs:' <<<"$sources" | grep -Eo '[a-z]+://[^ ]+/debian/?$' || true
  } | head -n1 | sed 's:/$::'
}

make_root() {
  command -v debootstrap >/dev/null || {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq debootstrap
  }
  local mirror
  mirror=$(apt_mirror)
  [ -n "$mirror" ] || mirror=http://deb.debian.org/debian
  echo "in-debian: making a Debian $release ($codename) root in $root from $mirror"
  rm -rf "$root"
  mkdir -p "$root"
  debootstrap --variant=minbase --include=git,ca-certificates "$codename" "$root" \
    "$mirror" >"$root.debootstrap.log" 2>&1 || {
    tail -n 30 "$root.debootstrap.log" >&2
    exit 1
  }
  if [ "$codename" = testing ]; then
    echo "deb $mirror testing main" >"$root/etc/apt/sources.list"
    # A mirror's copy of testing may be older than its Release file's week of validity.
    echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99torvane-valid-until"
  else
    cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $codename main
deb $mirror $codename-updates main
deb ${mirror}-security $codename-security main
EOF
  fi
  # The suites build and test as root; git refuses a clone owned by another user otherwise.
  chroot "$root" git config --system safe.directory '*'
  touch "$made"
  rm -f "$root.debootstrap.log"
}

# One run makes the root while the others wait for it.
mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
flock 9
[ -e "$made" ] || make_root
flock -u 9

# Each run gets its own source folder beside the root, bound at /src, so that runs may overlap.
runs="$root.runs"
if [ "${TORVANE_IN_DEBIAN_INNER:-}" != 1 ]; then
  mkdir -p "$runs"
  for old in "$runs"/*; do
    [ -e "$old" ] && ! kill -0 "$(basename "$old")" 2>/dev/null && rm -rf "$old"
  done
  source_dir=${TORVANE_IN_DEBIAN_SOURCE:-}
  if [ -z "$source_dir" ]; then
    source_dir="$runs/$$"
    trap 'rm -rf "$source_dir"' EXIT
    git clone -q --no-hardlinks --no-checkout "$repo" "$source_dir"
    git -C "$source_dir" fetch -q origin HEAD
    git -C "$source_dir" checkout -q --detach FETCH_HEAD
  fi
  echo "in-debian: Debian $release, $(git -C "$source_dir" log -1 --format='commit %h (%s)'): $*"
  status=0
  TORVANE_IN_DEBIAN_INNER=1 TORVANE_IN_DEBIAN_SOURCE=$(realpath "$source_dir") \
    unshare --pid --fork --mount --propagation private --kill-child=KILL "$0" "$release" "$@" ||
    status=$?
  exit "$status"
fi

# Inside the namespaces. The root is a mount point of its own, so that namespaces made inside it
# (the session scripts' unshare) can change its propagation.
mount --rbind "$root" "$root"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount -t tmpfs -o mode=755 tmpfs "$root/run"
mkdir -p "$root/src"
mount --bind "$TORVANE_IN_DEBIAN_SOURCE" "$root/src"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# A clean environment: the command sees what a fresh Debian login as root would, plus CI's flag.
exec chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" CI="${CI:-}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c 'cd /src && exec "$@"' in-debian "$@"
