#!/usr/bin/env bash
# Checks what `torvane --help`, `--version` and a wrong argument print and return, in Chinese and in
# English, with no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set.
#   scripts/check-command-line.sh <torvane binary>
set -euo pipefail
binary=$1
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failures=0

# arguments | LANG | exit code | stream that must hold the text (the other stays empty) | text
cases=(
  "--help|en_US.UTF-8|0|out|Usage: torvane [--help | --version]"
  "--help|en_US.UTF-8|0|out|TORVANE_WAYLAND_CAPTURE=portal"
  "--help|en_US.UTF-8|0|out|click \"Exit\" and confirm"
  "--help|en_US.UTF-8|0|out|brings the running Torvane"
  "--help|de_DE.UTF-8|0|out|Usage: torvane"
  "--help|zh_CN.UTF-8|0|out|用法：torvane [--help | --version]"
  "--help|C|0|out|TORVANE_WAYLAND_CAPTURE=portal"
  "--help||0|out|点“退出”并确认"
  "-h|en_US.UTF-8|0|out|Usage: torvane"
  "--version|en_US.UTF-8|0|out|torvane 3.0"
  "--version|C|0|out|torvane 3.0"
  "--frobnicate|en_US.UTF-8|2|err|torvane: invalid argument '--frobnicate'"
  "--frobnicate|en_US.UTF-8|2|err|Usage: torvane [--help | --version]"
  "--frobnicate|C|2|err|torvane：无效的参数“--frobnicate”"
  "--help --version|en_US.UTF-8|2|err|torvane: invalid argument '--version'"
  "--help x|en_US.UTF-8|2|err|torvane: invalid argument 'x'"
)
for case in "${cases[@]}"; do
  IFS='|' read -r arguments lang code stream text <<<"$case"
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG \
    ${lang:+LANG=$lang} "$binary" $arguments >"$out" 2>"$err" && got=0 || got=$?
  shown=$out quiet=$err
  [ "$stream" = err ] && shown=$err quiet=$out
  if [ "$got" != "$code" ] || ! grep -qF -- "$text" "$shown" || [ -s "$quiet" ]; then
    echo "FAIL: torvane $arguments (LANG=${lang:-unset}): exit $got, want $code and \"$text\" on std$stream"
    sed 's/^/   out: /' "$out"
    sed 's/^/   err: /' "$err"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "   ${#cases[@]} command lines as expected"
exit "$failures"
