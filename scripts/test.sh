#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X display, then (with no
# arguments) the assurance stages: the sanitizer build and its tests (scripts/sanitize.sh) and a short
# run of every fuzz target (scripts/fuzz.sh). CORVALE_ASSURANCE=0 leaves those two out. Arguments go
# to ctest (e.g. -L api) and run only the ordinary tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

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
    (cd "$root/build" && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure "$@")
}

stage tests tests "$@"
if [ $# -eq 0 ] && [ "${CORVALE_ASSURANCE:-1}" = 1 ]; then
  stage sanitizers "$root/scripts/sanitize.sh"
  stage fuzzing "$root/scripts/fuzz.sh" all "${CORVALE_FUZZ_SECONDS:-5}"
  stage wine "$root/scripts/wine-tests.sh"
fi
printf 'stage time: %s\n' "${times[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
