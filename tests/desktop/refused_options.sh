#!/usr/bin/env bash
# A surface larger than any phone's screen, and a script that would run longer than a day, are
# refused at once with a clear line and status 2, before anything is drawn; the limits
# themselves are accepted.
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

# The limits themselves: the largest surface draws, and a day's counts pass the check (the run
# is cut short by the first command, which is not understood, so nothing waits for a day).
run 4096x4096 "frames 1; shot $work/big.png" || { echo "a 4096 by 4096 surface was refused:"; cat "$work/log"; exit 1; }
[ -s "$work/big.png" ] || { echo "no frame on a 4096 by 4096 surface"; exit 1; }
status=0
run 540x960 "frames 5184000; wait 86400; jump" || status=$?
grep -qF "bad script command \"jump\"" "$work/log" || { echo "a day of frames was refused:"; cat "$work/log"; exit 1; }
echo "the limits are accepted"
