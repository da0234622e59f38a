#!/usr/bin/env bash
# Builds the Windows plug-in, "Quorvane v1.5.dll", on Debian 12 with mingw-w64:
#   scripts/build-windows.sh            (after scripts/install-deps.sh --test, as root once)
# The drawing libraries are built once into build-windows/deps and reused; the DLL ends
# up in build-windows/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build-windows-deps.sh" "$root/build-windows/deps"
cmake -S "$root" -B "$root/build-windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build-windows" -j"$(nproc)"
echo "built: $root/build-windows/Quorvane v1.5.dll"
