#!/usr/bin/env bash
# Removes what scripts/install.sh put into ${QUORVANE_VST_DIR:-$HOME/.vst}: the files and
# folders listed in "Quorvane Manual/.installed" there, and nothing else. A folder that
# holds something of the user's as well is left in place. The LV2 bundle
# ${QUORVANE_LV2_DIR:-$HOME/.lv2}/Quorvane.lv2 goes as a whole.
set -euo pipefail
target="${QUORVANE_VST_DIR:-$HOME/.vst}"
bundle="${QUORVANE_LV2_DIR:-$HOME/.lv2}/Quorvane.lv2"
if [ -f "$bundle/manifest.ttl" ] && grep -q 'urn:brisemont:quorvane' "$bundle/manifest.ttl"; then
  rm -rf -- "$bundle"
  echo "Removed $bundle"
fi
list="$target/Quorvane Manual/.installed"

if [ ! -f "$list" ]; then
  echo "uninstall: nothing installed by scripts/install.sh in $target (no $list)" >&2
  exit 1
fi

# The list names places inside the target only; anything else in it is not followed.
inside() { [[ "$1" != /* && "/$1/" != */../* ]]; }

mapfile -t files < <(sed -n 's/^file //p' "$list")
mapfile -t folders < <(sed -n 's/^dir //p' "$list" | LC_ALL=C sort -r)
for file in "${files[@]}"; do
  inside "$file" && rm -f -- "$target/$file"
done
rm -f -- "$list"
# Deepest first, so that a folder is empty when its turn comes.
for folder in "${folders[@]}"; do
  inside "$folder" || continue
  place="$target/$folder"
  [ "$folder" = . ] && place="$target"
  rmdir -- "$place" 2>/dev/null || echo "uninstall: kept $place (it holds other files)"
done
echo "Removed Quorvane from $target"
