#!/usr/bin/env bash
# The Windows DLL under Wine and the Linux library print the same digest: identity, texts
# and the output bits of every case in plugin_digest.cpp.
#   compare_digest.sh LINUX_BUILD WINDOWS_DIGEST_PROGRAM DLL
set -euo pipefail
linux_build="$1" windows_digest="$2" dll="$3"
here="$(dirname "$0")"
linux_digest="$linux_build/tests/windows/plugin_digest"
if [ ! -x "$linux_digest" ] || [ ! -f "$linux_build/Quorvane.so" ]; then
  echo "no Linux build with the digest program in $linux_build (build it first)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$linux_digest" "$linux_build/Quorvane.so" >"$work/linux.txt"
bash "$here/run_under_wine.sh" "$windows_digest" "$(basename "$dll")" | tr -d '\r' >"$work/windows.txt"
if ! diff -u "$work/linux.txt" "$work/windows.txt" | head -40; then :; fi
cmp -s "$work/linux.txt" "$work/windows.txt" || { echo "the DLL differs from the Linux library" >&2; exit 1; }
echo "identical: $(wc -l <"$work/linux.txt") lines"
