#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
# The Windows-only sources must at least compile, and the Windows build must pick them.
"$root/scripts/check-windows-sources.sh"
cmake -P "$root/scripts/check-platform-selection.cmake"
cd "$root/build"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure "$@"
