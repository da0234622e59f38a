#!/usr/bin/env bash
# Installs the built plug-in and its manual for the current user:
#   ${QUORVANE_VST_DIR:-$HOME/.vst}/Quorvane.so
#   ${QUORVANE_VST_DIR:-$HOME/.vst}/Quorvane Manual/manual.html
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
target="${QUORVANE_VST_DIR:-$HOME/.vst}"

mkdir -p "$target"
install -m 0755 "$build/Quorvane.so" "$target/Quorvane.so"
if [ -d "$root/manual" ] && [ -f "$root/manual/manual.html" ]; then
  mkdir -p "$target/Quorvane Manual"
  cp -R "$root/manual/." "$target/Quorvane Manual/"
fi
echo "Installed $target/Quorvane.so"
