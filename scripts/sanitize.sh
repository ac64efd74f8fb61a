#!/usr/bin/env bash
# The sanitizer stage: a GCC AddressSanitizer + LeakSanitizer + UndefinedBehaviorSanitizer build of the
# whole tree (build-asan/, the QML module included), then the tests: those without a window first, then
# the window tests on the software renderer. Any sanitizer report fails the test that made it, and so the
# run. Arguments go to ctest; CORVALE_SANITIZE_TESTS=REGEX builds and runs only the tests whose names match.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVALE_ASAN_BUILD:-$root/build-asan}
jobs=${CORVALE_BUILD_JOBS:-$(nproc)}

# Left out: the packaging check (it builds a package, not code); the demo backend's real-time playback
# check and the end-to-end playback checks that measure seconds of playback, which the sanitizers'
# slowdown makes miss; the films' end-to-end test, whose moving-picture checks compare the screen a
# second apart while Mesa's softpipe (below) draws libVLC's picture far slower than that; and the soak
# tests (thousands of cycles; their own stage runs them); the private-data test, whose full-disk case
# starts a film in the real client by keys within a time the sanitized client does not keep.
exclude='^(playback_e2e_test|playback_devserver_test|desktop_package_test|soak_real_libvlc_test|soak_playback_test|devserver_libvlc_test|vod_e2e_test|app_private_data_test)$'
# The window tests: everything labelled ui and every test on a display (labelled window by the tests'
# CMake function).
windows='^(ui|window)$'
# Those that play media with Debian's libVLC (below): a new such test is named here.
real='^(media_real_libvlc_test|live_page_e2e_test|personal_e2e_test|packages_e2e_test|a11y_tree_test)$'

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVALE_SANITIZE=ON >/dev/null
cd "$build"
# Only the programs those tests run (each test's program is the target of the same name), the fakes, the
# demo backend and the client; no benchmarks.
only=()
[ -n "${CORVALE_SANITIZE_TESTS:-}" ] && only=(-R "$CORVALE_SANITIZE_TESTS")
mapfile -t named < <(ctest -N -E "$exclude" "${only[@]}" | sed -n 's/^ *Test *#[0-9]*: //p' |
  sed -e 's/^desktop_session_without_bus$/desktop_session_test/' -e 's/^media_native_surface_scaled_test$/media_native_surface_test/' |
  sort -u)
# Tests that run a script (the lint, the screen-reader walk) have no program of their own to build.
targets=()
for t in "${named[@]}"; do
  ninja -t query "$t" >/dev/null 2>&1 && targets+=("$t")
done
cmake --build . -j"$jobs" --target "${targets[@]}" corvale_fakevlc_all corvale-devserver corvale
jobs_test=${CORVALE_TEST_JOBS:-$(($(nproc) + 1))}

# halt_on_error=0 would let a leaking or misbehaving process exit 0: every report ends the process with
# a status of its own. Leaks are suppressed only inside libraries that never call back into our code.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:exitcode=86:detect_stack_use_after_return=0:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0:exitcode=86"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87"
# Mesa's llvmpipe dead-locked under the sanitizers' unwinding; softpipe does not.
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=softpipe
# The tests of each kind, by name (a kind with none chosen is skipped).
names() { ctest -N "$@" | sed -n 's/^ *Test *#[0-9]*: //p'; }
pick() { # pick INCLUDE_REGEX EXCLUDE_REGEX: the chosen tests matching one and not the other, as a ctest -R
  local list
  list=$(names "${only[@]}" | grep -E "$1" | grep -Ev "$2|$exclude" | paste -sd'|' || true)
  [ -z "$list" ] || echo "^($list)\$"
}
labelled_ui=$(names -L "$windows" | paste -sd'|')
plain=$(pick '.' "$real|^($labelled_ui)\$")
windowed=$(pick "^($labelled_ui)\$" "$real")
playing=$(pick "$real" '^$')
status=0
run() { # run REGEX [VAR=VALUE...]: those tests with the sanitizers' options plus these
  local regex=$1
  shift
  [ -n "$regex" ] || return 0
  env "$@" ctest --output-on-failure -j"$jobs_test" -R "$regex" || status=1
}
run "$plain"

# The window tests. Leak checking is off for them: Qt Quick keeps every image it decoded in a process-wide
# cache that it never frees, and the QML engine keeps its objects in a heap of its own that LeakSanitizer
# does not scan, from code it compiled at run time (no module to name), so every window test reports
# blocks that are neither ours nor lost. Every other memory error and undefined behaviour still fails
# them; the tests without a window check our own objects' leaks above. Qt Quick draws with its software
# renderer.
run "$windowed" QT_QUICK_BACKEND=software "ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}"

# The tests that load Debian's libVLC and its plugins: libVLC's adaptive demuxer frees with free() what it
# allocated with new, and plugins unloaded at the end leave blocks no stack can be told apart in. Those
# two checks are off for these tests only; every other memory error and undefined behaviour still fails
# them, and the fake libVLC tests check our handling of libVLC's handles and leaks.
run "$playing" QT_QUICK_BACKEND=software \
  "ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}:alloc_dealloc_mismatch=0"
exit $status
