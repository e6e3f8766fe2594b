#!/usr/bin/env bash
# Under Xvfb, the program opens its window and draws the scene; closing the window
# (WM_DELETE_WINDOW, as a window manager's close button) or SIGTERM ends it with exit code 0.
# On a screen lower than the default window, the window opens whole at the largest surface of
# the same shape that fits, unless --surface forces a size.
# Exits 77 (skipped) when Xvfb is missing. Every wait polls with a deadline.
# The share window takes the focus and sends the game to the background; once it closes, the
# focus and the game come back, also without a window manager (as here) to hand the focus back.
#   window_under_xvfb.sh MAROVANE XWINDOWPROBE XFOCUSPROBE RESOURCE_DIR
set -euo pipefail
marovane=$1
probe=$2
focus_probe=$3
resources=$4
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# start_xvfb WxH: a new X server with one screen of that size (the previous one is ended).
# Xvfb picks a free display number itself and writes it to the given descriptor.
start_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1 300); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb gave no display number"; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}
export SDL_AUDIODRIVER=dummy
# In a sanitizer build, leave leaks to the other tests here: SDL loads the X client and D-Bus
# libraries at run time and unloads them before the leak check, so their lifetime allocations
# cannot be told apart from ours. The headless runs keep the check.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Waits up to 60 s for the game to end; its exit code goes to exit_code.
exit_code=""
wait_for_exit() {
  for _ in $(seq 1 600); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "the program did not end" >&2
    return 1
  fi
  exit_code=0
  wait "$game_pid" || exit_code=$?
  game_pid=""
}

# run NAME SURFACE HOW [WINDOW]: HOW is "close" (the window's close request) or "sigterm".
# SURFACE is the --surface option, or "default" for none; the window must show the scene at
# the WINDOW size (by default SURFACE).
run() {
  local name=$1 surface=$2 how=$3 window=${4:-$2}
  local size_option=()
  [ "$surface" != default ] && size_option=(--surface "$surface")
  "$marovane" --headless --no-java --surface "$window" --resources "$resources" --writable "$work/$name-ref/" \
    --scene game --script "wait 3; shot $work/$name-reference.png" 2>"$work/$name-ref.log"
  "$marovane" "${size_option[@]}" --resources "$resources" --writable "$work/$name/" --scene game \
    2>"$work/$name.log" &
  game_pid=$!
  local probe_args=("$game_pid" "$work/$name-reference.png" "$work/$name-window.png" 90)
  [ "$how" = sigterm ] && probe_args+=(--leave-open)
  local probe_code=0
  "$probe" "${probe_args[@]}" || probe_code=$?
  if [ "$probe_code" -ne 0 ]; then
    echo "$name: the window was not seen showing the scene (probe exit $probe_code)"
    grep -v '^ALSA' "$work/$name.log" | tail -20
    exit 1
  fi
  [ "$how" = sigterm ] && kill -TERM "$game_pid"
  wait_for_exit || exit 1
  if [ "$exit_code" -ne 0 ]; then
    echo "$name: exit code $exit_code after $how"
    grep -v '^ALSA' "$work/$name.log" | tail -20
    exit 1
  fi
  echo "$name: window showed the scene, $how ended it with exit code 0"
}

# run_forced NAME SURFACE: --surface keeps its size even where the window does not fit; such a
# window is partly off the screen, so its log tells the size (its pixels cannot all be read).
run_forced() {
  local name=$1 surface=$2
  "$marovane" --surface "$surface" --resources "$resources" --writable "$work/$name/" --scene game \
    2>"$work/$name.log" &
  game_pid=$!
  for _ in $(seq 1 600); do
    grep -q "drawable pixels" "$work/$name.log" && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -TERM "$game_pid" 2>/dev/null || true
  wait_for_exit || exit 1
  if [ "$exit_code" -ne 0 ] || ! grep -q "renderer, $surface drawable pixels, view $surface\$" "$work/$name.log"; then
    echo "$name: the window did not keep the forced size $surface"
    grep -v '^ALSA' "$work/$name.log" | tail -20
    exit 1
  fi
  echo "$name: the window kept the forced size $surface, exit code $exit_code"
}

# run_share NAME: the title's share button (its centre at design point 260, 692 on a 540x960
# surface: pixel 292, 181) opens the share window; it is closed as a window manager would.
run_share() {
  local name=$1
  "$marovane" --surface 540x960 --resources "$resources" --writable "$work/$name/" --scene title \
    2>"$work/$name.log" &
  game_pid=$!
  local probe_code=0
  "$focus_probe" "$game_pid" 292 181 Share 90 || probe_code=$?
  kill -TERM "$game_pid" 2>/dev/null || true
  wait_for_exit || exit 1
  if [ "$probe_code" -ne 0 ]; then
    echo "$name: the focus did not come back after the share window (probe exit $probe_code)"
    grep -v '^ALSA' "$work/$name.log" | tail -20
    exit 1
  fi
  if ! grep -A1000 "goes to the background" "$work/$name.log" | grep -q "comes back from the background"; then
    echo "$name: the game did not go to the background with the share window and come back"
    grep -v '^ALSA' "$work/$name.log" | tail -20
    exit 1
  fi
  echo "$name: the share window took the focus, and gave it back to the game when it closed"
}

start_xvfb 1600x1200
run default 540x960 close
run tall 768x1024 sigterm
run_share share
# A laptop's screen is lower than the default window: 700 rows hold 43 steps of its 9:16 shape.
start_xvfb 1024x700
run fitted default close 387x688
run_forced forced 540x960
