#!/bin/bash
# Installs the Debian 12 packages the program, its build and its tests need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache mold pkg-config
  libwxgtk3.2-dev libgtk-3-dev libcairo2-dev libtinyxml-dev libboost-dev libpq-dev libssl-dev libxml2-dev
  postgresql-15 postgresql-15-orafce postgresql-15-plpgsql-check postgresql-15-pldebugger postgresql-server-dev-15
  libgtest-dev googletest
  xvfb xauth xdotool imagemagick fonts-dejavu-core zip
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
