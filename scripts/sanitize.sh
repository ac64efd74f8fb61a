#!/usr/bin/env bash
# The sanitizer stage: a GCC AddressSanitizer + LeakSanitizer + UndefinedBehaviorSanitizer build of the
# core and the tests that need no window (build-asan/), then those tests. Any sanitizer report fails
# the test that made it, and so the run. Arguments go to ctest; CORVALE_SANITIZE_TESTS=REGEX builds and
# runs only the tests whose names match.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVALE_ASAN_BUILD:-$root/build-asan}
jobs=${CORVALE_BUILD_JOBS:-$(nproc)}

# Everything but the window tests (their threaded render loop and software GL make them slow under the
# sanitizers, and those labelled "ui" would need the whole QML module built with the sanitizers too),
# the packaging check (it builds a package, not code) and the demo backend's real-time playback check
# (it measures seconds of playback, which the sanitizers' slowdown makes miss).
labels='^(api|media|playback|store|desktop|app|devserver|soak)$'
windows='^ui$'
exclude='^(playback_e2e_test|playback_devserver_test|media_native_surface_test|media_native_surface_scaled_test|desktop_window_test|desktop_instance_test|desktop_package_test|app_run_test|app_broken_document_test|soak_real_libvlc_test|devserver_libvlc_test)$'

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVALE_SANITIZE=ON >/dev/null
cd "$build"
# Only the programs those tests run (each test's program is the target of the same name), the fakes and
# the demo backend; no window application, no benchmarks.
only=()
[ -n "${CORVALE_SANITIZE_TESTS:-}" ] && only=(-R "$CORVALE_SANITIZE_TESTS")
mapfile -t targets < <(ctest -N -L "$labels" -LE "$windows" -E "$exclude" "${only[@]}" | sed -n 's/^ *Test *#[0-9]*: //p' |
  sed 's/^desktop_session_without_bus$/desktop_session_test/' | sort -u)
cmake --build . -j"$jobs" --target "${targets[@]}" corvale_fakevlc_all corvale-devserver

# halt_on_error=0 would let a leaking or misbehaving process exit 0: every report ends the process with
# a status of its own. Leaks are suppressed only inside libraries that never call back into our code.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:exitcode=86:detect_stack_use_after_return=0:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0:exitcode=86"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87"
# Mesa's llvmpipe dead-locked under the sanitizers' unwinding; softpipe does not.
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=softpipe
# The tests that load Debian's libVLC and its plugins run on their own: libVLC's adaptive demuxer frees
# with free() what it allocated with new, and plugins unloaded at the end leave blocks no stack can be
# told apart in. Those two checks are off for these tests only; every other memory error and undefined
# behaviour still fails them, and the fake libVLC tests check our handling of libVLC's handles and leaks.
real=media_real_libvlc_test
status=0
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -L "$labels" -LE "$windows" -E "$exclude|^$real\$" "${only[@]}" "$@" ||
  status=1
if [[ $real =~ ${CORVALE_SANITIZE_TESTS:-.} ]]; then
  ASAN_OPTIONS="$ASAN_OPTIONS:alloc_dealloc_mismatch=0:detect_leaks=0" xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --output-on-failure -R "^$real\$" "$@" || status=1
fi
exit $status
