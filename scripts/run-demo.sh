#!/usr/bin/env bash
# Runs the client against the demo backend: builds what is out of date, generates the demo
# media when missing, starts corvale-devserver on a free local port, starts the client with
# CORVALE_API_BASE_URL pointing at it, and stops the server when the client exits.
# Installs nothing (scripts/run.sh does that first).
#
#   scripts/run-demo.sh [devserver options] [-- client arguments]
#
# Devserver options are listed by build/bin/corvale-devserver --help, for example
#   scripts/run-demo.sh --access-ttl 30 --fault '/me/catalog/live=500,times:1'
#   scripts/run-demo.sh --offer-update 9.9.9
# With --offer-update the client is built to trust the demo backend's published demo installer
# key (CORVALE_TRUST_DEMO_INSTALLER_KEY=ON), so the signed placeholder installer it offers can
# be started; without it the build trusts only its own keys. The placeholder writes a line into
# $CORVALE_DEMO_INSTALLER_MARKER, which this script shows once the client has quit.
# The build folder is build/ (or $CORVALE_BUILD_DIR).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVALE_BUILD_DIR:-$root/build}

server_args=()
client_args=()
trust_demo_key=OFF
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then
    shift
    client_args=("$@")
    break
  fi
  case "$1" in
    --offer-update|--offer-update=*) trust_demo_key=ON ;;
  esac
  server_args+=("$1")
  shift
done

echo "building corvale and corvale-devserver in $build" >&2
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORVALE_TRUST_DEMO_INSTALLER_KEY="$trust_demo_key" >/dev/null
else
  trusted=$(sed -n 's/^CORVALE_TRUST_DEMO_INSTALLER_KEY:BOOL=//p' "$build/CMakeCache.txt" 2>/dev/null)
  if [ "${trusted:-OFF}" != "$trust_demo_key" ]; then
    # Only the update code is rebuilt for the change.
    cmake -S "$root" -B "$build" -DCORVALE_TRUST_DEMO_INSTALLER_KEY="$trust_demo_key" >/dev/null
  fi
fi
if [ "$trust_demo_key" = ON ]; then
  echo "this build trusts the demo installer key (CORVALE_TRUST_DEMO_INSTALLER_KEY=ON)" >&2
fi
cmake --build "$build" --target corvale corvale-devserver -- -j"$(nproc)" >/dev/null

server="$build/bin/corvale-devserver"
client="$build/bin/corvale"

case " ${server_args[*]-} " in
  *" --no-media "*) ;;
  *) "$server" --prepare-media "${server_args[@]}" ;;
esac

logdir="${XDG_CACHE_HOME:-$HOME/.cache}/corvale-devserver"
mkdir -p "$logdir"
log="$logdir/demo-server.log"
: >"$log"
marker="$logdir/demo-installer.marker"
rm -f "$marker"

server_pid=""
stop_server() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill -TERM "$server_pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  server_pid=""
}
trap stop_server EXIT
trap 'stop_server; exit 130' INT
trap 'stop_server; exit 143' TERM

# --port 0 first: a --port among the caller's options wins.
"$server" --port 0 "${server_args[@]}" >"$log" 2>&1 &
server_pid=$!

base=""
for _ in $(seq 1200); do
  base=$(sed -n 's/^listening on \(http:\/\/127\.0\.0\.1:[0-9]*\).*/\1/p' "$log" | head -n 1)
  [ -n "$base" ] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "corvale-devserver stopped before it was ready:" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$base" ]; then
  echo "corvale-devserver did not start within 120 s; see $log" >&2
  exit 1
fi

api="$(sed -n 's/^API base URL: \(.*\)$/\1/p' "$log" | head -n 1)"
api=${api:-$base}
echo "demo backend: $api (log: $log, switches: $base/__control)"

status=0
CORVALE_DEMO_INSTALLER_MARKER="$marker" CORVALE_API_BASE_URL="$api" "$client" "${client_args[@]}" || status=$?
stop_server
if [ "$trust_demo_key" = ON ]; then
  # The installer runs on its own, started just before the client quit.
  for _ in $(seq 10); do
    [ -s "$marker" ] && break
    sleep 0.1
  done
  if [ -s "$marker" ]; then
    echo "update installed: $(cat "$marker")"
  fi
fi
exit "$status"
