#!/usr/bin/env bash
# Runs the host-level test programs (each VST library loaded through the test host, and the
# effect with its editor seam) under valgrind's memcheck: any invalid access or definite
# or indirect leak fails. Uses the normal build in build/ (or the folder given as $1),
# building the test programs first if needed. The validation suite runs with fewer cases
# under valgrind (QUORVANE_VALIDATION_EFFORT, default 0.01 here).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8
programs=(host_tests host_stereo_tests effect_seam_tests validation_tests validation_stereo_tests)

if ! command -v valgrind >/dev/null; then
  echo "valgrind is not installed" >&2
  exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if grep -q '^QUORVANE_SANITIZE:STRING=.\+' "$build/CMakeCache.txt"; then
  echo "$build is a sanitizer build; valgrind needs the normal one" >&2
  exit 1
fi
cmake --build "$build" -j"$jobs" --target "${programs[@]}" Quorvane QuorvaneStereo >/dev/null

export QUORVANE_VALIDATION_EFFORT="${QUORVANE_VALIDATION_EFFORT:-0.01}"
status=0
for name in "${programs[@]}"; do
  binary="$(find "$build/tests" -type f -name "$name" -perm -u+x | head -n 1)"
  if [ -z "$binary" ]; then
    echo "memcheck: $name was not built" >&2
    status=1
    continue
  fi
  log="$build/memcheck-$name.log"
  # valgrind runs one thread at a time, so the thread-interleaving checks say nothing here
  # and may starve a thread for their whole run; the sanitizer builds run them.
  filter="*"
  [[ "$name" = validation_*tests ]] && filter="-Threads.*"
  echo "== memcheck: $name"
  if valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --keep-debuginfo=yes \
      --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
      --suppressions="$root/tests/validation/valgrind.supp" \
      --log-file="$log.%p" "$binary" --gtest_brief=1 --gtest_filter="$filter" >"$log" 2>&1; then
    grep -h '^\[validation\]' "$log" || true
    echo "memcheck: $name clean"
  else
    status=1
    tail -n 30 "$log"
    for f in "$log".*; do
      grep -q 'ERROR SUMMARY: [1-9]' "$f" && sed -n '/Invalid\|uninitialised\|definitely lost\|indirectly lost/,+25p' "$f" | head -n 80
    done
    echo "memcheck: $name reports errors or leaks (logs: $log*)" >&2
  fi
done
exit "$status"
