#!/usr/bin/env bash
# Under Xvfb, the program opens its window and draws the scene; closing the window
# (WM_DELETE_WINDOW, as a window manager's close button) or SIGTERM ends it with exit code 0.
# On a screen lower than the default window, the window opens whole at the largest surface of
# the same shape that fits, unless --surface forces a size.
# Exits 77 (skipped) when Xvfb is missing. Every wait is on an event (a line of the log, the end
# of a process, the display's events), with a deadline; every exit status is checked.
# The share window takes the focus and sends the game to the background; once it closes (by the
# window manager's close, by its own close button, or at once, before it takes the focus), the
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
# Xvfb picks a free display number itself and writes it to a pipe once it takes clients; it never
# resets (by default it starts over whenever its last client leaves, and refuses the clients that
# come meanwhile, such as the next run's probe on a busy machine).
start_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" || { echo "the previous Xvfb was already gone"; exit 1; }
    local code=0
    wait "$xvfb_pid" || code=$?
    # 143: ended by the SIGTERM above.
    [ "$code" -eq 0 ] || [ "$code" -eq 143 ] || { echo "Xvfb ended with status $code"; cat "$work/xvfb.log"; exit 1; }
  fi
  rm -f "$work/display"
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local number=""
  read -r -t 120 number <"$work/display" || true
  [ -n "$number" ] || { echo "Xvfb gave no display number:"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$number"
}
export SDL_AUDIODRIVER=dummy
# In a sanitizer build, leave leaks to the other tests here: SDL loads the X client and D-Bus
# libraries at run time and unloads them before the leak check, so their lifetime allocations
# cannot be told apart from ours. The headless runs keep the check.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Waits for the game to end, up to 120 s (then it is killed); its exit code goes to exit_code.
exit_code=""
wait_for_exit() {
  local pid=$game_pid
  (
    trap 'kill "$timer" 2>/dev/null; exit 0' TERM
    sleep 120 &
    timer=$!
    wait "$timer"
    kill -KILL "$pid" 2>/dev/null && echo "the program did not end within 120 s" >&2
  ) &
  local watchdog=$!
  exit_code=0
  wait "$game_pid" || exit_code=$?
  game_pid=""
  kill "$watchdog" 2>/dev/null || true
  wait "$watchdog" 2>/dev/null || true
  [ "$exit_code" -ne 137 ] || return 1
}

# wait_for_line FILE TEXT: waits until the game writes a line holding TEXT to FILE or ends (up to
# 120 s); false when it did not.
# (The reader, tail, ends with the game.)
wait_for_line() {
  local line
  while IFS= read -r line; do
    [[ "$line" == *"$2"* ]] && return 0
  done < <(timeout 120 tail -n +1 -F --pid="$game_pid" "$1" 2>/dev/null)
  grep -q -F "$2" "$1"
}

# Says whether the X server still runs, with the end of its log: a probe that cannot reach the
# display may have lost the server.
describe_display() {
  if kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb $xvfb_pid still runs on $DISPLAY"
  else
    local code=0
    wait "$xvfb_pid" || code=$?
    echo "Xvfb $xvfb_pid on $DISPLAY has ended with status $code"
  fi
  tail -5 "$work/xvfb.log"
}

# reference NAME SURFACE SCENE: a headless picture of SCENE after 3 s at the SURFACE size.
reference() {
  local name=$1 surface=$2 scene=$3 code=0
  "$marovane" --headless --no-java --surface "$surface" --resources "$resources" --writable "$work/$name-ref/" \
    --scene "$scene" --script "wait 3; shot $work/$name-reference.png" 2>"$work/$name-ref.log" || code=$?
  if [ "$code" -ne 0 ]; then
    echo "$name: the headless reference run ended with status $code"
    tail -20 "$work/$name-ref.log"
    exit 1
  fi
}

