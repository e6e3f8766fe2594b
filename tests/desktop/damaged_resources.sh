#!/usr/bin/env bash
# A resource folder that misses a file of its manifest, or holds one that cannot be read, is
# refused at start with one line naming the file and how to rebuild, and a non-zero status; an
# intact folder starts.
#   damaged_resources.sh MAROVANE RESOURCE_DIR
set -euo pipefail
marovane=$1
resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of the folder made of links, so each case damages its own copy cheaply.
copy() {
  rm -rf "$work/res"
  cp -rs "$(cd "$resources" && pwd)/." "$work/res"
}
run() {
  "$marovane" --headless --no-java --resources "$work/res/" --writable "$work/w/" --scene title \
    --script "frames 2; shot $work/shot.png" 2>"$work/log"
}
fail() { echo "$1"; echo "--- standard error:"; cat "$work/log"; exit 1; }

# The run is refused with one line naming the damage (the case name, the text the line holds).
check_refused() {
  local name=$1 named=$2
  rm -f "$work/shot.png"
  if run; then fail "$name: the program started on a damaged folder"; fi
  [ "$(wc -l <"$work/log")" -eq 1 ] || fail "$name: not one line"
  grep -qF "$named" "$work/log" || fail "$name: the line does not name $named"
  grep -qF "rebuild it with" "$work/log" || fail "$name: the line does not say how to rebuild"
  [ ! -e "$work/shot.png" ] || fail "$name: a frame was drawn"
  echo "$name: refused: $(cat "$work/log")"
}

copy
rm "$work/res/back/Title/Start.png"
check_refused "a missing button" "back/Title/Start.png is missing"

copy
rm "$work/res/sound/title.ogg" && mkdir "$work/res/sound/title.ogg"
check_refused "a folder in a sound's place" "sound/title.ogg cannot be read (a folder, not a file); remove what cannot be read"

copy
rm "$work/res/Font/HGRME.TTC" "$work/res/Rogo/Rogo/Rogo.ExportJson"
check_refused "two missing files" "(and 1 more)"

copy
rm "$work/res/manifest.tsv"
check_refused "no manifest" "manifest.tsv"

copy
run || fail "an intact folder was refused"
[ -s "$work/shot.png" ] || fail "an intact folder drew no frame"
echo "an intact folder starts"
