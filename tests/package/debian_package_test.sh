#!/usr/bin/env bash
# The Debian package from cpack: lintian finds no error, and it installs into /usr/lib/vst
# on a scratch root and removes again without leaving a file behind.
set -euo pipefail
source "$(dirname "$0")/check_support.sh" "$@"
need dpkg-shlibdeps
need lintian

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack -G DEB"; }
deb="$(ls "$scratch"/out/quorvane_*.deb)"
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
if grep -q '^E: ' "$scratch/lintian.log"; then cat "$scratch/lintian.log"; fail "lintian reports errors"; fi
dpkg-deb -f "$deb" Version | grep -qx "$version.[0-9]*" || fail "the package's version is not $version"

# A scratch root with an empty package database; the maintainer scripts run outside it,
# so a stand-in ldconfig takes their call.
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info" "$scratch/bin"
touch "$root/var/lib/dpkg/status"
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/ldconfig"
chmod +x "$scratch/bin/ldconfig"
dpkg_scratch() {
  PATH="$scratch/bin:$PATH" dpkg --root="$root" --log=/dev/null --force-not-root --force-script-chrootless "$@" \
    >>"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg $*"; }
}
dpkg_scratch --force-depends -i "$deb"
for file in usr/lib/vst/Quorvane.so usr/lib/vst/QuorvaneStereo.so "usr/lib/vst/Quorvane Manual/manual.html" usr/bin/quorvane-render \
    usr/share/doc/quorvane/copyright usr/share/doc/quorvane/changelog.gz; do
  [ -f "$root/$file" ] || fail "/$file is not installed by the package"
done
dpkg_scratch -r quorvane
left="$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg*')"
[ -z "$left" ] || fail "removing the package leaves: $left"
echo "Debian package: lintian without errors ($(grep -c '^W: ' "$scratch/lintian.log") warnings), installed and removed"
