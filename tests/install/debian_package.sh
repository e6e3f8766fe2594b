#!/usr/bin/env bash
# CPack makes the Debian package into PACKAGE_DIR (as marovane.deb, for the install test):
# lintian finds no error in it (its warnings are printed), its Depends name the Java runtime that
# holds the VM library the program loads and the package of every library the program links, so
# that installing it on a fresh machine brings what the program needs, and it holds the files of
# the install under /usr, the program stripped.
#   debian_package.sh BUILD_DIR PACKAGE_DIR JRE_PACKAGE
set -euo pipefail
build=$(realpath "$1")
package_dir=$2
jre_package=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

rm -rf "$package_dir"
mkdir -p "$package_dir"
(cd "$build" && cpack -G DEB -B "$work/cpack") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/cpack/marovane_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: $(ls "$work/cpack")"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# lintian as a packager runs it (as root it adds a note about root). It ends 1 on an error tag
# and also when it could not check the package at all.
lintian_status=0
lintian --info "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log" | grep -v '^N:' || true
if grep -q '^E: ' "$work/lintian.log"; then fail "lintian finds errors"; fi
[ "$lintian_status" = 0 ] || fail "lintian could not check the package (status $lintian_status)"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# has_dependency NAME: NAME is one of the Depends, with or without a version, or one choice of one.
has_dependency() {
  local entry choice
  IFS=',' read -ra entries <<<"$depends"
  for entry in "${entries[@]}"; do
    IFS='|' read -ra choices <<<"$entry"
    for choice in "${choices[@]}"; do
      read -r choice _ <<<"$choice"
      [ "$choice" = "$1" ] && return 0
    done
  done
  return 1
}
has_dependency "$jre_package" || fail "the package does not depend on $jre_package"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"

dpkg-deb -x "$deb" "$work/root"
program="$work/root/usr/games/marovane"
[ -f "$program" ] || fail "no /usr/games/marovane in the package"
file "$program" | grep -q 'stripped' && ! file "$program" | grep -q 'not stripped' || fail "the program is not stripped: $(file "$program")"
# Each library the program links comes from a package the Depends name (libc6 ships the loader
# and the C library).
while read -r library path; do
  owner=$(dpkg-query -S "$(realpath "$path")" 2>/dev/null | head -n1 | cut -d: -f1) ||
    owner=$(dpkg-query -S "$path" 2>/dev/null | head -n1 | cut -d: -f1) || true
  [ -n "$owner" ] || fail "no package holds $library ($path)"
  has_dependency "$owner" || fail "$library comes from $owner, which the package does not depend on"
done < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | while read -r needed; do
  ldd "$program" | awk -v lib="$needed" '$1 == lib && $3 ~ /^\// { print $1, $3 }'
done)
if readelf -d "$program" | grep -qE 'RPATH|RUNPATH'; then fail "the program sets a library search path"; fi
for entry in usr/share/applications/marovane.desktop usr/share/icons/hicolor/48x48/apps/marovane.png \
    usr/share/games/marovane/resources/manifest.tsv usr/share/games/marovane/java/marovane_activity.jar \
    usr/share/doc/marovane/copyright; do
  [ -f "$work/root/$entry" ] || fail "the package has no /$entry"
done
grep -qx "Exec=/usr/games/marovane" "$work/root/usr/share/applications/marovane.desktop" ||
  fail "the packaged entry does not start /usr/games/marovane"

cp "$deb" "$package_dir/marovane.deb"
echo "lintian: no error; dependencies complete"
