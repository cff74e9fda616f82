#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit tests (also under
# AddressSanitizer and UndefinedBehaviorSanitizer), end-to-end tests on Xvfb with openbox and
# under the other X11 window managers, on headless sway, KDE Plasma and GNOME, sound tests on a
# headless PipeWire session, the benchmarks and the memory soak in a short mode, the translations
# and the Debian package.
#
#   ./test.sh [STAGE...]
#
# With no stage it runs them all. The stages: asan, clang (everything built with clang, warnings
# as errors), bench, soak, x11 (unit and end-to-end tests on Xvfb), wm (the X11 window managers:
# openbox, openbox with picom, xfwm4, KWin, mutter, i3), sound, wayland, kde, gnome, translations,
# package. .ci/run shares them between this machine and a second Debian release.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
all_stages=(asan clang bench soak x11 wm sound wayland kde gnome translations package)
stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=("${all_stages[@]}")
for s in "${stages[@]}"; do
  [[ " ${all_stages[*]} " == *" $s "* ]] || {
    echo "unknown stage: $s (stages: ${all_stages[*]})" >&2
    exit 2
  }
done
wanted() { [[ " ${stages[*]} " == *" $1 "* ]]; }

scripts/install-deps.sh test
# The tests read the program's own (Chinese) texts; only the language tests choose another locale.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES

echo "== $(. /etc/os-release && echo "$PRETTY_NAME"), $(c++ --version | head -n1)"
echo "== includes: the dependency rule, and no toolkit in the launcher's start library"
scripts/check-includes.py

# Every warning fails the build. The test build fetches its promotion page from a server the
# end-to-end tests run on loopback.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DTORVANE_TESTS=ON -DTORVANE_BENCH=ON \
  -DTORVANE_WERROR=ON -DTORVANE_PROMO_PAGE_URL=http://127.0.0.1:47831/promo.html >/dev/null
cmake --build build-test -j"$jobs"

if wanted asan; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANE_TESTS=ON \
    -DTORVANE_WERROR=ON -DTORVANE_SANITIZE=ON >/dev/null
  cmake --build build-asan -j"$jobs" --target torvane_unit_tests
  echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan -L unit --output-on-failure -j"$jobs"
fi

if wanted clang; then
  echo "== the whole tree built with $(clang++ --version | head -n1), every warning an error"
  CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DTORVANE_TESTS=ON \
    -DTORVANE_BENCH=ON -DTORVANE_WERROR=ON >/dev/null
  cmake --build build-clang -j"$jobs"
fi

if wanted bench; then
  echo "== benchmarks (short mode)"
  build-test/bench/torvane_bench --benchmark_filter=-Program --benchmark_min_time=0.05
  echo "== benchmarks of the real program on a 1920 x 1080 display (short mode)"
  TORVANE_BENCH_SHORT=1 TORVANE_TEST_SCREEN=1920x1080x24 scripts/with-display.sh \
    build-test/bench/torvane_bench --benchmark_filter=Program --benchmark_min_time=0.05
fi

if wanted soak; then
  # A minute per tool when run by hand: scripts/with-display.sh build-test/tests/torvane_soak_tests
  echo "== memory soak (short mode)"
  TORVANE_SOAK_SECONDS=10 scripts/with-display.sh ctest --test-dir build-test -L soak \
    --output-on-failure
fi

if wanted x11; then
  echo "== all tests: unit and end-to-end on X11"
  scripts/with-display.sh ctest --test-dir build-test --output-on-failure --timeout 300 \
    -LE 'soak|wm|wayland|gnome|kde|sound'
fi

if wanted wm; then
  echo "== end-to-end tests under the X11 window managers, each on a display of its own"
  ctest --test-dir build-test -L wm --output-on-failure --timeout 300
fi

if wanted sound; then
  echo "== sound on a headless PipeWire session, tools driven on Xvfb"
  scripts/with-display.sh ctest --test-dir build-test -L sound --output-on-failure --timeout 300
fi

if wanted wayland; then
  echo "== end-to-end tests on Wayland (headless sway)"
  scripts/with-wayland.sh ctest --test-dir build-test -L wayland --output-on-failure --timeout 300
fi

if wanted kde; then
  echo "== end-to-end tests on KDE Plasma (headless KWin and KDE's portal)"
  scripts/with-kde.sh ctest --test-dir build-test -L kde --output-on-failure --timeout 300
fi

if wanted gnome; then
  echo "== end-to-end tests on GNOME (headless gnome-shell, its own session)"
  ctest --test-dir build-test -L gnome --output-on-failure --timeout 300
fi

if wanted translations; then
  echo "== translations: every text the user reads has its English"
  scripts/check-translations.sh
fi

if wanted package; then
  echo "== Debian package: built from a clean copy, lintian, AppStream, installed and removed"
  scripts/check-package.sh build-test/tests/torvane_e2e_tests
fi
