#!/usr/bin/env bash
# Installs what is missing, builds the client and the demo backend, and starts the client
# against the bundled demo backend. Arguments go to scripts/run-demo.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
exec "$root/scripts/run-demo.sh" "$@"
