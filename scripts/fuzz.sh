#!/usr/bin/env bash
# Builds the libFuzzer targets (clang-14, build-fuzz/) and runs them, one after another.
#   scripts/fuzz.sh TARGET SECONDS     one target, e.g. fuzz_catalog_pages 600
#   scripts/fuzz.sh all SECONDS        every target for SECONDS each (the test command uses a few)
# Each run starts from the checked-in seeds and regression inputs (fuzz/corpus/TARGET, only read) and
# keeps what it finds in build-fuzz/corpus/TARGET. A crash, a hang, a failed check or a sanitizer report
# fails the run; the input is left in build-fuzz/findings/TARGET/. Keep it in fuzz/corpus/TARGET once fixed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVALE_FUZZ_BUILD:-$root/build-fuzz}
jobs=${CORVALE_BUILD_JOBS:-$(nproc)}
all=(fuzz_catalog_pages fuzz_api_replies fuzz_url_paths fuzz_installer_name fuzz_auth_code fuzz_live_filters)

if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 TARGET|all SECONDS (targets: ${all[*]})" >&2
  exit 2
fi
if [ "$1" = all ]; then targets=("${all[@]}"); else targets=("$1"); fi

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVALE_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:exitcode=86"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87"
export QT_QPA_PLATFORM=offscreen HOME="$build/home" XDG_CONFIG_HOME="$build/home/.config"
mkdir -p "$build/home"
failed=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t" "$root/fuzz/corpus/$t"
  echo "== $t for ${2}s"
  leaks=1
  # The JavaScript engine keeps its objects in a heap of its own that LeakSanitizer does not scan, so
  # every object reachable only from JavaScript would read as a leak; memory errors are still checked.
  case $t in fuzz_auth_code | fuzz_live_filters) leaks=0 ;; esac
  dict=()
  [ -f "$root/fuzz/$t.dict" ] && dict=(-dict="$root/fuzz/$t.dict")
  # -timeout: one input running longer than 10 s is a hang.
  if ! ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=$leaks}" "$build/bin/$t" -detect_leaks=$leaks "${dict[@]}" \
      -max_total_time="$2" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$t/" "$build/corpus/$t" "$root/fuzz/corpus/$t" 2>"$build/findings/$t.log"; then
    tail -n 60 "$build/findings/$t.log"
    failed+=("$t")
  else
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/findings/$t.log" || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]} (inputs in $build/findings/)" >&2
  exit 1
fi
