#!/usr/bin/env bash
# Fuzzes every parser of outside bytes for SECONDS each (default 60), one target after another on
# one core, and prints the executions each one ran. Builds with clang into build-fuzz/. Exits
# non-zero when a target crashes, leaks, runs out of its memory budget or hangs; the input that did
# it is left in build-fuzz/findings/.
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz

missing=()
for p in clang libclang-rt-14-dev libjpeg62-turbo-dev libgif-dev imagemagick sox cmake make; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DTORVANE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build "$build" -j2 >/dev/null

seeds=$build/seeds
rm -rf "$seeds"
"$root/scripts/make-fuzz-corpus.sh" "$seeds"

# A picture may take the whole decode budget (256 MiB picture and 320 MiB working memory); any
# single allocation beyond it is a finding.
declare -A extra=([picture]="-malloc_limit_mb=330 -rss_limit_mb=3072")
status=0
mkdir -p "$build/findings"
for target in picture cursor wav toolbar_entry gbk_text; do
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  log=$build/findings/$target.log
  # shellcheck disable=SC2086
  if "$build/fuzz/fuzz_$target" "$corpus" "$seeds/$target" -max_total_time="$seconds" \
    -timeout=60 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    ${extra[$target]:-} >"$log" 2>&1; then
    result=ok
  else
    result="FOUND SOMETHING (see $log)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "$target: ${runs:-?} executions in ${seconds}s: $result"
done
exit $status
