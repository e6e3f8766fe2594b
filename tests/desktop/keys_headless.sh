#!/usr/bin/env bash
# Keys and pads drive the real program headless: a key run, a pad run and a touch run of the same
# presses give the same frames byte for byte (play, the first-play explanation, the pause window
# opened and closed); every button of the title and of the result screen, the review window, the
# interstitial and the pause window's way to the title are pressed by keys, and M and the
# speaker button switch the sound, each seen in what the program leaves behind (a picture saved,
# a setting stored, the title's first log line, the same frame as a touch gives).
#   keys_headless.sh MAROVANE RESOURCE_DIR
set -euo pipefail
marovane=$1
resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME SCENE SCRIPT [SETTINGS]: a headless run in its own writable folder.
run() {
  local name=$1 scene=$2 script=$3
  mkdir -p "$work/$name"
  if [ $# -ge 4 ]; then printf '%s\n' "$4" >"$work/$name/settings.txt"; fi
  "$marovane" --headless --no-java --offline --resources "$resources" --writable "$work/$name/" --scene "$scene" \
    --script "${script//OUT/$work/$name}" 2>"$work/$name.log" || { echo "$name failed:"; tail -20 "$work/$name.log"; exit 1; }
}
fail() { echo "$1"; exit 1; }
same() { cmp -s "$1" "$2" || fail "$3: $(basename "$1") and $(basename "$2") differ"; }
# A settings file as the store writes it (FNV-1a checksum of the lines above it).
settings() {
  python3 -c '
import sys
body = "marovane-settings 1\n" + "".join(a + "\n" for a in sys.argv[1:])
h = 2166136261
for c in body.encode():
    h = ((h ^ c) * 16777619) & 0xffffffff
sys.stdout.write(body + "checksum %08x\n" % h)' "$@"
}

# 1. The same run by touches, by keys and by a pad: explanation (the first key only shows the
# focus, the second dismisses it), three jumps, the pause window opened and closed.
touch_run="wait 2.5; frames 1; tap 240 400; wait 0.5; tap 120 400; wait 0.3; tap 360 400; wait 0.3; tap 400 100; wait 0.2; shot OUT/1.png; tap 455 820; wait 0.5; shot OUT/2.png; frames 1; tap 240 378; wait 0.5; shot OUT/3.png"
key_run="wait 2.5; key enter; frames 1; key enter; wait 0.5; key left; wait 0.3; key right; wait 0.3; key d; wait 0.2; shot OUT/1.png; key escape; wait 0.5; shot OUT/2.png; frames 1; key escape; wait 0.5; shot OUT/3.png"
pad_run="wait 2.5; pad 0 a; frames 1; pad 1 a; wait 0.5; pad 0 lb; wait 0.3; padaxis 1 x 0.8; padaxis 1 x 0.1; wait 0.3; pad 0 right; wait 0.2; shot OUT/1.png; pad 1 start; wait 0.5; shot OUT/2.png; frames 1; pad 0 b; wait 0.5; shot OUT/3.png"
run touch game "$touch_run"
run keys game "$key_run"
run pad game "$pad_run"
for shot in 1 2 3; do
  same "$work/touch/$shot.png" "$work/keys/$shot.png" "keys and touches"
  same "$work/touch/$shot.png" "$work/pad/$shot.png" "a pad and touches"
done
cmp -s "$work/touch/1.png" "$work/touch/2.png" && fail "the pause window did not show"
echo "game: touches, keys and a pad give the same three frames byte for byte"

# 2. Title: Enter starts (the first Enter shows the focus on Start), as a tap on Start does.
run title-touch title "wait 2; frames 1; tap 240 165; wait 3; shot OUT/game.png"
run title-keys title "wait 2; key enter; frames 1; key enter; wait 3; shot OUT/game.png"
same "$work/title-touch/game.png" "$work/title-keys/game.png" "Start by Enter and by a tap"
# Tab order from Start: the speaker, share, Game, Start again.
run title-sound title "wait 2; key tab; key tab; key enter; wait 0.5"
grep -q '^SOUNDFLG=1$' "$work/title-sound/settings.txt" || fail "Tab, Tab, Enter did not switch the sound off"
run title-m title "wait 2; key m; wait 0.5; key m; wait 0.5; key m; wait 0.5"
grep -q '^SOUNDFLG=1$' "$work/title-m/settings.txt" || fail "M three times did not leave the sound off"
run title-share title "wait 2; key tab; key tab; key tab; key space; wait 2"
[ -s "$work/title-share/marovane.png" ] || fail "the share button pressed by keys saved no picture"
echo "title: Start, the speaker (Tab and M) and share pressed by keys"

# 3. Result: Escape closes the interstitial, and the focus shows at once on the tallest button:
# Enter flies again, as a tap anywhere and a tap on fly-again do.
run result-touch result "wait 2; tap 240 400; wait 0.5; tap 368 170; wait 3; shot OUT/game.png"
run result-keys result "wait 2; key escape; wait 0.5; key enter; wait 3; shot OUT/game.png"
same "$work/result-touch/game.png" "$work/result-keys/game.png" "fly again by keys and by taps"
run result-giveup result "wait 2; key escape; wait 0.5; key left; key enter; wait 2"
grep -q "s.height" "$work/result-giveup.log" || fail "give-up pressed by keys did not lead to the title"
run result-share result "wait 2; key escape; wait 0.5; key up; key enter; wait 2"
[ -s "$work/result-share/marovane2.png" ] || fail "the result's share button pressed by keys saved no picture"
# The review window on the fifth visit: Escape is "later" (nothing stored), OK is two steps down.
run review-later result "wait 2; key escape; wait 0.5" "$(settings REVIEWCNT=4)"
grep -q '^REVIEWNO=' "$work/review-later/settings.txt" && fail "Escape on the review window stored an answer"
run review-ok result "wait 2; key down; key down; key enter; wait 0.5" "$(settings REVIEWCNT=4)"
grep -q '^REVIEWNO=1$' "$work/review-ok/settings.txt" || fail "OK pressed by keys did not store the answer"
echo "result: the interstitial, fly again, give up, share, the review window's later and OK by keys"

# 4. The pause window's way to the title: Up twice (show, move), Enter.
run pause-title game "wait 2; key left; frames 2; key escape; wait 0.5; key up; key up; key enter; wait 2" \
  "$(settings SYOKAI=1)"
grep -q "s.height" "$work/pause-title.log" || fail "back-to-title pressed by keys did not lead to the title"
echo "pause window: back to the title by keys"
