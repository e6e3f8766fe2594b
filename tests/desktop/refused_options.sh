#!/usr/bin/env bash
# A surface larger than any phone's screen, a script that would run longer than a day, and every
# option or script word that is not whole, decimal and in range (a number that would wrap, a
# seed that is no number, a count with a tail, a hexadecimal wait, a path with a second word)
# are refused at once with a line naming the offending word and status 2, before anything is
# drawn; the limits themselves are accepted.
#   refused_options.sh MAROVANE RESOURCE_DIR
set -euo pipefail
marovane=$1
resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  local surface=$1 script=$2
  "$marovane" --headless --no-java --resources "$resources" --writable "$work/w/" --scene title \
    --surface "$surface" --script "$script" 2>"$work/log"
}

refused() {
  local surface=$1 script=$2 says=$3
  local status=0
  run "$surface" "$script; shot $work/never.png" || status=$?
  if [ "$status" -ne 2 ] || [ -e "$work/never.png" ] || ! grep -qF "$says" "$work/log"; then
    echo "--surface $surface --script '$script' was not refused (status $status):"; cat "$work/log"; exit 1
  fi
  echo "refused: $(cat "$work/log")"
}

refused 4097x960 "frames 1" "bad surface size 4097x960"
refused 540x100000 "frames 1" "each side 1 to 4096 pixels"
refused 540x960 "frames 1; frames 5184001" "bad script command \"frames 5184001\""
refused 540x960 "frames 99999999999999999999" "frames counts 0 to 5184000"
refused 540x960 "wait 86400.5" "bad script command \"wait 86400.5\""
refused 540x960 "wait 1e300" "a wait is 0 to 86400 seconds"
refused 540x960 "wait nan" "a wait is 0 to 86400 seconds"
refused 540x960 "wait -1" "a wait is 0 to 86400 seconds"

# Options, each added after the defaults above (a later option wins): refused with the word.
refused_option() {
  local says=$1; shift
  local status=0
  "$marovane" --headless --no-java --resources "$resources" --writable "$work/w/" --scene title \
    --surface 540x960 --script "frames 1; shot $work/never.png" "$@" 2>"$work/log" || status=$?
  if [ "$status" -ne 2 ] || [ -e "$work/never.png" ] || ! grep -qF -- "$says" "$work/log"; then
    echo "options $* were not refused (status $status):"; cat "$work/log"; exit 1
  fi
  echo "refused: $(head -n 1 "$work/log")"
}
refused_option "bad surface size 4294967836x960" --surface 4294967836x960
refused_option "bad surface size 540x4294968256" --surface 540x4294968256
refused_option "bad surface size 540x960x2" --surface 540x960x2
refused_option "bad surface size +540x960" --surface +540x960
refused_option "bad surface size 540.0x960" --surface 540.0x960
refused_option "bad surface size 0x21cx960" --surface 0x21cx960
refused_option "bad surface size 0x960" --surface 0x960
refused_option "bad surface size 540x" --surface 540x
refused_option "bad surface size 540 x960" --surface "540 x960"
refused_option "bad surface size :" --surface ""
refused_option "bad seed abc: give a whole number 0 to 18446744073709551615" --seed abc
refused_option "bad seed -1" --seed -1
refused_option "bad seed 18446744073709551616" --seed 18446744073709551616
refused_option "bad seed 1e3" --seed 1e3
refused_option "bad seed 0x10" --seed 0x10
refused_option "bad seed  5" --seed " 5"
refused_option "bad seed 5 " --seed "5 "
refused_option "bad seed :" --seed ""
refused_option "unknown scene titel" --scene titel
refused_option "unknown option --seeds" --seeds 5
refused_option "--seed needs a value" --seed

# Script commands: every word whole, decimal and in range, and no word missing or left over.
frames_form="frames counts 0 to 5184000 frames (a day), in decimal digits"
wait_form="a wait is 0 to 86400 seconds (a day), in decimal"
point_form="give X 0 to 480 and Y 0 to 854 (design points on the visible area), in decimal"
while IFS='|' read -r script says; do
  refused 540x960 "$script" "bad script command \"$script\": $says"
done <<EOF_CASES
frames 10abc|$frames_form, not "10abc"
frames 1.5|$frames_form, not "1.5"
frames -1|$frames_form, not "-1"
frames +5|$frames_form, not "+5"
frames 0x10|$frames_form, not "0x10"
frames|$frames_form
frames 1 2|$frames_form, not also "2"
wait 0x1p4|$wait_form, not "0x1p4"
wait 1e3|$wait_form, not "1e3"
wait inf|$wait_form, not "inf"
wait .|$wait_form, not "."
wait 1.2.3|$wait_form, not "1.2.3"
wait 2s|$wait_form, not "2s"
wait|$wait_form
tap 10|$point_form
tap 10 20 30|$point_form, not also "30"
tap 480.5 100|$point_form, not "480.5"
tap -1 100|$point_form, not "-1"
tap 100 854.01|$point_form, not "854.01"
tap 1e2 100|$point_form, not "1e2"
down 10 nan|$point_form, not "nan"
up 0x10 10|$point_form, not "0x10"
shot a b.png|shot takes one PATH, without spaces, not also "b.png"
shot|shot takes one PATH, without spaces
background now|it takes no word, not also "now"
jump 3|unknown command
EOF_CASES

# The largest counts a script takes are checked against the surface it runs on.
refused 1080x2340 "tap 480 1040.5" "Y 0 to 1040 (design points"

# The limits themselves: the largest surface draws, and a day's counts pass the check (the run
# is cut short by the first command, which is not understood, so nothing waits for a day).
run 4096x4096 "frames 1; shot $work/big.png" || { echo "a 4096 by 4096 surface was refused:"; cat "$work/log"; exit 1; }
[ -s "$work/big.png" ] || { echo "no frame on a 4096 by 4096 surface"; exit 1; }
status=0
run 540x960 "frames 5184000; wait 86400; jump" || status=$?
grep -qF "bad script command \"jump\"" "$work/log" || { echo "a day of frames was refused:"; cat "$work/log"; exit 1; }
echo "the limits are accepted"

# Decimal forms, leading zeros and the visible area's edges are taken; the seed takes 64 bits.
"$marovane" --headless --no-java --resources "$resources" --writable "$work/w/" --scene title \
  --surface 0540x0960 --seed 18446744073709551615 \
  --script "wait 0.5; wait .5; wait 2.; wait 007; frames 0; frames 00; tap 0 0; tap 480 854; tap 240.25 853.999
            down 10 10; up 10 10; background; foreground;  shot   $work/forms.png  " 2>"$work/log" ||
  { echo "decimal forms were refused:"; cat "$work/log"; exit 1; }
[ -s "$work/forms.png" ] || { echo "no frame after the decimal forms"; exit 1; }
"$marovane" --headless --no-java --resources "$resources" --writable "$work/w/" --scene title \
  --seed 0 --script "frames 1; shot $work/seed0.png" 2>"$work/log" ||
  { echo "seed 0 was refused:"; cat "$work/log"; exit 1; }
echo "the decimal forms are accepted"
