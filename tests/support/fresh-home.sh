#!/usr/bin/env bash
# Runs a test in a HOME emptied for this run: a test never reads what an earlier run of it (or of an
# older build) left in its settings or data. The demo backend's generated media is shared between the
# tests through a link, since making it takes seconds and it never changes.
#   fresh-home.sh HOME SHARED_MEDIA COMMAND [ARGS...]
set -euo pipefail
home=$1 media=$2
shift 2
rm -rf -- "$home"
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache/corvale-devserver" "$home/run" "$home/tmp" "$media"
chmod 700 "$home/run"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$home/.asoundrc"
ln -s "$media" "$home/.cache/corvale-devserver/media"
exec "$@"
