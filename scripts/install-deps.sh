#!/usr/bin/env bash
# Installs the Debian packages Quorvane needs to build, test and try, skipping those
# already present. Run as root or with sudo available.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libpng-dev zlib1g-dev libcairo2-dev libfreetype-dev libx11-dev libxtst-dev
  libsndfile1-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils clang libclang-rt-14-dev valgrind xdg-utils
  libimagequant-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "All build dependencies are installed."
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
