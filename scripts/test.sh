#!/usr/bin/env bash
# Installs what is missing, builds, and runs the ordinary tests in parallel (every test but the soak
# tests; each window test on an X display of its own), then (with no arguments) the assurance stages:
# the soak tests, the sanitizer build and its tests (scripts/sanitize.sh, window tests included) and a
# short run of every fuzz target (scripts/fuzz.sh). CORVALE_ASSURANCE=0 leaves those out. Arguments go
# to ctest (e.g. -L api, -L soak) and run only the tests they choose. CORVALE_TEST_JOBS sets how many tests run at
# once (default: one more than the machine has cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=${CORVALE_TEST_JOBS:-$(($(nproc) + 1))}

failed=()
times=()
stage() { # stage NAME COMMAND...: runs on after a failure so that one run reports every stage
  local name=$1 start=$SECONDS
  shift
  if ! "$@"; then failed+=("$name"); fi
  times+=("$name: $((SECONDS - start)) s")
}

# Chained with && because `set -e` does not apply inside a function called as a condition.
tests() {
  "$root/scripts/build.sh" &&
    # The Windows-only sources must at least compile, and the Windows build must pick them.
    "$root/scripts/check-windows-sources.sh" &&
    cmake -P "$root/scripts/check-platform-selection.cmake" &&
    # With no arguments every test but the soak tests; arguments choose (-L soak runs those).
    (cd "$root/build" && if [ $# -eq 0 ]; then set -- -LE soak; fi && ctest --output-on-failure -j"$jobs" "$@")
}
# Long runs of many cycles (memory, released objects), apart from the ordinary stage.
soak() { (cd "$root/build" && ctest --output-on-failure -j"$jobs" -L soak); }

stage tests tests "$@"
if [ $# -eq 0 ] && [ "${CORVALE_ASSURANCE:-1}" = 1 ]; then
  stage soak soak
  stage sanitizers "$root/scripts/sanitize.sh"
  stage fuzzing "$root/scripts/fuzz.sh" all "${CORVALE_FUZZ_SECONDS:-5}"
  stage wine "$root/scripts/wine-tests.sh"
fi
printf 'stage time: %s\n' "${times[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
