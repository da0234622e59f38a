#!/usr/bin/env bash
# quorvane-snapshot built for Windows and run under Wine draws the face as the Linux one
# does: a program, the help panel and the manual's numbered face.
#   compare_snapshots.sh LINUX_BUILD WINDOWS_SNAPSHOT PICTURE_COMPARE_CHECK
set -euo pipefail
linux_build="$1" windows_snapshot="$2" compare="$3"
here="$(dirname "$0")"
[ -x "$linux_build/quorvane-snapshot" ] || { echo "no Linux quorvane-snapshot in $linux_build" >&2; exit 1; }
work="$(dirname "$windows_snapshot")/snapshots"
rm -rf "$work" && mkdir -p "$work"
status=0
for options in "--program 3" "--help-panel" "--numbered --program 0"; do
  name="$(tr -c 'a-z0-9\n' '-' <<<"$options")"
  # shellcheck disable=SC2086
  "$linux_build/quorvane-snapshot" $options "$work/linux$name.png"
  # shellcheck disable=SC2086
  bash "$here/run_under_wine.sh" "$windows_snapshot" $options "snapshots\\windows$name.png"
  bash "$here/run_under_wine.sh" "$compare" "snapshots\\linux$name.png" "snapshots\\windows$name.png" || status=1
done
exit $status
