#!/usr/bin/env bash
# Renders a short test signal through a few factory programs:
#   scripts/demo.sh [OUTPUT_FOLDER]        (default: out/demo in the repository)
# Uses the renderer in ${QUORVANE_BUILD_DIR:-build}/ (or $QUORVANE_RENDER) and the plug-in it
# finds by default: the installed one, else the one in the build folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build}"
render="${QUORVANE_RENDER:-$build/quorvane-render}"
out="${1:-$root/out/demo}"

if [ ! -x "$render" ]; then
  echo "demo: no renderer at $render (build first: scripts/build.sh)" >&2
  exit 1
fi
mkdir -p "$out"

"$render" --make-test-signal "$out/test-signal.wav"
echo "Test signal:  $out/test-signal.wav"
for program in "Push it good" "Punch out" "Enhance" "Broken nasty" "Break force"; do
  file="$out/$(echo "$program" | tr 'A-Z ' 'a-z-').wav"
  # 32-bit float keeps the peaks that several programs drive above full scale.
  "$render" --program "$program" --format float "$out/test-signal.wav" "$file"
  printf 'Rendered:     %s  (program "%s")\n' "$file" "$program"
done
