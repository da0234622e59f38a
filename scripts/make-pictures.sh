#!/bin/sh
# Draws the manual's pictures of the sound (manual/pictures/) again from the processing.
#   scripts/make-pictures.sh [build dir]
# Only the picture tool is configured and built (no tests, no benchmarks).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-pictures}
cmake -S "$root" -B "$build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j8 --target quorvane-pictures
"$build/quorvane-pictures" "$root"
