#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libpng-dev libjpeg-dev nlohmann-json3-dev
  openjdk-17-jdk
  librsvg2-bin sox libsox-fmt-all vorbis-tools fonts-ipafont-mincho fonts-dejavu-core
  python3 xvfb xauth libx11-dev xdg-utils openbox
  dpkg-dev lintian desktop-file-utils file
  emscripten chromium python3-numpy python3-pil
  # the web build's font subset and second sound encoding
  python3-fonttools lame
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
