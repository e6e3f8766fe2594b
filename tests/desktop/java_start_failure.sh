#!/usr/bin/env bash
# A Java VM that cannot start leaves the game as --no-java does: exit code 0, the same frames,
# one log line that names the reason, nothing of the VM in the current folder; a VM that starts
# still carries the share dialog.
#   java_start_failure.sh MAROVANE RESOURCE_DIR SANITIZED(0|1)
set -euo pipefail
marovane=$1
resources=$2
sanitized=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The title's share button stands at (260, 693) on a 540 x 960 surface; one second after the
# press the share dialog is asked of the Java side, which logs "Call Method Finish".
script="wait 1; tap 260 693; wait 1.5; shot SHOT"

# play NAME [ENV...] -- [ARGS...]: one headless run in a folder of its own, as its current folder.
play() {
  local name=$1
  shift
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  shift
  mkdir -p "$work/$name/cwd"
  local code=0
  (cd "$work/$name/cwd" && env -u DISPLAY -u JAVA_TOOL_OPTIONS -u _JAVA_OPTIONS "${env[@]}" "$marovane" \
    --headless --offline "$@" --resources "$resources" --writable "$work/$name/w/" --scene title \
    --script "${script//SHOT/$work/$name/shot.png}" 2>"$work/$name/log") || code=$?
  echo "$code" >"$work/$name/code"
}

failed() {
  echo "$1: $2"
  grep -v '^D/marovane: http' "$work/$1/log" | tail -20
  exit 1
}

play reference -- --no-java
[ "$(cat "$work/reference/code")" = 0 ] || failed reference "the --no-java run failed"
if grep -q 'java' "$work/reference/log"; then failed reference "--no-java logged a Java line"; fi

# A VM that starts keeps the buffers of the jar it read for the life of the process, which the
# leak check of a sanitized program would report at exit: this one run goes without it.
play normal "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0" --
[ "$(cat "$work/normal/code")" = 0 ] || failed normal "the run with Java failed"
grep -q '^D/marovane: Call Method Finish$' "$work/normal/log" || failed normal "the share dialog never reached the Java side"
if grep -q 'java:' "$work/normal/log"; then failed normal "a VM that starts logged a failure"; fi
cmp -s "$work/reference/shot.png" "$work/normal/shot.png" || failed normal "the frames differ from the --no-java run"

# name | environment entry | what the log line must name
cases=(
  "small-heap|JAVA_TOOL_OPTIONS=-Xmx1k|Too small maximum heap"
  "missing-agent|JAVA_TOOL_OPTIONS=-agentlib:marovane-no-such-agent|agent library marovane-no-such-agent"
  "crash-at-start|JAVA_TOOL_OPTIONS=-XX:+CrashOnOutOfMemoryError -XX:MaxMetaspaceSize=1k|crashed"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name variable reason <<<"$entry"
  play "$name" "$variable" --
done
# The address space of the program itself but too small for the VM's reservations (a sanitized
# program needs far more address space than any limit leaves, so it runs only unsanitized).
if [ "$sanitized" = 0 ]; then
  cases+=("address-space|ulimit -v 800000|Could not reserve enough space")
  (ulimit -v 800000 && play address-space --)
fi

for entry in "${cases[@]}"; do
  IFS='|' read -r name _ reason <<<"$entry"
  [ "$(cat "$work/$name/code")" = 0 ] || failed "$name" "exit code $(cat "$work/$name/code")"
  java_lines=$(grep -c 'java' "$work/$name/log" || true)
  [ "$java_lines" = 1 ] || failed "$name" "$java_lines log lines about Java instead of one"
  grep -q "^W/marovane: java: the Java VM cannot start (.*$reason.*); running without the Java side$" \
    "$work/$name/log" || failed "$name" "the log line does not give the reason ($reason)"
  if grep -qE 'Call Method Finish|Error occurred|Picked up' "$work/$name/log"; then
    failed "$name" "the VM spoke or was called"
  fi
  leftovers=$(ls -A "$work/$name/cwd")
  [ -z "$leftovers" ] || failed "$name" "files left in the current folder: $leftovers"
  cmp -s "$work/reference/shot.png" "$work/$name/shot.png" || failed "$name" "the frames differ from the --no-java run"
  echo "$name: runs on as --no-java"
done
