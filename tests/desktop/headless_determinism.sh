#!/usr/bin/env bash
# Two headless runs of the same script give byte-identical screenshots, on two surface sizes.
#   headless_determinism.sh MAROVANE RESOURCE_DIR
set -euo pipefail
marovane=$1
resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Taps, the fade to the result screen and its interstitial placeholder all show in these frames.
script="wait 2; shot SHOTS/a.png; tap 120 400; wait 0.5; tap 360 400; wait 0.3; shot SHOTS/b.png; wait 6; shot SHOTS/c.png"

# Offline: on the tall surface the result screen asks the promotion server at the build-time
# address for its banner, and a server answering there (the local one that ./play starts, on a
# shared machine) would show it in whichever frame its reply happened to arrive, which a loaded
# machine makes later in one run than in the other.
for surface in 540x960 768x1024; do
  for run in 1 2; do
    out="$work/$surface-$run"
    mkdir -p "$out"
    "$marovane" --headless --no-java --offline --surface "$surface" --resources "$resources" --writable "$out/w/" \
      --scene game --script "${script//SHOTS/$out}" 2>"$out/log" || {
      echo "run $run on $surface failed:"; tail -20 "$out/log"; exit 1; }
  done
  for shot in a b c; do
    if ! cmp "$work/$surface-1/$shot.png" "$work/$surface-2/$shot.png"; then
      echo "screenshot $shot on $surface differs between two runs"
      exit 1
    fi
  done
  # The shots must show different moments, or the comparison proves little.
  if cmp -s "$work/$surface-1/a.png" "$work/$surface-1/b.png"; then
    echo "the taps changed nothing on $surface"
    exit 1
  fi
  echo "$surface: identical on two runs"
done
