#!/usr/bin/env bash
# The one list of Debian packages Tarvex needs to build, run and test.
set -euo pipefail

packages=(
    cmake ninja-build g++ ccache pkg-config libgtest-dev libbenchmark-dev
    qt6-base-dev qt6-image-formats-plugins libqt6opengl6-dev
    libgl-dev libegl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-mesa0
    libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
    libtiff-dev libjpeg62-turbo-dev libgif-dev libpng-dev libeigen3-dev
    xvfb xauth x11-utils poppler-utils python3-ezdxf
    breeze-icon-theme libqt6svg6
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
