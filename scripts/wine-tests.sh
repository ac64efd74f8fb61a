#!/usr/bin/env bash
# The Wine stage: the Windows platform layer (platform/win/) built with mingw-w64 into small test
# programs (tests/wine/) and run under Debian's wine64, headless, in a fresh Wine prefix that is
# removed afterwards. Installs Wine when it is missing (scripts/install-deps.sh --wine).
# Each program prints a line per check and notes where Wine differs from Windows.
#
#   wine-tests.sh [program name ...]      (default: every program; CORVALE_WINE_BUILD sets the folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${CORVALE_WINE_BUILD:-$root/build-wine}
"$root/scripts/install-deps.sh" --wine
cxx=x86_64-w64-mingw32-g++-posix
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)

# Each program with the platform sources it tests and the system libraries they link.
declare -A sources=(
  [secret_protection_test]="platform/win/SecretProtectionWin.cpp"
  [single_instance_test]="platform/win/SingleInstanceWin.cpp"
  [installer_trust_test]="platform/win/InstallerTrustWin.cpp"
  [sleep_inhibitor_test]="platform/win/SleepInhibitorWin.cpp"
  [termination_events_test]="platform/win/TerminationEvents.cpp"
)
declare -A libraries=(
  [secret_protection_test]="-lcrypt32"
  [installer_trust_test]="-lwintrust -lcrypt32 -lshell32"
)
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(secret_protection_test single_instance_test installer_trust_test
                                       sleep_inhibitor_test termination_events_test)

start=$SECONDS
mkdir -p "$out"
# Statically linked: nothing of mingw's runtime needs to be found in the prefix.
flags=(-std=c++20 -O1 -Wall -Wextra -Werror -static -I"$root")
pids=()
for p in "${programs[@]}"; do
  [ -n "${sources[$p]+x}" ] || { echo "wine: no program $p" >&2; exit 2; }
  # shellcheck disable=SC2086
  "$cxx" "${flags[@]}" "$root/tests/wine/$p.cpp" ${sources[$p]/#/$root/} -o "$out/$p.exe" ${libraries[$p]:-} &
  pids+=($!)
done
"$cxx" "${flags[@]}" "$root/tests/wine/installer_stub.cpp" -o "$out/installer_stub.exe" &
pids+=($!)
for pid in "${pids[@]}"; do wait "$pid"; done

# The installer check's inputs: the stand-in installer unsigned, signed by a certificate made for this
# run, and signed with one byte of its code changed afterwards.
certs=$(mktemp -d)
prefix=$(mktemp -d)
cleanup() {
  WINEPREFIX=$prefix "${wine%64}server64" -k 2>/dev/null || WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$certs" "$prefix"
}
trap cleanup EXIT
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Corvale Pro test signing" \
  -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
  -keyout "$certs/key.pem" -out "$certs/cert.pem" 2>/dev/null
rm -f "$out/installer_signed.exe" "$out/installer_tampered.exe"
osslsigncode sign -certs "$certs/cert.pem" -key "$certs/key.pem" -h sha256 -n "Corvale Pro" \
  -in "$out/installer_stub.exe" -out "$out/installer_signed.exe" >/dev/null
cp "$out/installer_signed.exe" "$out/installer_tampered.exe"
printf 'TAMPERED' | dd of="$out/installer_tampered.exe" bs=1 seek=1536 conv=notrunc 2>/dev/null
cmp -s "$out/installer_signed.exe" "$out/installer_tampered.exe" && { echo "wine: the tampered copy is unchanged" >&2; exit 2; }
echo "wine: built ${#programs[@]} programs in $((SECONDS - start)) s"

# No display (Wine's windows go to its null driver), no Mono or Gecko downloads, none of Wine's
# own diagnostics in the output.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
boot=$SECONDS
"$wine" wineboot --init >/dev/null 2>&1 </dev/null
echo "wine: $("$wine" --version 2>/dev/null || echo wine), prefix made in $((SECONDS - boot)) s"

failed=()
cd "$out"
for p in "${programs[@]}"; do
  args=()
  [ "$p" = installer_trust_test ] && args=(installer_stub.exe installer_signed.exe installer_tampered.exe)
  set +e
  timeout 300 "$wine" "$p.exe" "${args[@]}" </dev/null 2>&1 | tr -d '\r'
  status=${PIPESTATUS[0]}
  set -e
  [ "$status" -eq 0 ] || failed+=("$p (status $status)")
done
echo "wine: ${#programs[@]} programs in $((SECONDS - start)) s"
echo "wine: $((${#programs[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'wine: FAILED %s\n' "${failed[@]}" >&2
  exit 1
fi
