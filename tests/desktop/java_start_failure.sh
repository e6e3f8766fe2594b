#!/usr/bin/env bash
# A Java VM that cannot start leaves the game as --no-java does: exit code 0, the same frames,
# one log line that names the reason, nothing of the VM in the current folder; a VM that starts
# still carries the share dialog. A VM that ends with status 0 while it starts has not started; a
# VM that waits for a debugger says on which port, for a time, and then the game goes on without
# it; a kill of the game ends the VM it was trying.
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
  (cd "$work/$name/cwd" && timeout -s KILL 200 env -u DISPLAY -u JAVA_TOOL_OPTIONS -u _JAVA_OPTIONS "${env[@]}" "$marovane" \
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

# A free port on this machine for a debugger agent to listen on.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The debugger agent's help ends the VM with status 0 while it starts.
play exits-at-start "JAVA_TOOL_OPTIONS=-agentlib:jdwp=help" --
[ "$(cat "$work/exits-at-start/code")" = 0 ] || failed exits-at-start "exit code $(cat "$work/exits-at-start/code")"
grep -q "^W/marovane: java: the Java VM cannot start (it ended with status 0 while starting.*); running without the Java side$" \
  "$work/exits-at-start/log" || failed exits-at-start "no log line for a VM that ended with status 0"
cmp -s "$work/reference/shot.png" "$work/exits-at-start/shot.png" || failed exits-at-start "the frames differ from the --no-java run"
echo "exits-at-start: runs on as --no-java"

# A debugger agent that waits for its debugger: its port is shown at once, and after the probe's
# time the game goes on without the Java side.
port=$(free_port)
play debugger-waits "JAVA_TOOL_OPTIONS=-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:$port" --
[ "$(cat "$work/debugger-waits/code")" = 0 ] || failed debugger-waits "exit code $(cat "$work/debugger-waits/code")"
grep -q "^Listening for transport dt_socket at address: $port$" "$work/debugger-waits/log" ||
  failed debugger-waits "the VM's own line with its port was not passed through"
grep -q "^W/marovane: java: the Java VM cannot start (it did not start within [0-9]* s); running without the Java side$" \
  "$work/debugger-waits/log" || failed debugger-waits "no log line for a VM that did not start in time"
cmp -s "$work/reference/shot.png" "$work/debugger-waits/shot.png" || failed debugger-waits "the frames differ from the --no-java run"
echo "debugger-waits: the port was shown, then the game ran on as --no-java"

# A kill of the game while its probe waits for a debugger ends the probe too.
name=killed
mkdir -p "$work/$name/cwd"
port=$(free_port)
(cd "$work/$name/cwd" && exec env -u DISPLAY -u _JAVA_OPTIONS \
  "JAVA_TOOL_OPTIONS=-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:$port" \
  "$marovane" --headless --offline --resources "$resources" --writable "$work/$name/w/" --scene title \
  --script "wait 1" 2>"$work/$name/log") &
game=$!
listening=0
while IFS= read -r line; do
  [[ "$line" == "Listening for transport"* ]] && { listening=1; break; }
done < <(timeout 120 tail -n +1 -F --pid="$game" "$work/$name/log" 2>/dev/null)
[ "$listening" = 1 ] || { kill -KILL "$game" 2>/dev/null || true; failed "$name" "the probe never listened"; }
probe_pid=$(pgrep -P "$game" | head -n1)
[ -n "$probe_pid" ] || { kill -KILL "$game"; failed "$name" "no probe process under the game"; }
kill -KILL "$game"
code=0
wait "$game" || code=$?
[ "$code" = 137 ] || failed "$name" "the game ended with status $code instead of the kill's"
code=0
timeout 60 tail --pid="$probe_pid" -f /dev/null 2>/dev/null || code=$?
if [ "$code" != 0 ]; then
  kill -KILL "$probe_pid" 2>/dev/null || true
  failed "$name" "the probe $probe_pid still ran after the game was killed"
fi
echo "$name: the probe ended with the game"
