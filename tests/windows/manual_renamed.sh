#!/usr/bin/env bash
# Runs manual_check from a folder whose path is longer than 260 characters, under another
# file name: the manual is still found beside it.
#   manual_renamed.sh MANUAL_CHECK_PROGRAM
set -euo pipefail
here="$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
folder="$work/$(printf 'a%.0s' {1..120})/$(printf 'b%.0s' {1..120})/plug-ins with spaces"
mkdir -p "$folder"
cp "$1" "$folder/renamed by the user.exe"
QUORVANE_WINEPREFIX="$(dirname "$1")/wineprefix" bash "$here/run_under_wine.sh" "$folder/renamed by the user.exe"
