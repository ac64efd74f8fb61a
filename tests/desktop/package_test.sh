#!/usr/bin/env bash
# The Linux package from end to end: CPack builds the .deb, it is unpacked into a temporary
# root, its desktop entry, metadata, icons and dependencies are checked, and the unpacked client
# starts against the demo backend on the X display with a fresh home, writing its trace and
# settings into the user's folders (never beside the installed executable).
#
#   package_test.sh <build dir> <corvale-devserver>
set -euo pipefail
build=$1
devserver=$2
id=tv.corvale.CorvalePro

work=$(mktemp -d)
server_pid=""
client_pid=""
cleanup() {
  for pid in $client_pid $server_pid; do
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package's inputs are up to date (a no-op after the full build).
cmake --build "$build" --target corvale corvale_icons >/dev/null
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log") ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for p in libqt6core6 libqt6quick6 libqt6dbus6 qml6-module-qtquick-controls libqt6sql6-sqlite \
         libvlc5 vlc-plugin-base vlc-plugin-video-output libsodium23; do
  grep -qx "$p" <<<"$depends" || fail "the package does not depend on $p"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
[ -x "$root/usr/bin/corvale" ] || fail "no executable in usr/bin"
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
grep -q "^Name\[tr\]=" "$root/usr/share/applications/$id.desktop" || fail "no Turkish name"
for s in 16 22 24 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${s}x${s}/apps/$id.png"
  file "$icon" | grep -q "PNG image data, $s x $s" || fail "icon $icon: $(file -b "$icon" 2>&1)"
done
[ -s "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
# Nothing of the build's tests or tools went in.
extra=$(cd "$root" && find . -type f | grep -v -e '^./usr/bin/corvale$' -e '^./usr/share/' || true)
[ -z "$extra" ] || fail "unexpected files: $extra"
# Installed under /usr the executable's folder is not the user's; make it as unwritable here.
chmod a-w "$root/usr/bin"

home=$work/home
mkdir -p "$home" "$work/run"
chmod 700 "$work/run"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$home/.asoundrc"

# Made before the server starts: it opens the file itself a moment later, and a loop reading a file that
# is not there yet would end the script (set -e with pipefail).
: >"$work/server.log"
"$devserver" --port 0 --no-media --quiet --channels 40 --movies 12 --series 3 \
  --state "$work/state.json" --health-log "$work/health.jsonl" >"$work/server.log" 2>&1 &
server_pid=$!
base=""
for _ in $(seq 300); do
  base=$(sed -n 's/^API base URL: \(.*\)$/\1/p' "$work/server.log" | head -n 1)
  [ -z "$base" ] && base=$(sed -n 's/^listening on \(http:\/\/127\.0\.0\.1:[0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
  [ -n "$base" ] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log" >&2; fail "demo backend stopped"; }
  sleep 0.1
done
[ -n "$base" ] || fail "demo backend did not start"

env -i PATH="$PATH" DISPLAY="${DISPLAY:-}" XAUTHORITY="${XAUTHORITY:-}" HOME="$home" \
  XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb PULSE_SERVER=none CORVALE_API_BASE_URL="$base" \
  "$root/usr/bin/corvale" >"$work/client.log" 2>&1 &
client_pid=$!

trace="$home/.local/share/Corvale/Corvale Pro/corvale-startup.log"
for _ in $(seq 600); do
  if [ -f "$trace" ] && grep -q "^startup: post-show visible=1 exposed=1" "$trace" && grep -q "^startup: first-frame" "$trace"; then
    break
  fi
  kill -0 "$client_pid" 2>/dev/null || { cat "$work/client.log" >&2; fail "the client stopped"; }
  sleep 0.1
done
[ -f "$trace" ] || { cat "$work/client.log" >&2; fail "no trace in the user's folder"; }
cat "$trace"
grep -q "^startup: first-frame" "$trace" || fail "the window never drew"
grep -q "qml-warning" "$trace" && fail "QML warnings in the trace"
[ "$(ls "$root/usr/bin")" = "corvale" ] || fail "files written beside the executable: $(ls "$root/usr/bin")"
grep -q "baseUrl=$base" "$home/.config/Corvale/Corvale Pro.conf" || fail "settings not in the user's folder"
kill -0 "$client_pid" || fail "the client did not keep running"
echo "package: built, valid, and the installed client starts"
