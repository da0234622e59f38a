#!/usr/bin/env bash
# Configures and builds the plug-in and its tools (no tests, no benchmarks) in build/
# (or the folder given as $1); further arguments go to cmake's configure step. Warnings
# are never errors here, even in a folder the test script configured before.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DQUORVANE_WERROR=OFF "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
