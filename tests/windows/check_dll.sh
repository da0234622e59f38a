#!/usr/bin/env bash
# The DLL stands alone and shows hosts only its entry points: it imports nothing but
# KERNEL32, USER32, GDI32, SHELL32 and the C runtime (msvcrt), and exports exactly
# VSTPluginMain and main.
#   check_dll.sh DLL
set -euo pipefail
dump="$(x86_64-w64-mingw32-objdump -p "$1")"
imports="$(grep -oP '^\s*DLL Name: \K.*' <<<"$dump" | tr '[:lower:]' '[:upper:]' | sort | tr '\n' ' ')"
expected="GDI32.DLL KERNEL32.DLL MSVCRT.DLL SHELL32.DLL USER32.DLL "
if [ "$imports" != "$expected" ]; then
  echo "imports: $imports" >&2
  echo "expected: $expected" >&2
  exit 1
fi
exports="$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | grep -oP '^\s*\[\s*\d+\]\s+\K\S+$' | sort | tr '\n' ' ')"
if [ "$exports" != "VSTPluginMain main " ]; then
  echo "exports: $exports (expected VSTPluginMain and main only)" >&2
  exit 1
fi
echo "imports: $imports; exports: $exports"
