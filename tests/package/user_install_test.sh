#!/usr/bin/env bash
# scripts/install.sh and scripts/uninstall.sh on plug-in folders (VST and LV2) that already
# hold someone else's plug-in, and on ones that do not exist yet: install twice, uninstall,
# and the folders are as they were. Without a build, install says what to run first.
set -euo pipefail
source "$(dirname "$0")/check_support.sh" "$@"
install_script="$source/scripts/install.sh"
uninstall_script="$source/scripts/uninstall.sh"

if QUORVANE_VST_DIR="$scratch/unused" QUORVANE_LV2_DIR="$scratch/unused-lv2" bash "$install_script" "$scratch/no-build" 2>"$scratch/message"; then
  fail "install.sh succeeded without a build"
fi
grep -q "scripts/build.sh" "$scratch/message" || fail "install.sh without a build does not say to run scripts/build.sh"
[ ! -e "$scratch/unused" ] && [ ! -e "$scratch/unused-lv2" ] || fail "install.sh without a build made a target folder"

mkdir -p "$scratch/shared/Other" && echo other >"$scratch/shared/Other.so" && echo notes >"$scratch/shared/Other/notes.txt"
mkdir -p "$scratch/shared-lv2/Other.lv2" && echo other >"$scratch/shared-lv2/Other.lv2/manifest.ttl"
for pair in "$scratch/shared $scratch/shared-lv2" "$scratch/new/vst $scratch/new/lv2"; do
  read -r target lv2 <<<"$pair"
  before="$( [ -d "$target" ] && listing "$target" || echo absent)"
  lv2_before="$( [ -d "$lv2" ] && listing "$lv2" || echo absent)"
  QUORVANE_VST_DIR="$target" QUORVANE_LV2_DIR="$lv2" bash "$install_script" "$build" >/dev/null
  QUORVANE_VST_DIR="$target" QUORVANE_LV2_DIR="$lv2" bash "$install_script" "$build" >/dev/null
  for library in Quorvane.so QuorvaneStereo.so; do
    cmp -s "$build/$library" "$target/$library" || fail "$library in $target is not the built one"
  done
  diff -r -x .installed "$build/Quorvane Manual" "$target/Quorvane Manual" >/dev/null ||
    fail "the manual in $target differs from the built one"
  diff -r "$build/Quorvane.lv2" "$lv2/Quorvane.lv2" >/dev/null || fail "the bundle in $lv2 differs from the built one"
  QUORVANE_VST_DIR="$target" QUORVANE_LV2_DIR="$lv2" bash "$uninstall_script" >/dev/null
  after="$( [ -d "$target" ] && listing "$target" || echo absent)"
  [ "$before" = "$after" ] || fail "after install and uninstall $target holds: $after (before: $before)"
  [ ! -e "$lv2/Quorvane.lv2" ] || fail "uninstall left $lv2/Quorvane.lv2"
  [ "$lv2_before" = absent ] || [ "$(listing "$lv2")" = "$lv2_before" ] || fail "uninstall changed $lv2"
done
[ "$(cat "$scratch/shared/Other.so")" = other ] || fail "the other plug-in was touched"
[ "$(cat "$scratch/shared-lv2/Other.lv2/manifest.ttl")" = other ] || fail "the other bundle was touched"

# A file of the user's in the manual folder keeps the folder, and only it.
QUORVANE_VST_DIR="$scratch/shared" QUORVANE_LV2_DIR="$scratch/shared-lv2" bash "$install_script" "$build" >/dev/null
echo mine >"$scratch/shared/Quorvane Manual/my-notes.txt"
QUORVANE_VST_DIR="$scratch/shared" QUORVANE_LV2_DIR="$scratch/shared-lv2" bash "$uninstall_script" >/dev/null
[ "$(listing "$scratch/shared/Quorvane Manual")" = "./my-notes.txt" ] || fail "uninstall removed a file of the user's or left one of its own"
if QUORVANE_VST_DIR="$scratch/shared" QUORVANE_LV2_DIR="$scratch/shared-lv2" bash "$uninstall_script" 2>/dev/null; then fail "a second uninstall reported success"; fi
echo "install.sh and uninstall.sh: the folders are left as they were"
