#!/usr/bin/env bash
# Installs the Debian packages that building and running Quorvane need, skipping those
# already present:
#   scripts/install-deps.sh          the plug-in, its tools and the manual opener
#   scripts/install-deps.sh --test   also what the tests, benchmarks, fuzzer, memory checks
#                                    and the package check need, and the Windows cross
#                                    build with its tests under Wine (used by .ci/run)
# Run as root or with sudo available.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libpng-dev zlib1g-dev libcairo2-dev libfreetype-dev libx11-dev libsndfile1-dev
  xdg-utils lv2-dev
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev libimagequant-dev
  xvfb xauth x11-utils clang libclang-rt-14-dev valgrind
  dpkg-dev file lintian
  liblilv-dev sordi sox
  mingw-w64 wine wine64
)

case "${1:-}" in
  "") ;;
  --test) packages+=("${test_packages[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [--test]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "All needed packages are installed."
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
