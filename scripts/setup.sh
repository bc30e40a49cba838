#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need. Idempotent: when everything is already
# installed it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache lld pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libepoxy-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri libglx-mesa0
  libfreetype-dev fonts-dejavu-core
  libpng-dev libjpeg62-turbo-dev libgif-dev zlib1g-dev libzip-dev libjson-c-dev
  libvorbisidec-dev libogg-dev libmpg123-dev lame libpcre2-dev libbox2d-dev libcurl4-openssl-dev
  libvkd3d-dev libspirv-cross-c-shared-dev
  xdg-utils
  sound-theme-freedesktop tuxpaint-stamps-default wesnoth-1.16-data
  xvfb xdotool openbox x11-apps
  tango-icon-theme
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
