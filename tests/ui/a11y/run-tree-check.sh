#!/usr/bin/env bash
# The screen-reader check: the shipped client against the demo backend on a display of its own,
# on a private session bus with the accessibility bus, walked with pyatspi.
#   run-tree-check.sh CORVALE DEVSERVER SCRIPT
set -euo pipefail
client=$1 devserver=$2 script=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/a11y-check.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Every run is a first start: a home of its own (the media stay where the test's home has them).
media="${HOME}/.cache/corvale-devserver/media"
asoundrc="${HOME}/.asoundrc"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
[ -f "$asoundrc" ] && cp "$asoundrc" "$HOME/.asoundrc"

# The accessibility bus and its registry (a desktop session starts them; here we do).
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || { echo "at-spi2-core is not installed" >&2; exit 1; }
"$launcher" --launch-immediately &
pids+=($!)
sleep 0.5

"$devserver" --port 0 --media-dir "$media" --state "$work/state.json" --health-log "$work/health.jsonl" --channels 40 --movies 40 --series 8 \
  >"$work/devserver.log" 2>&1 &
pids+=($!)
base=""
for _ in $(seq 1 100); do
  base=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/devserver.log" | head -1 || true)
  [ -n "$base" ] && break
  sleep 0.1
done
[ -n "$base" ] || { echo "the demo backend did not start"; cat "$work/devserver.log"; exit 1; }

export CORVALE_API_BASE_URL=$base
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export QT_QPA_PLATFORM=xcb
"$client" >"$work/client.log" 2>&1 &
client_pid=$!
pids+=($client_pid)

status=0
/usr/bin/python3 "$script" --pid "$client_pid" || status=$?
if [ $status -ne 0 ]; then
  echo "---- client output"; tail -40 "$work/client.log"
fi
exit $status
