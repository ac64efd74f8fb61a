#!/usr/bin/env bash
# Compiles platform/win/ with the mingw-w64 cross compiler, when it is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=x86_64-w64-mingw32-g++-posix
if ! command -v "$cxx" >/dev/null; then
  echo "windows sources: $cxx not installed, skipped"
  exit 0
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for f in "$root"/platform/win/*.cpp; do
  [ -e "$f" ] || continue
  "$cxx" -std=c++20 -Wall -Wextra -I"$root" -c "$f" -o "$out/$(basename "$f").o"
done
echo "windows sources: compiled"
