#!/usr/bin/env bash
# Builds the web build from a fresh clone into build-web/ (or the folder given): the engine over
# its web platform, the game, the resource folder and the page, all in build-web/site/, ready to
# serve. Needs Debian's emscripten (scripts/deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build-web}"
# emcc's optimiser runs on Node and needs the JS modules of Debian's node-* packages, which the
# machine's own Node does not look for by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Debian's package ships its system libraries prebuilt in its cache; a user who cannot write
# there gets a cache of their own.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/emscripten"
fi
if [ ! -f "$out/build.ninja" ]; then
  emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release ${MAROVANE_WEB_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$out" --parallel "${MAROVANE_JOBS:-6}"
echo "web build: $out/site/index.html"
