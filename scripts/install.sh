#!/usr/bin/env bash
# Installs the built plug-in and its manual for the current user:
#   ${QUORVANE_VST_DIR:-$HOME/.vst}/Quorvane.so and QuorvaneStereo.so
#   ${QUORVANE_VST_DIR:-$HOME/.vst}/Quorvane Manual/   manual.html and its pictures
#   ${QUORVANE_LV2_DIR:-$HOME/.lv2}/Quorvane.lv2/      the LV2 bundle, manual inside
# Usage: scripts/install.sh [BUILD_FOLDER]   (default: build/, made by scripts/build.sh)
# For every user, point QUORVANE_VST_DIR at a system folder, e.g.
#   sudo QUORVANE_VST_DIR=/usr/local/lib/vst bash scripts/install.sh
# What it puts there is listed in "Quorvane Manual/.installed", which scripts/uninstall.sh
# reads to remove exactly that again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
target="${QUORVANE_VST_DIR:-$HOME/.vst}"
manual="Quorvane Manual"
list="$target/$manual/.installed"

lv2_target="${QUORVANE_LV2_DIR:-$HOME/.lv2}"
bundle="Quorvane.lv2"

if [ ! -f "$build/Quorvane.so" ] || [ ! -f "$build/QuorvaneStereo.so" ] || [ ! -f "$build/$manual/manual.html" ] || [ ! -f "$build/$bundle/manifest.ttl" ]; then
  echo "install: there is no built plug-in in $build yet. Run these first:" >&2
  echo "  bash scripts/install-deps.sh" >&2
  echo "  bash scripts/build.sh" >&2
  exit 1
fi

# Folders this install makes are listed too, so that uninstall takes them away again;
# those an earlier install made stay listed.
created=()
[ -f "$list" ] && mapfile -t created < <(sed -n 's/^dir //p' "$list")
make_folder() {
  if [ ! -d "$target/$1" ]; then
    mkdir -p "$target/$1"
    created+=("$1")
  fi
}
[ -d "$target" ] || { mkdir -p "$target"; created+=("."); }

# A reinstall replaces what the last one put there (files the manual no longer has go).
if [ -f "$list" ]; then
  # The list names places inside the target only; anything else in it is not followed.
  sed -n 's/^file //p' "$list" | while IFS= read -r file; do
    [[ "$file" != /* && "/$file/" != */../* ]] && rm -f -- "$target/$file"
  done
fi

files=(Quorvane.so QuorvaneStereo.so)
for library in "${files[@]}"; do install -m 0644 "$build/$library" "$target/$library"; done
make_folder "$manual"
while IFS= read -r -d '' path; do
  relative="$manual/${path#"$build/$manual/"}"
  if [ -d "$path" ]; then
    make_folder "$relative"
  else
    install -m 0644 "$path" "$target/$relative"
    files+=("$relative")
  fi
done < <(find "$build/$manual" -mindepth 1 -not -name .installed -print0 | LC_ALL=C sort -z)

{
  printf 'dir %s\n' "${created[@]}" | grep -v '^dir $' || true
  printf 'file %s\n' "${files[@]}"
} >"$list"
echo "Installed $target/Quorvane.so, $target/QuorvaneStereo.so and $target/$manual/"

# The bundle is ours as a whole: a reinstall replaces it.
mkdir -p "$lv2_target"
rm -rf -- "${lv2_target:?}/$bundle"
cp -R -- "$build/$bundle" "$lv2_target/$bundle"
chmod -R u=rwX,go=rX "$lv2_target/$bundle"
echo "Installed $lv2_target/$bundle/"
