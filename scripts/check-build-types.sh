#!/usr/bin/env bash
# Builds everything (tests and benchmarks included) in the four CMake build types with
# GCC and with Clang, warnings as errors, so that a packager's choice of type or compiler
# never meets a warning. Build folders: build-types/<compiler>-<type>/ (or under $1).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build-types}"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8

for compiler in gcc clang; do
  case "$compiler" in
    gcc) cc=gcc cxx=g++ ;;
    clang) cc=clang cxx=clang++ ;;
  esac
  for type in Release RelWithDebInfo Debug MinSizeRel; do
    # scripts/test.sh has built this one already (build/), warnings as errors.
    [ "$compiler-$type" = gcc-RelWithDebInfo ] && [ -f "$root/build/CMakeCache.txt" ] && continue
    folder="$out/$compiler-$type"
    echo "== $compiler $type"
    cmake -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE="$type" -DCMAKE_C_COMPILER="$cc" \
      -DCMAKE_CXX_COMPILER="$cxx" -DBUILD_TESTING=ON -DQUORVANE_WERROR=ON >/dev/null
    cmake --build "$folder" -j"$jobs" >"$folder/build.log" 2>&1 || { tail -n 40 "$folder/build.log"; exit 1; }
  done
done
echo "== every build type builds with both compilers"
