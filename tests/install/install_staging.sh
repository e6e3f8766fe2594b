#!/usr/bin/env bash
# cmake --install into a staging folder (DESTDIR): every file in its place (program, resource
# folder, Java class, desktop entry, icons at the icon theme's sizes, manual, documents), the
# desktop entry valid; then the staged tree, moved to another folder, runs with no option but
# --headless, --script and a writable folder, with the build tree out of its reach, and draws
# byte for byte what the build's own program draws (whose Java class and resources come from the
# build tree); without a Java runtime it runs on as --no-java. The installed resource folder then
# passes the headless determinism check.
#   install_staging.sh BUILD_DIR BUILD_PROGRAM BINDIR DATADIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
build_program=$(realpath "$2")
bindir=$3
datadir=$4
source_dir=$(realpath "$5")
here=$(dirname "$0")
# shellcheck source=common.sh
. "$here/common.sh"
work=$(mktemp -d)
# The runs go on in the background: a failure waits for them before the folder goes.
trap 'wait; rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >"$work/install.log" || {
  cat "$work/install.log"; fail "cmake --install failed"; }
root="$work/stage/usr"
for file in "$bindir/marovane" "$datadir/resources/manifest.tsv" "$datadir/resources/Font/HGRME.TTC" \
    "$datadir/java/marovane_activity.jar" share/applications/marovane.desktop \
    share/icons/hicolor/scalable/apps/marovane.svg share/man/man6/marovane.6.gz \
    share/doc/marovane/copyright share/doc/marovane/changelog.gz; do
  [ -f "$root/$file" ] || fail "the install has no $file"
done
[ -x "$root/$bindir/marovane" ] || fail "the installed program is not executable"
# Every file the manifest lists is installed (the program checks that too, but names only one).
while IFS=$'\t' read -r path _; do
  case "$path" in '#'* | '') continue ;; esac
  [ -f "$root/$datadir/resources/$path" ] || fail "the installed resources miss $path"
done <"$root/$datadir/resources/manifest.tsv"
# Icons: a PNG of exactly N by N pixels in each hicolor/NxN/apps folder.
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/marovane.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  read -r width height < <(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print(*struct.unpack(">II", d[16:24]))' "$icon")
  [ "$width $height" = "$size $size" ] || fail "the ${size}x${size} icon is $width by $height pixels"
done
grep -q '^<svg' "$root/share/icons/hicolor/scalable/apps/marovane.svg" || fail "the scalable icon is no SVG"

# The desktop entry: clean for desktop-file-validate (no error, no warning, no hint), naming the
# installed program and the icon.
entry="$root/share/applications/marovane.desktop"
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $validation"
[ -z "$validation" ] || fail "desktop-file-validate: $validation"
grep -qx "Exec=/usr/$bindir/marovane" "$entry" || fail "the entry does not start /usr/$bindir/marovane: $(grep Exec "$entry")"
grep -qx "Icon=marovane" "$entry" || fail "the entry does not name the icon"
if command -v man >/dev/null; then
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man6/marovane.6.gz" >/dev/null 2>"$work/man.log" || true
fi
[ ! -s "$work/man.log" ] || fail "the manual page has errors: $(cat "$work/man.log")"

# Moved elsewhere, the staged tree still finds its data: beside itself, not at a built-in path.
mv "$work/stage" "$work/moved"
installed="$work/moved/usr/$bindir/marovane"

check_isolation
echo "isolated from the network and the build tree: $isolation"
# run NAME HIDE... -- PROGRAM: one compared run in a fresh writable folder and current folder.
run() {
  local name=$1
  shift
  local hide=()
  while [ "$1" != "--" ]; do hide+=("$1"); shift; done
  shift
  mkdir -p "$work/$name/cwd"
  (cd "$work/$name/cwd" && unset MAROVANE_RESOURCE_DIR DISPLAY JAVA_TOOL_OPTIONS _JAVA_OPTIONS &&
    isolated "${hide[@]}" -- "$1" --headless --writable "$work/$name/w/" \
    --script "$(compared_script "$work/$name")" 2>"$work/$name/log") || {
    echo "$name: exit code $?"; tail -20 "$work/$name/log"; return 1; }
}
run build -- "$build_program" &
build_pid=$!
run installed "$build" "$source_dir" -- "$installed" &
installed_pid=$!
run no-jre "$build" "$source_dir" /usr/lib/jvm -- "$installed" &
no_jre_pid=$!
wait "$build_pid" || fail "the build's program failed"
wait "$installed_pid" || fail "the installed program failed"
wait "$no_jre_pid" || fail "the installed program without a Java runtime failed"

for name in build installed; do
  grep -q '^D/marovane: Call Method Finish$' "$work/$name/log" || fail "$name: the share call never reached the Java side"
  if grep -q 'java:\|files:' "$work/$name/log"; then fail "$name: $(grep 'java:\|files:' "$work/$name/log")"; fi
done
same_shots "$work/build" "$work/installed" || fail "the installed program draws differently"
echo "installed: the same frames as the build's program, the share call through its own Java class"

if [ "$isolation" = yes ]; then
  grep -q '^W/marovane: java: the Java VM cannot start (no Java runtime: .*); running without the Java side$' \
    "$work/no-jre/log" || fail "no-jre: no log line for the missing runtime: $(grep java "$work/no-jre/log")"
  if grep -q 'Call Method Finish' "$work/no-jre/log"; then fail "no-jre: a Java side answered"; fi
  same_shots "$work/build" "$work/no-jre" || fail "without a Java runtime the program draws differently"
  echo "without a Java runtime: runs on as --no-java, one log line"
fi
[ -z "$(ls -A "$work/installed/cwd")" ] || fail "the installed program left files in its current folder"

bash "$source_dir/tests/desktop/headless_determinism.sh" "$installed" "$work/moved/usr/$datadir/resources/"
