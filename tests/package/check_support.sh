# Shared by the package checks: arguments, a scratch folder removed on exit, and failing
# with a reason.  Usage in a check: source check_support.sh "$@"
build="$1" source="$2" version="$3"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quorvane-package.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed" >&2; exit 77; }; }
# The files under a folder, one relative path a line, sorted.
listing() { (cd "$1" && find . -mindepth 1 | LC_ALL=C sort); }
