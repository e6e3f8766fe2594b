#!/usr/bin/env bash
# A resource folder that misses a file of its manifest, holds one that cannot be read or is not
# of its kind, or whose manifest is empty, oversized or damaged, is refused at start with one
# short line naming the first bad file and how to rebuild, and a non-zero status; an intact
# folder starts.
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

# A file in a link's place, holding what the case gives (printf's format).
put() { rm -f "$work/res/$1"; printf "$2" >"$work/res/$1"; }

# A manifest that lists nothing checks nothing, so it is refused; a huge one is refused after
# its first bytes, and the line stays short.
copy; put manifest.tsv ''
check_refused "an empty manifest" "manifest.tsv is empty"
copy; put manifest.tsv '# path\twidth_pt\n\n'
check_refused "a manifest of comments" "manifest.tsv lists no file"
copy; rm "$work/res/manifest.tsv"; truncate -s 100M "$work/res/manifest.tsv"
check_refused "a manifest of 100 MB" "manifest.tsv is larger than"
[ "$(wc -c <"$work/log")" -lt 1000 ] || fail "a manifest of 100 MB: the line is long"
copy; { printf '%s\t-\t-\tgame\tnote\n' "$(head -c 5000 /dev/zero | tr '\0' a)"; cat "$resources/manifest.tsv"; } >"$work/m"
rm "$work/res/manifest.tsv"; mv "$work/m" "$work/res/manifest.tsv"
check_refused "a manifest line of 5000 bytes" "manifest.tsv has a line that is not an entry (line 1)"
[ "$(wc -c <"$work/log")" -lt 1000 ] || fail "a manifest line of 5000 bytes: the line is long"

# Each file is checked by the kind its name gives, from its first bytes: the first bad one is
# named. A good PNG's header with a wrong checksum is no PNG.
png_bad_crc() { head -c 29 "$resources/back/Title/Start.png"; printf '\0\0\0\0'; tail -c +34 "$resources/back/Title/Start.png"; }
check_kind() {
  local name=$1 file=$2 says=$3
  check_refused "$name" "$file $says"
  grep -qF "remove what cannot be read or is damaged, then rebuild it with" "$work/log" ||
    fail "$name: the line does not say to remove the damaged file"
}
copy; put back/Title/Start.png ''
check_kind "an empty button" back/Title/Start.png "is empty"
copy; put back/Title/Start.png 'not a picture at all'
check_kind "a button of text" back/Title/Start.png "is not a PNG picture"
copy; rm "$work/res/back/Title/Start.png"; png_bad_crc >"$work/res/back/Title/Start.png"
check_kind "a button whose header is damaged" back/Title/Start.png "is not a PNG picture"
copy; put back/Title/Start.png '\211PNG\r\n\032\n'
check_kind "a button cut after its signature" back/Title/Start.png "is not a PNG picture"
copy; rm "$work/res/sound/title.ogg"; cp "$resources/back/Title/Start.png" "$work/res/sound/title.ogg"
check_kind "a picture in a sound's place" sound/title.ogg "is not an Ogg file"
copy; put Font/HGRME.TTC 'OggS\0'
check_kind "a sound in the font's place" Font/HGRME.TTC "is not a font"
copy; put Rogo/Rogo/Rogo.ExportJson '\0\0\0\0'
check_kind "binary animation data" Rogo/Rogo/Rogo.ExportJson "is not a JSON object"
copy; put Rogo/Rogo/Rogo.ExportJson '  \n\t '
check_kind "animation data of spaces" Rogo/Rogo/Rogo.ExportJson "is not a JSON object"
copy; put back/Hono/Hono.ExportJson ' [1, 2]'
check_kind "animation data of an array" back/Hono/Hono.ExportJson "is not a JSON object"
copy; put back/Title/Start.png ''; put sound/op.ogg 'x'
check_kind "two damaged files" back/Title/Start.png "is empty (and 1 more)"

# What the kinds allow passes: JSON after spaces and a byte-order mark, a font collection.
copy
{ printf '\357\273\277 \n\t'; cat "$resources/Rogo/Rogo/Rogo.ExportJson"; } >"$work/j"
rm "$work/res/Rogo/Rogo/Rogo.ExportJson"; mv "$work/j" "$work/res/Rogo/Rogo/Rogo.ExportJson"
run || fail "animation data after spaces and a byte-order mark was refused"
echo "animation data after spaces and a byte-order mark starts"

copy
run || fail "an intact folder was refused"
[ -s "$work/shot.png" ] || fail "an intact folder drew no frame"
echo "an intact folder starts"
