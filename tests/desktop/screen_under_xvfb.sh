#!/usr/bin/env bash
# Under Xvfb with a window manager (full screen is the window manager's to grant): keys typed on
# the window reach the game (Enter shows the focus on the first-play explanation and dismisses
# it, Left starts the run, Escape opens the pause window); F11 makes the window fill the screen
# and shows the whole game centred between black bars; F11 again and a resize to a landscape
# window do the same at another size; a click on the pause window's back-to-title button in
# the resized window lands on it (the title follows).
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

# References from headless runs of the same moments on the same 540x960 surface.
ref() {
  local name=$1 scene=$2 script=$3
  "$marovane" --headless --no-java --offline --resources "$resources" --writable "$work/ref-$name/" \
    --scene "$scene" --script "$script; shot $work/$name.png" 2>"$work/ref-$name.log"
}
ref explanation game "wait 3"
ref ready game "wait 3; key enter; frames 1; key enter; frames 2"
ref pause game "wait 3; key enter; frames 1; key enter; frames 2; key left; frames 2; key escape; wait 1"
ref title title "wait 3"

fail() {
  echo "$1"
  tail -5 "$work/probe.log"
  grep -v "^ALSA" "$work/game.log" | tail -40
  exit 1
}
step() { "$probe" "$game_pid" "$@" >>"$work/probe.log" 2>&1; }
# F11 until the window has the size: on a loaded machine the window manager may still be busy
# with the window's last change when the key comes, and SDL then drops it.
switch_to() {
  local w=$1 h=$2
  for _ in 1 2 3; do
    step key F11
    step size "$w" "$h" 10 && return 0
  done
  return 1
}

"$marovane" --no-java --offline --surface 540x960 --resources "$resources" --writable "$work/w/" --scene game \
  2>"$work/game.log" &
game_pid=$!
step looks "$work/explanation.png" 540 960 90 || fail "the window did not show the explanation"

switch_to 1600 1200 || fail "F11 did not make the window fill the 1600x1200 screen"
step looks "$work/explanation.png" 540 960 30 || fail "full screen did not show the whole game between black bars"
echo "full screen: 1600x1200, the game whole at x1.25, centred between black bars"

# Keys typed on the window: the first Enter only shows the focus, the second dismisses the
# explanation; then Left and Escape at once (the pause must come before the jump's fall ends
# the run). A loaded window manager may still hold the window's last change when keys come;
# the Enters are sent again until the explanation is gone (more Enters change nothing then).
ready=""
for _ in 1 2 3; do
  step key Return Return
  if step looks "$work/ready.png" 540 960 10; then ready=1; break; fi
done
[ -n "$ready" ] || fail "two Enters did not dismiss the explanation"
step key Left Escape
step looks "$work/pause.png" 540 960 30 || fail "Enter, Left and Escape did not lead to the pause window"
echo "keys: Enter dismissed the explanation, Left started the run, Escape opened the pause window"

switch_to 540 960 || fail "F11 did not give the 540x960 window back"
resized=""
for _ in 1 2 3; do
  step resize 800 700
  if step size 800 700 10; then resized=1; break; fi
done
[ -n "$resized" ] || fail "the window could not be resized to 800x700"
step looks "$work/pause.png" 540 960 30 || fail "the resized window did not show the whole game between black bars"
echo "resized: 800x700, the game whole at x0.729, centred between black bars"

# The back-to-title button's centre, design point (240, 478): view pixel (270, 422), in the
# 800x700 window x 203 + 270 * 700 / 960 = 400, y 422 * 700 / 960 = 308.
step click 400 308
step looks "$work/title.png" 540 960 30 || fail "the click on back-to-title in the resized window missed it"
echo "click: the back-to-title button at window pixel 400, 308 took the game to the title"

kill -TERM "$game_pid"
for _ in $(seq 1 600); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
code=0
wait "$game_pid" || code=$?
game_pid=""
[ "$code" -eq 0 ] || fail "exit code $code after SIGTERM"
grep -q "full screen on" "$work/game.log" && grep -q "full screen off" "$work/game.log" || fail "no full screen log lines"
echo "ended with exit code 0"
