#!/usr/bin/env bash
# Checks the include rules between the blocks: engine never sees game/, only engine/backends and
# app/ include platform libraries, and only NativeLauncher speaks JNI inside game/.
set -euo pipefail
cd "$(dirname "$0")/.."
fail=0
platform='#include *[<"](SDL2?/|SDL[_.]|curl/|png\.h|jpeglib\.h|jni\.h)'

if grep -rnE '#include *"game/' engine/; then
  echo "engine/ must not include game/"; fail=1
fi
if grep -rnE "$platform" engine game --include='*.h' --include='*.cpp' | grep -v '^engine/backends/' \
    | grep -vE '^game/shell/NativeLauncher\.cpp:.*jni\.h'; then
  echo "only engine/backends/ (and NativeLauncher for JNI) may include platform headers"; fail=1
fi
if grep -rnE '#include *"engine/' game/state/; then
  echo "game/state/ must not include the engine"; fail=1
fi
[ $fail -eq 0 ] && echo "layer check: ok"
exit $fail
