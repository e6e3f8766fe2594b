#!/usr/bin/env bash
# With standard error a pipe whose reader is gone, every log line fails to be written, and the
# program still runs its whole script and ends with status 0.
#   closed_stderr.sh MAROVANE RESOURCE_DIR
set -euo pipefail
marovane=$1
resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$marovane" "$resources" "$work" <<'PY'
import os, subprocess, sys
marovane, resources, work = sys.argv[1:]
read_end, write_end = os.pipe()
os.close(read_end)  # closed before the program starts: every write to it fails
shot = os.path.join(work, "shot.png")
status = subprocess.run(
    [marovane, "--headless", "--no-java", "--resources", resources, "--writable", os.path.join(work, "w"),
     "--scene", "title", "--script", "wait 1; shot " + shot + "; wait 0.5"],
    stderr=write_end, stdout=subprocess.DEVNULL).returncode
if status != 0:
    sys.exit("the program ended with status %d (a negative status is the signal)" % status)
if not os.path.getsize(shot):
    sys.exit("no screenshot")
print("ran to the end with standard error closed")
PY
