#!/bin/sh
# Draws the editor images again into resources/images/, plus face previews in the build dir.
#   scripts/make-artwork.sh [build dir]
# Only the generator is configured and built (no tests, no benchmarks).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-artwork-gen}
cmake -S "$root" -B "$build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j8 --target artwork
echo "previews: $build/tools/artwork/preview/ (face.png, face-busy.png, face-help.png, strips.png, ...)"
