#!/usr/bin/env bash
# cmake --install --strip into a fresh prefix: the plug-in and its manual in lib/vst, the
# LV2 bundle in lib/lv2, the tools in bin, no debug information, the build's version in the manual and the tools, and
# the installed renderer finds the installed plug-in with no build tree or ~/.vst to fall
# back on.
set -euo pipefail
source "$(dirname "$0")/check_support.sh" "$@"
prefix="$scratch/prefix"

cmake --install "$build" --prefix "$prefix" --strip >"$scratch/install.log" || { cat "$scratch/install.log"; fail "cmake --install"; }

for file in lib/vst/Quorvane.so lib/vst/QuorvaneStereo.so "lib/vst/Quorvane Manual/manual.html" "lib/vst/Quorvane Manual/face.png" \
    lib/lv2/Quorvane.lv2/manifest.ttl lib/lv2/Quorvane.lv2/quorvane.ttl lib/lv2/Quorvane.lv2/presets.ttl \
    lib/lv2/Quorvane.lv2/quorvane_dsp.so "lib/lv2/Quorvane.lv2/Quorvane Manual/manual.html" \
    bin/quorvane-render bin/quorvane-snapshot share/doc/quorvane/copyright share/doc/quorvane/CHANGELOG.md \
    share/man/man1/quorvane-render.1.gz share/man/man1/quorvane-snapshot.1.gz; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for picture in "$source"/manual/pictures/*.png; do
  [ -e "$picture" ] || continue
  [ -f "$prefix/lib/vst/Quorvane Manual/pictures/$(basename "$picture")" ] || fail "manual picture $(basename "$picture") is not installed"
done
for binary in lib/vst/Quorvane.so lib/vst/QuorvaneStereo.so lib/lv2/Quorvane.lv2/quorvane_dsp.so bin/quorvane-render bin/quorvane-snapshot; do
  if readelf -S "$prefix/$binary" | grep -q '\.debug_info'; then fail "$binary keeps its debug information"; fi
done
for library in Quorvane QuorvaneStereo; do
  [ "$(stat -c %a "$prefix/lib/vst/$library.so")" = 644 ] || fail "$library.so should be installed 0644"
done
grep -q "Quorvane $version" "$prefix/lib/vst/Quorvane Manual/manual.html" || fail "the manual does not name version $version"
if grep -q "@[A-Z_]*@" "$prefix/lib/vst/Quorvane Manual/manual.html"; then fail "the manual keeps a placeholder"; fi

for tool in quorvane-render quorvane-snapshot; do
  [ "$("$prefix/bin/$tool" --version)" = "$tool $version" ] || fail "$tool --version does not say $version"
done

mkdir "$scratch/home"
listed="$(cd "$scratch" && env -u QUORVANE_VST_DIR HOME="$scratch/home" "$prefix/bin/quorvane-render" --list)" ||
  fail "the installed renderer finds no plug-in"
grep -qF "($prefix/lib/vst/Quorvane.so)" <<<"$listed" || fail "the installed renderer loaded another plug-in: $(head -n 1 <<<"$listed")"
echo "cmake --install: layout, stripping, manual version and renderer fallback checked"
