#!/usr/bin/env bash
# Runs every test: the normal build, the Windows DLL under Wine, the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and once more with ThreadSanitizer; then the fuzzer for a
# bounded time and the host tests under valgrind. Stops at the first failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="$(nproc)"

run_suite() {
  local name="$1" folder="$2"
  shift 2
  echo "== $name: configure and build in $folder"
  cmake -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DQUORVANE_WERROR=ON "$@" >/dev/null
  cmake --build "$folder" -j"$jobs"
  echo "== $name: tests"
  ctest --test-dir "$folder" --output-on-failure -j"$jobs" --timeout 600
}

run_suite "normal build" "$root/build"
echo "== Windows cross build: the drawing libraries (kept in build-windows/deps)"
"$root/scripts/build-windows-deps.sh" "$root/build-windows/deps"
run_suite "Windows DLL, checked under Wine against the normal build" "$root/build-windows" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DQUORVANE_LINUX_BUILD="$root/build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "address and undefined-behaviour sanitizers" "$root/build-asan" -DQUORVANE_SANITIZE=address,undefined
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  run_suite "thread sanitizer" "$root/build-tsan" -DQUORVANE_SANITIZE=thread

for extra in fuzz.sh memcheck.sh; do
  if [ -x "$root/scripts/$extra" ]; then
    echo "== scripts/$extra"
    "$root/scripts/$extra"
  fi
done
echo "== all tests passed"
