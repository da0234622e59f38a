#!/usr/bin/env bash
# Fuzzes the effect's dispatcher, parameter and processing entries with libFuzzer for a
# bounded time (default 60 s; pass another number of seconds as $1, or set
# QUORVANE_FUZZ_SECONDS). Builds the effect with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ (or $QUORVANE_FUZZ_BUILD). Inputs that crash
# are left in that folder as crash-*; copy them into tests/validation/corpus/ so the
# normal test run replays them from then on.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-${QUORVANE_FUZZ_SECONDS:-60}}"
build="${QUORVANE_FUZZ_BUILD:-$root/build-fuzz}"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DQUORVANE_SANITIZE=address,undefined -DQUORVANE_FUZZ=ON -DQUORVANE_BUILD_BENCH=OFF -DQUORVANE_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs" --target dispatcher_fuzzer

# New inputs go into the first folder; the kept corpus is only read.
mkdir -p "$build/fuzz-corpus"
cd "$build"
echo "fuzzing the dispatcher for $seconds s"
set +e
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  "$build/tests/validation/dispatcher_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$build/" -max_len=8192 "$build/fuzz-corpus" "$root/tests/validation/corpus" \
  2>"$build/fuzz.log"
status=$?
set -e
grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+ +DONE' "$build/fuzz.log" || true
if [ "$status" -ne 0 ]; then
  tail -n 60 "$build/fuzz.log"
  echo "fuzzing found a failure (status $status); the input is in $build/crash-* or $build/leak-*" >&2
  exit 1
fi
runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz.log")"
echo "[validation] fuzzing: $seconds seconds, ${runs:-?} inputs, no failure"
