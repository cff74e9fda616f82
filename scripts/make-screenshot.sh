#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture of Torvane in use, with the end-to-end harness on
# a private Xvfb display: a drawn desktop, the palette, and the marks of several tools on it.
#   scripts/make-screenshot.sh [build folder]   (default build-test, configured with tests on)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build-test}
cmake --build "$build" -j2 --target torvane torvane_program torvane_e2e_tests
TORVANE_SCREENSHOT="$repo/docs/screenshot.png" "$repo/scripts/with-display.sh" \
  "$build/tests/torvane_e2e_tests" --gtest_filter='ReadmeScreenshot.*'
echo "wrote docs/screenshot.png"
