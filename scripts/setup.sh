#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent; run as root (or with sudo available).
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build ccache pkg-config git
  libsdl2-dev libyaml-dev rapidjson-dev libpugixml-dev
  zlib1g-dev libminizip-dev liblz4-dev libpng-dev libjpeg-dev libfreetype-dev libcairo2-dev
  libmbedtls-dev libopenal-dev libvorbis-dev libogg-dev libmpg123-dev
  libsodium-dev libtre-dev libgcrypt20-dev libglm-dev libimgui-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libwebkit2gtk-4.1-dev
  xvfb xauth libgl1-mesa-dri libgl-dev libegl-dev xdotool x11-apps x11-utils evilwm xfonts-base
  fonts-dejavu-core fonts-dejavu-extra fonts-roboto-unhinted fonts-noto-color-emoji
  zip unzip vorbis-tools
  clang libclang-rt-14-dev
)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
