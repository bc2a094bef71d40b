#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only when some are missing.
# Runs as root or through sudo; does nothing when everything is already there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev librecast-dev libsqlite3-dev
  libstb-dev fonts-dejavu-core libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl1 libgles2 sqlite3
  desktop-file-utils appstream-util dpkg-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
