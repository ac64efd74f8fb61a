#!/usr/bin/env bash
# Installs what is missing, builds, and starts the client against the bundled demo backend.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
if [ -x "$root/scripts/run-demo.sh" ]; then
  exec "$root/scripts/run-demo.sh" "$@"
fi
exec "$root/build/bin/corvale" "$@"
