#!/usr/bin/env bash
# The desktop program against hostile files and system limits: without HOME and XDG_DATA_HOME it
# refuses to start with one line; a shot never replaces a FIFO, a link or a device; temporary files left
# by a killed save are removed at start when their process has ended; and with no thread to be
# had (a process limit) the title and the game scene draw as they do without the limit, the
# requests failing through their normal path.
#   files_and_limits.sh MAROVANE RESOURCE_DIR
set -euo pipefail
marovane=$1
resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0711 "$work"

run() {  # run WRITABLE_DIR SCENE SCRIPT [extra options]
  local writable=$1 scene=$2 script=$3
  shift 3
  timeout 120 "$marovane" --headless --no-java --resources "$resources" --writable "$writable" --scene "$scene" \
    --script "$script" "$@" 2>>"$work/log"
}

# No writable folder to be had: one line, status 1, nothing written under /tmp.
status=0
(cd "$work" && env -u HOME -u XDG_DATA_HOME timeout 60 "$marovane" --headless --no-java --resources "$resources" \
  --scene title --script "frames 1; shot $work/never.png" 2>"$work/nohome.log") || status=$?
if [ "$status" -eq 0 ] || [ "$(wc -l <"$work/nohome.log")" -ne 1 ] ||
   ! grep -qF "neither HOME nor XDG_DATA_HOME is set" "$work/nohome.log" || [ -e "$work/never.png" ]; then
  echo "started without HOME and XDG_DATA_HOME (status $status):"; cat "$work/nohome.log"; exit 1
fi
echo "refused without a home: $(cat "$work/nohome.log")"

# A shot over a FIFO, a link (to a regular file) or, where this user may make one, a device node
# of our own is refused: status 1, one line, the node as it was, and no wait for a reader.
mkfifo "$work/fifo"
echo "keep me" >"$work/victim"
ln -s "$work/victim" "$work/link"
targets=("$work/fifo" "$work/link")
if mknod "$work/null" c 1 3 2>/dev/null; then targets+=("$work/null"); fi
for target in "${targets[@]}"; do
  kind=$(stat -c %F "$target")
  status=0
  : >"$work/log"
  run "$work/w" title "frames 1; shot $target" || status=$?
  if [ "$status" -ne 1 ] || [ "$(stat -c %F "$target")" != "$kind" ] || [ "$(cat "$work/victim")" != "keep me" ] ||
     [ "$(grep -c "not a regular file: not replaced" "$work/log")" -ne 1 ]; then
    echo "a shot over a $kind was not refused (status $status):"; cat "$work/log"; exit 1
  fi
  echo "refused: $(grep -F "not replaced" "$work/log")"
done

# Temporary files of a save: one of a process that has ended goes, one of a live process stays.
mkdir -p "$work/w"
sh -c 'exit 0' & gone=$!
wait "$gone"
touch "$work/w/settings.txt.$gone-0.tmp" "$work/w/marovane.png.$gone-4.tmp" "$work/w/settings.txt.$$-0.tmp"
run "$work/w" title "frames 1"
if [ -e "$work/w/settings.txt.$gone-0.tmp" ] || [ -e "$work/w/marovane.png.$gone-4.tmp" ] ||
   [ ! -e "$work/w/settings.txt.$$-0.tmp" ]; then
  echo "temporary files at start were not handled as they should:"; ls -la "$work/w"; exit 1
fi
echo "removed the temporary files of process $gone, kept those of $$"

# No thread to be had: a process limit of one (the program itself) for a plain user; root is not
# held by that limit, so it runs the program as nobody.
as_limited() {
  if [ "$(id -u)" -eq 0 ]; then
    timeout 120 setpriv --reuid=65534 --regid=65534 --clear-groups bash -c 'ulimit -u 1 && exec "$@"' limited "$@"
  else
    timeout 120 bash -c 'ulimit -u 1 && exec "$@"' limited "$@"
  fi
}
mkdir -p "$work/free" "$work/limited"
chmod 0777 "$work/limited"
for scene in title game; do
  run "$work/free" "$scene" "frames 30; shot $work/free/$scene.png"
  status=0
  # LeakSanitizer needs a thread of its own at exit, which this limit refuses (sanitizer builds).
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" as_limited "$marovane" --headless --no-java --resources "$resources" --writable "$work/limited" \
    --scene "$scene" --script "frames 30; shot $work/limited/$scene.png" 2>"$work/limited.log" || status=$?
  if [ "$status" -ne 0 ] || ! cmp -s "$work/free/$scene.png" "$work/limited/$scene.png"; then
    echo "the $scene scene without threads ended with status $status or drew another picture:"
    cat "$work/limited.log"; exit 1
  fi
  case $scene in
    title) says="failed: cannot start the HTTP worker thread" ;;
    game) says="textures: cannot start a preload thread" ;;
  esac
  if ! grep -qF "$says" "$work/limited.log"; then
    echo "the $scene scene without threads did not say why:"; cat "$work/limited.log"; exit 1
  fi
  echo "the $scene scene without threads: $(grep -F "$says" "$work/limited.log" | head -1)"
done
