#!/usr/bin/env bash
# Under Xvfb with a window manager (full screen is the window manager's to grant), on the title:
# F11 makes the window fill the screen and shows the whole game centred between black bars; M
# typed on it switches the sound off; F11 again and a resize to a landscape window show the
# whole game at another size; a click on the share button in the resized window lands on it
# (its picture is saved); Enter, Enter start the game (the first shows the focus).
# Exits 77 (skipped) when Xvfb or openbox is missing. Every wait polls with a deadline.
#   screen_under_xvfb.sh MAROVANE XSCREENPROBE RESOURCE_DIR
set -euo pipefail
marovane=$1
probe=$2
resources=$3
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill -TERM "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 300); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!

# References from headless runs of the same screens on the same 540x960 surface.
ref() {
  local name=$1 scene=$2 script=$3
  "$marovane" --headless --no-java --offline --resources "$resources" --writable "$work/ref-$name/" \
    --scene "$scene" --script "$script; shot $work/$name.png" 2>"$work/ref-$name.log"
}
ref title title "wait 3"
ref explanation game "wait 3"

fail() {
  echo "$1"
  tail -5 "$work/probe.log"
  grep -v '^ALSA' "$work/game.log" | tail -20
  exit 1
}
step() { "$probe" "$game_pid" "$@" >>"$work/probe.log" 2>&1; }
# A busy window manager may still hold the window's last change when a key or a request comes,
# and the request is then lost: each step is asked again until its effect shows.
until_seen() {
  local what=$1
  shift
  for _ in 1 2 3; do
    "$@" && return 0
  done
  return 1
}
switch_to() { step key F11 && step size "$1" "$2" 10; }
resize_to() { step resize "$1" "$2" && step size "$1" "$2" 10; }
file_has() {  # FILE PATTERN: waits up to 10 s
  for _ in $(seq 1 100); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
press_m() { step key m && file_has "$work/w/settings.txt" '^SOUNDFLG=1$'; }
start_by_keys() { step key Return Return && step looks "$work/explanation.png" 540 960 10; }

"$marovane" --no-java --offline --surface 540x960 --resources "$resources" --writable "$work/w/" --scene title \
  2>"$work/game.log" &
game_pid=$!
step looks "$work/title.png" 540 960 90 || fail "the window did not show the title"

until_seen full switch_to 1600 1200 || fail "F11 did not make the window fill the 1600x1200 screen"
step looks "$work/title.png" 540 960 30 || fail "full screen did not show the whole game between black bars"
echo "full screen: 1600x1200, the game whole at x1.25, centred between black bars"

until_seen sound press_m || fail "M typed on the window did not switch the sound off"
echo "keys: M switched the sound off"

until_seen window switch_to 540 960 || fail "F11 did not give the 540x960 window back"
until_seen resized resize_to 800 700 || fail "the window could not be resized to 800x700"
step looks "$work/title.png" 540 960 30 || fail "the resized window did not show the whole game between black bars"
echo "resized: 800x700, the game whole at x0.729, centred between black bars"

# The share button's centre, design point (260, 692): view pixel (292.5, 181.5), in the 800x700
# window x 203 + 292.5 * 700 / 960 = 416, y 181.5 * 700 / 960 = 132. Unmapped, that pixel would
# be design point (370, 736), right of the button.
step click 416 132
for _ in $(seq 1 300); do
  [ -s "$work/w/marovane.png" ] && break
  sleep 0.1
done
[ -s "$work/w/marovane.png" ] || fail "the click on the share button in the resized window missed it"
echo "click: the share button at window pixel 416, 132 saved its picture"

until_seen start start_by_keys || fail "Enter, Enter did not start the game"
echo "keys: Enter showed the focus on Start, Enter started the game"

kill -TERM "$game_pid"
for _ in $(seq 1 600); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
code=0
wait "$game_pid" || code=$?
game_pid=""
[ "$code" -eq 0 ] || fail "exit code $code after SIGTERM"
grep -q "full screen on" "$work/game.log" && grep -q "full screen off" "$work/game.log" || fail "no full screen log lines"
echo "ended with exit code 0"
