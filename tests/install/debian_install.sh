#!/usr/bin/env bash
# The Debian package installed for real with apt-get (its dependencies with it), as root only
# (77, skipped, otherwise): the menu's entry is valid and its command is the installed program,
# which runs headless with no option and draws what the build's program draws, and under Xvfb
# opens its window at the title as a start from the application menu does; then the package is
# purged and leaves nothing. A machine that has the package installed already is left alone (77).
#   debian_install.sh PACKAGE_DIR BUILD_PROGRAM [XWINDOWPROBE]
set -euo pipefail
deb=$(realpath "$1/marovane.deb")
build_program=$(realpath "$2")
probe=${3:-}
here=$(dirname "$0")
# shellcheck source=common.sh
. "$here/common.sh"

if [ "$(id -u)" -ne 0 ]; then echo "installing a package needs root: skipped"; exit 77; fi
command -v apt-get >/dev/null || { echo "no apt-get: skipped"; exit 77; }
[ -f "$deb" ] || { echo "no package at $deb"; exit 1; }

# One such test at a time on a machine, whichever build tree it comes from.
exec 9>/run/lock/marovane-package-test.lock
flock 9
if [ "$(dpkg-query -W -f='${Status}' marovane 2>/dev/null || true)" != "" ] &&
   [ "$(dpkg-query -W -f='${Status}' marovane)" != "unknown ok not-installed" ]; then
  echo "a marovane package is on this machine already ($(dpkg-query -W -f='${Version} ${Status}' marovane)): skipped"
  exit 77
fi

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
installed=no
apt=(apt-get -y -q -o DPkg::Lock::Timeout=600)
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ "$installed" = yes ]; then
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge marovane >"$work/purge.log" 2>&1 || cat "$work/purge.log"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$1"; exit 1; }

installed=yes
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install --no-install-recommends "$deb" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"; fail "apt-get could not install the package"; }
# What apt-get brought: the package and any dependency the machine lacked.
awk '/^The following NEW packages/ { show = 1; print; next } show && /^  / { print; next } { show = 0 }' "$work/install.log"
[ "$(dpkg-query -W -f='${Status}' marovane)" = "install ok installed" ] || fail "the package is not installed"
echo "installed: $(dpkg-query -W -f='${Package} ${Version}' marovane), $(dpkg -L marovane | wc -l) paths"

entry=/usr/share/applications/marovane.desktop
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $validation"
[ -z "$validation" ] || fail "desktop-file-validate: $validation"
# The menu's command: the entry's Exec with its field codes (none are expected) taken off.
read -ra command <<<"$(sed -n 's/^Exec=//p' "$entry" | sed 's/ %[fFuUick]//g')"
[ "${command[0]}" = /usr/games/marovane ] || fail "the menu starts ${command[*]}"
[ -x "${command[0]}" ] || fail "the menu's command ${command[0]} is not installed"

check_isolation
build_tree=$(dirname "$(dirname "$build_program")")
run() {
  local name=$1
  shift
  mkdir -p "$work/$name/cwd"
  (cd "$work/$name/cwd" && unset MAROVANE_RESOURCE_DIR DISPLAY JAVA_TOOL_OPTIONS _JAVA_OPTIONS &&
    isolated "$@" --headless --writable "$work/$name/w/" --script "$(compared_script "$work/$name")" \
      2>"$work/$name/log") || { echo "$name: exit code $?"; tail -20 "$work/$name/log"; return 1; }
}
run build -- "$build_program" &
build_pid=$!
run menu "$build_tree" -- "${command[@]}" || fail "the installed program failed"
wait "$build_pid" || fail "the build's program failed"
grep -q '^D/marovane: Call Method Finish$' "$work/menu/log" || fail "the installed program's share call never reached the Java side"
same_shots "$work/build" "$work/menu" || fail "the installed program draws differently"
echo "the menu's command: the same frames as the build's program"

if [ -n "$probe" ] && command -v Xvfb >/dev/null; then
  # As from the menu: no option, the settings in the player's home, here one that has seen the
  # opening (the settings the headless run left), so the window comes to the title.
  home="$work/home"
  mkdir -p "$home/.local/share/marovane"
  cp "$work/build/w/settings.txt" "$home/.local/share/marovane/"
  mkdir -p "$work/reference-w"
  cp "$work/build/w/settings.txt" "$work/reference-w/"
  (unset DISPLAY && isolated -- "$build_program" --headless --writable "$work/reference-w/" \
    --script "wait 4; shot $work/title.png" 2>"$work/reference.log") || fail "the reference run failed"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1 300); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb gave no display number"
  (export DISPLAY=":$(head -n1 "$work/display")" HOME="$home" SDL_AUDIODRIVER=dummy &&
    unset XDG_DATA_HOME MAROVANE_RESOURCE_DIR &&
    cd "$home" && isolated -- "${command[@]}" 2>"$work/window.log") &
  game_pid=$!
  probe_code=0
  DISPLAY=":$(head -n1 "$work/display")" "$probe" "$game_pid" "$work/title.png" "$work/window.png" 90 || probe_code=$?
  [ "$probe_code" = 0 ] || { tail -20 "$work/window.log"; fail "the window from the menu's command did not show the title (probe exit $probe_code)"; }
  exit_code=0
  wait "$game_pid" || exit_code=$?
  game_pid=""
  [ "$exit_code" = 0 ] || { tail -20 "$work/window.log"; fail "the window's program ended with exit code $exit_code"; }
  echo "the menu's command opened the window at the title and closed with exit code 0"
fi

DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge marovane >"$work/purge.log" 2>&1 || {
  cat "$work/purge.log"; fail "apt-get could not purge the package"; }
installed=no
[ "$(dpkg-query -W -f='${Status}' marovane 2>/dev/null || echo gone)" != "install ok installed" ] || fail "still installed after the purge"
for path in /usr/games/marovane /usr/share/games/marovane "$entry" /usr/share/icons/hicolor/48x48/apps/marovane.png; do
  [ ! -e "$path" ] || fail "$path is left after the purge"
done
echo "purged: nothing left"