# run NAME SURFACE HOW [WINDOW]: HOW is "close" (the window's close request) or "sigterm".
# SURFACE is the --surface option, or "default" for none; the window must show the scene at
# the WINDOW size (by default SURFACE).
run() {
  local name=$1 surface=$2 how=$3 window=${4:-$2}
  local size_option=()
  [ "$surface" != default ] && size_option=(--surface "$surface")
  reference "$name" "$window" game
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
    describe_display
    exit 1
  fi
  if [ "$how" = sigterm ]; then
    kill -TERM "$game_pid" || { echo "$name: the program ended before SIGTERM"; exit 1; }
  fi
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
  wait_for_line "$work/$name.log" "drawable pixels" || { echo "$name: the window never opened"; }
  kill -TERM "$game_pid" || { echo "$name: the program ended before SIGTERM"; }
  wait_for_exit || exit 1
  if [ "$exit_code" -ne 0 ] || ! grep -q "renderer, $surface drawable pixels, view $surface\$" "$work/$name.log"; then
    echo "$name: the window did not keep the forced size $surface"
    grep -v '^ALSA' "$work/$name.log" | tail -20
    exit 1
  fi
  echo "$name: the window kept the forced size $surface, exit code $exit_code"
}

# run_share NAME SURFACE CLICK_X CLICK_Y CLOSE [SCREEN.png]: the title's share button (its
# centre at design point 260, 692: pixel 292, 181 of a 540x960 surface) opens the share window,
# centred over the game's window; CLOSE (XFocusProbe's wm, early or button) closes it. The focus
# must come back to the game, and the game must be out of the background in the end, whatever
# order the display reported the focus in (an early close may come before the share window takes
# the focus, and then the game may never go to the background).
run_share() {
  local name=$1 surface=$2 x=$3 y=$4 close=$5 screen=${6:-}
  local size_option=()
  [ "$surface" != default ] && size_option=(--surface "$surface")
  "$marovane" "${size_option[@]}" --resources "$resources" --writable "$work/$name/" --scene title \
    2>"$work/$name.log" &
  game_pid=$!
  local probe_code=0 running=1
  "$focus_probe" "$game_pid" "$x" "$y" Share 90 "$close" $screen || probe_code=$?
  kill -TERM "$game_pid" || running=0
  wait_for_exit || exit 1
  if [ "$running" -eq 0 ]; then
    echo "$name: the program ended before SIGTERM (exit code $exit_code)"
    grep -v '^ALSA' "$work/$name.log" | tail -20
    exit 1
  fi
  if [ "$probe_code" -ne 0 ] || [ "$exit_code" -ne 0 ]; then
    echo "$name: the focus did not come back after the share window (probe exit $probe_code, exit code $exit_code)"
    grep -v '^ALSA' "$work/$name.log" | tail -20
    describe_display
    exit 1
  fi
  local last
  last=$(grep -E "goes to the background|comes back from the background" "$work/$name.log" | tail -n1)
  if [[ "$last" == *"goes to the background"* ]]; then
    echo "$name: the game stayed in the background after the share window closed"
    grep -v '^ALSA' "$work/$name.log" | tail -20
    exit 1
  fi
  if [ "$close" != early ] && ! grep -A1000 "goes to the background" "$work/$name.log" | grep -q "comes back from the background"; then
    echo "$name: the game did not go to the background with the share window and come back"
    grep -v '^ALSA' "$work/$name.log" | tail -20
    exit 1
  fi
  echo "$name: the share window closed ($close); the focus and the game came back"
}

start_xvfb 1600x1200
run default 540x960 close
run tall 768x1024 sigterm
run_share share-wm 540x960 292 181 wm
run_share share-early 540x960 292 181 early
run_share share-button 540x960 292 181 button
# A laptop's screen is lower than the default window: 700 rows hold 43 steps of its 9:16 shape.
start_xvfb 1024x700
run fitted default close 387x688
run_forced forced 540x960
# A laptop's 1366 by 768 screen: the game's window fills the height, and the share window stands
# centred over it, leaving the game around it; its own close button closes it.
start_xvfb 1366x768
run_share share-laptop default 234 145 button "$work/share-laptop-screen.png"
