#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, in the program's folder, with a private
# Wine prefix in the build folder and a private X server that this script starts and
# stops (the editor needs a display; nothing is shown anywhere).
#   run_under_wine.sh PROGRAM [ARGUMENT...]
set -euo pipefail
program="$(realpath "$1")"
shift
folder="$(dirname "$program")"
export WINEPREFIX="${QUORVANE_WINEPREFIX:-$folder/wineprefix}"
export WINEARCH=win64 WINEDEBUG=-all
# No prompt to install Wine's .NET and browser parts into a new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

display_pipe="$(mktemp -u)"
mkfifo "$display_pipe"
Xvfb -displayfd 4 -nolisten tcp -screen 0 1024x768x24 4>"$display_pipe" >/dev/null 2>&1 &
xvfb=$!
display="$(head -n1 "$display_pipe")"
rm -f "$display_pipe"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true  # the prefix's own server only
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$display"

cd "$folder"
status=0
wine "$program" "$@" || status=$?
exit $status
