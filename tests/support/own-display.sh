#!/usr/bin/env bash
# Runs a command on an X display of its own: window tests run in parallel, and each has the whole
# screen and the one pointer to itself. Xvfb picks the free display number itself (-displayfd), so
# two tests starting at once can never race for the same one.
#   own-display.sh [-s WIDTHxHEIGHTxDEPTH] COMMAND [ARGS...]
set -euo pipefail
screen=1920x1080x24
if [ "${1:-}" = -s ]; then
  screen=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [-s WxHxD] COMMAND [ARGS...]" >&2; exit 2; }

fifo=$(mktemp -u "${TMPDIR:-/tmp}/own-display.XXXXXX")
mkfifo -m 600 "$fifo"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -f "$fifo"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The number arrives once the server accepts connections; an empty read means it died first.
number=""
read -r -t 30 number <"$fifo" || true
if ! [[ $number =~ ^[0-9]+$ ]]; then
  echo "own-display: Xvfb did not start" >&2
  exit 1
fi
unset XAUTHORITY
export DISPLAY=":$number"
"$@" &
child=$!
# Passed on so that ctest's timeout ends the test, not just this launcher.
trap 'kill -TERM "$child" 2>/dev/null; wait "$child"; exit 143' TERM
trap 'kill -INT "$child" 2>/dev/null; wait "$child"; exit 130' INT
set +e
wait "$child"
status=$?
exit $status
