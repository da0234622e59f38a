#!/bin/sh
# Draws the 25 editor images again into resources/images/ (and a face preview into the build dir).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-artwork}
cmake -S "$root" -B "$build" -DQUORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j8 --target artwork
echo "preview: $build/tools/artwork/preview/face.png"
