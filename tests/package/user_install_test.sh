#!/usr/bin/env bash
# scripts/install.sh and scripts/uninstall.sh on a plug-in folder that already holds
# someone else's plug-in, and on one that does not exist yet: install twice, uninstall,
# and the folder is as it was. Without a build, install says what to run first.
set -euo pipefail
source "$(dirname "$0")/check_support.sh" "$@"
install_script="$source/scripts/install.sh"
uninstall_script="$source/scripts/uninstall.sh"

if QUORVANE_VST_DIR="$scratch/unused" bash "$install_script" "$scratch/no-build" 2>"$scratch/message"; then
  fail "install.sh succeeded without a build"
fi
grep -q "scripts/build.sh" "$scratch/message" || fail "install.sh without a build does not say to run scripts/build.sh"
[ ! -e "$scratch/unused" ] || fail "install.sh without a build made the target folder"

mkdir -p "$scratch/shared/Other" && echo other >"$scratch/shared/Other.so" && echo notes >"$scratch/shared/Other/notes.txt"
for target in "$scratch/shared" "$scratch/new/vst"; do
  before="$( [ -d "$target" ] && listing "$target" || echo absent)"
  QUORVANE_VST_DIR="$target" bash "$install_script" "$build" >/dev/null
  QUORVANE_VST_DIR="$target" bash "$install_script" "$build" >/dev/null
  cmp -s "$build/Quorvane.so" "$target/Quorvane.so" || fail "Quorvane.so in $target is not the built one"
  diff -r -x .installed "$build/Quorvane Manual" "$target/Quorvane Manual" >/dev/null ||
    fail "the manual in $target differs from the built one"
  QUORVANE_VST_DIR="$target" bash "$uninstall_script" >/dev/null
  after="$( [ -d "$target" ] && listing "$target" || echo absent)"
  [ "$before" = "$after" ] || fail "after install and uninstall $target holds: $after (before: $before)"
done
[ "$(cat "$scratch/shared/Other.so")" = other ] || fail "the other plug-in was touched"

# A file of the user's in the manual folder keeps the folder, and only it.
QUORVANE_VST_DIR="$scratch/shared" bash "$install_script" "$build" >/dev/null
echo mine >"$scratch/shared/Quorvane Manual/my-notes.txt"
QUORVANE_VST_DIR="$scratch/shared" bash "$uninstall_script" >/dev/null
[ "$(listing "$scratch/shared/Quorvane Manual")" = "./my-notes.txt" ] || fail "uninstall removed a file of the user's or left one of its own"
if QUORVANE_VST_DIR="$scratch/shared" bash "$uninstall_script" 2>/dev/null; then fail "a second uninstall reported success"; fi
echo "install.sh and uninstall.sh: the folders are left as they were"
