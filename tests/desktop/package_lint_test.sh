#!/usr/bin/env bash
# The Linux package to Debian's standard: CPack builds the .deb, lintian finds no error and no
# warning but those listed below with their reason, the documentation Debian asks for is in it, and
# the installed executable carries every hardening protection (hardening-check, and the dynamic
# section and imports read with readelf so that each protection is named when it is missing).
#
#   package_lint_test.sh <build dir>
set -euo pipefail
build=$1
source=$(cd "$(dirname "$0")/../.." && pwd)
pkg=corvale-pro

# Tags lintian may report at warning level, each with why it stays.
allowed_warnings=(
  # None: every warning is a fault of the package.
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v lintian >/dev/null || fail "lintian is missing (scripts/install-deps.sh)"
command -v hardening-check >/dev/null || fail "hardening-check (devscripts) is missing (scripts/install-deps.sh)"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log") ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"

# lintian: errors and warnings fail, unless listed; informational tags are printed only.
lintian --no-cfg --fail-on none --display-info --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian did not run"; }
cat "$work/lintian.log"
bad=$( (grep -E "^(E|W): $pkg" "$work/lintian.log" || true) | while read -r level _ tag _; do
  if [ "$level" = "W:" ]; then
    for ok in "${allowed_warnings[@]}"; do [ "$tag" = "$ok" ] && continue 2; done
  fi
  echo "$level $tag"
done)
[ -z "$bad" ] || fail "lintian: $(tr '\n' ' ' <<<"$bad")"

root=$work/root
dpkg-deb -x "$deb" "$root"
doc=$root/usr/share/doc/$pkg
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright" ||
  fail "copyright is not machine-readable"
for licence in LicenseRef-Corvale-proprietary LicenseRef-Corvale-artwork; do
  grep -q "^License: $licence$" "$doc/copyright" || fail "copyright has no text of $licence"
done
version=$(dpkg-deb -f "$deb" Version)
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^$pkg ($version) " || fail "changelog.gz does not start with $version"
for page in usr/share/man/man1/corvale.1.gz usr/share/man/tr/man1/corvale.1.gz; do
  [ -s "$root/$page" ] || fail "no manual page $page"
  # groff's own warnings (lintian runs man the same way for its manual page checks).
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$root/$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

# The release date is the changelog's, whatever day the package was built.
date=$(zcat "$doc/changelog.gz" | sed -n 's/^ -- .*  \(.*\)$/\1/p' | head -n 1)
want=$(date -u -d "$date" +%Y-%m-%d)
grep -q "<release version=\"$version\" date=\"$want\"/>" "$root/usr/share/metainfo/tv.corvale.CorvalePro.metainfo.xml" ||
  fail "metadata release date is not the changelog's $want"

depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for p in libvlc-bin vlc-plugin-base vlc-plugin-video-output; do
  grep -qx "$p" <<<"$depends" || fail "the package does not depend on $p"
done

# Hardening of the executable as installed (stripped).
exe=$root/usr/bin/corvale
hardening-check "$exe" >"$work/hardening.log" || true # it fails on protections Debian does not ask for
cat "$work/hardening.log"
grep -q "^ Position Independent Executable: yes" "$work/hardening.log" || fail "not PIE"
grep -q "^ Stack protected: yes" "$work/hardening.log" || fail "no stack protector"
# "only unprotected functions" is what hardening-check says when every libc call it could fortify
# has a destination of unknown size (the client's buffers are Qt's and the standard library's),
# so no _chk call is made: then every client unit's compile line must fortify, and that line must
# turn a call of unknown length into its checked form.
if ! grep -q "^ Fortify Source functions: yes" "$work/hardening.log"; then
  grep -q "^ Fortify Source functions: no, only unprotected functions found" "$work/hardening.log" ||
    fail "no _FORTIFY_SOURCE"
  cmake -DBUILD="$build" -DOUT="$work/lines" -P "$source/scripts/windows-compile-lines.cmake"
  while IFS=$'\t' read -r file command; do
    case "$command" in
      *-U_FORTIFY_SOURCE*-D_FORTIFY_SOURCE=2*) ;;
      *) fail "$file is compiled without _FORTIFY_SOURCE=2" ;;
    esac
    grep -Eq -- " -O[23s]? " <<<" $command " || fail "$file is compiled without optimisation (fortify needs it)"
    grep -q -- "-fstack-protector-strong" <<<"$command" || fail "$file is compiled without the stack protector"
  done <"$work/lines"
  main_line=$(grep "/app/main.cpp"$'\t' "$work/lines" | cut -f2)
  printf '#include <cstring>\nvoid probe(char *to, const char *from, unsigned long n) { char b[8]; std::memcpy(b, from, n); std::memcpy(to, b, 8); }\n' >"$work/probe.cpp"
  probe_line=${main_line//"$source/app/main.cpp"/"$work/probe.cpp"}
  probe_line=$(sed 's/ -o [^ ]*/ -o probe.o/' <<<"$probe_line")
  (cd "$work" && sh -c "$probe_line") || fail "the client's compile line does not compile a probe"
  nm -u "$work/probe.o" | grep -q "__memcpy_chk" || fail "the client's compile line does not fortify"
fi
grep -q "^ Read-only relocations: yes" "$work/hardening.log" || fail "no RELRO"
grep -q "^ Immediate binding: yes" "$work/hardening.log" || fail "no BIND_NOW"
readelf -lW "$exe" | grep -q "GNU_RELRO" || fail "no GNU_RELRO segment"
readelf -dW "$exe" | grep -Eq "\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW" || fail "no BIND_NOW in the dynamic section"
readelf -hW "$exe" | grep -q "Type: *DYN" || fail "not position independent"
imports=$(readelf --dyn-syms -W "$exe")
grep -q " __stack_chk_fail" <<<"$imports" || fail "no __stack_chk_fail import"
echo "package: lintian clean, documented and hardened"
