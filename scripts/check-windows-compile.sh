#!/usr/bin/env bash
# Every client source compiled for Windows, to syntax only: each translation unit's own compile line
# from the Linux build (compile_commands.json), with mingw-w64 in place of the compiler, the Windows
# definitions Qt's build gives a MinGW target, Qt's win32-g++ platform headers and Debian's Qt headers.
# The Qt-dependent sources' Q_OS_WIN branches are compiled nowhere else. What it cannot show: linking,
# the generated moc/rcc/qmlcache sources, MSVC (README, "Windows builds").
#
#   check-windows-compile.sh [build dir]     (default: build/; CORVALE_BUILD_JOBS sets the parallelism)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
jobs=${CORVALE_BUILD_JOBS:-8}
cxx=x86_64-w64-mingw32-g++-posix
command -v "$cxx" >/dev/null || { echo "windows compile: $cxx is missing (scripts/install-deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$SECONDS
cmake -DBUILD="$build" -DOUT="$work/lines" -P "$root/scripts/windows-compile-lines.cmake"

# Headers of libraries the Windows build takes from its own prefix; Debian keeps them in /usr/include,
# which mingw must not search as a whole (glibc's headers are there).
mkdir -p "$work/include"
ln -s /usr/include/sodium.h /usr/include/sodium "$work/include/"

qt_specs=$(sed -n 's/.*-isystem \([^ ]*\)\/mkspecs\/linux-g++ .*/\1\/mkspecs/p' "$work/lines" | head -n 1)
[ -d "$qt_specs/win32-g++" ] || { echo "windows compile: no win32-g++ in $qt_specs" >&2; exit 1; }

# One line per unit: the Linux command rewritten for mingw. Code generation, output and dependency
# options go; definitions the Linux build sets only for itself go (CORVALE_SYSTEM_LIBDIR: media/; the
# hardening set of cmake/CorvaleHardening.cmake, which a Windows build does not take).
n=0
while IFS=$'\t' read -r file command; do
  n=$((n + 1))
  read -r -a words <<<"$command"
  out=("$cxx")
  skip=0
  for w in "${words[@]:1}"; do
    if [ $skip = 1 ]; then skip=0; continue; fi
    case $w in
      -o|-MF|-MT|-MQ) skip=1 ;;
      -c|-MD|-MMD|-fPIC|-fPIE|-fpic|-fpie|-fstack-protector*|-fsanitize*|-fno-sanitize*|-g*|-Wl,*) ;;
      -DCORVALE_SYSTEM_LIBDIR=*|-D_FORTIFY_SOURCE=*|-U_FORTIFY_SOURCE) ;;
      */mkspecs/linux-g++) out+=("$qt_specs/win32-g++") ;;
      *) out+=("$w") ;;
    esac
  done
  out+=(-DUNICODE -D_UNICODE -DWIN32 -DWIN64 -DMINGW_HAS_SECURE_API=1 -isystem "$work/include" -fsyntax-only)
  printf '%s\n' "${out[*]}" >"$work/unit.$n.sh"
  printf '%s\n' "$file" >"$work/unit.$n.file"
done <"$work/lines"
[ "$n" -gt 0 ] || { echo "windows compile: no client source in $build/compile_commands.json" >&2; exit 1; }

# The directory of each command is the build's; the lines hold only absolute paths and quoted values,
# so each is run by the shell as the build would.
seq "$n" | xargs -P "$jobs" -I{} sh -c \
  'cd "$1" && sh "$2/unit.$3.sh" >"$2/unit.$3.log" 2>&1 || touch "$2/unit.$3.failed"' _ "$build" "$work" {}

failed=0
for f in "$work"/unit.*.failed; do
  [ -e "$f" ] || continue
  failed=$((failed + 1))
  i=${f%.failed}
  echo "windows compile: FAILED $(cat "$i.file")" >&2
  head -n 40 "$i.log" >&2
done
for i in $(seq "$n"); do
  # Warnings are reported (they are the Windows build's), not fatal: the Linux build owns -Werror.
  [ -e "$work/unit.$i.failed" ] || [ ! -s "$work/unit.$i.log" ] || {
    echo "windows compile: warnings in $(cat "$work/unit.$i.file")"
    head -n 20 "$work/unit.$i.log"
  }
done
echo "windows compile: $((n - failed)) of $n client sources compiled for Windows in $((SECONDS - start)) s"
[ "$failed" -eq 0 ]
