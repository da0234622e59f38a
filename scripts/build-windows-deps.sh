#!/usr/bin/env bash
# Builds the drawing libraries the Windows plug-in links in statically (zlib, libpng,
# pixman, FreeType, cairo) with the x86-64 mingw-w64 cross toolchain, from Debian
# bookworm's source packages, into a cache folder:
#   scripts/build-windows-deps.sh [CACHE]     (default: build-windows/deps)
# The libraries end up in CACHE/current (lib/, include/, lib/pkgconfig/).
# A cache built by the same script from the same versions is reused as it is. The sources
# come only through apt (signed indexes, checked file hashes); nothing else is downloaded.
# Needs: mingw-w64, dpkg-dev, make, pkg-config (scripts/install-deps.sh --test), and a
# deb-src entry for bookworm, which this script adds when it is missing (as root).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="$(realpath -m "${1:-$root/build-windows/deps}")"
host=x86_64-w64-mingw32
jobs="${QUORVANE_JOBS:-$(nproc)}"

# Source package and the version of it that bookworm ships.
packages=(
  "zlib 1:1.2.13.dfsg-1"
  "libpng1.6 1.6.39-2+deb12u5"
  "pixman 0.42.2-1"
  "freetype 2.12.1+dfsg-5+deb12u4"
  "cairo 1.16.0-7"
)

# What the cache was built from: this script (its options) and the versions.
key="$( (cat "${BASH_SOURCE[0]}"; printf '%s\n' "${packages[@]}"; $host-gcc --version | head -1) | sha256sum | cut -c1-16)"
prefix="$cache/$key"
if [ -f "$prefix/.complete" ]; then
  ln -sfn "$key" "$cache/current"
  echo "Windows drawing libraries: reusing $prefix"
  exit 0
fi

ensure_source_index() {
  local list=/etc/apt/sources.list.d/quorvane-bookworm-src.sources
  if apt-cache showsrc zlib 2>/dev/null | grep -q '^Package: zlib'; then return; fi
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    "${sudo[@]}" tee "$list" >/dev/null
  "${sudo[@]}" apt-get update -qq
}

# Fetches one source package through apt and unpacks it with Debian's patches. When the
# mirror lacks the Debian diff of a format 1.0 package, the upstream tarball that apt
# fetched is unpacked alone, after its hash is checked against the package's .dsc.
unpack_source() {
  local name="$1" version="$2" dir="$3"
  mkdir -p "$dir" && cd "$dir"
  # A missing Debian diff fails the fetch but leaves the .dsc and the tarball (below).
  apt-get source -q --download-only "$name=$version" >fetch.log 2>&1 || true
  if ! ls ./*.dsc >/dev/null 2>&1; then
    echo "apt-get source $name=$version fetched nothing:" >&2
    cat fetch.log >&2
    exit 1
  fi
  local dsc; dsc="$(ls ./*.dsc)"
  if dpkg-source -x "$dsc" src >unpack.log 2>&1; then return; fi
  local orig; orig="$(ls ./*.orig.tar.*)"
  local want; want="$(awk '/^Checksums-Sha256:/{on=1;next} /^[^ ]/{on=0} on && $3 ~ /orig\.tar/ {print $1}' "$dsc")"
  [ "$(sha256sum "$orig" | cut -d' ' -f1)" = "$want" ] || { echo "hash mismatch: $orig" >&2; exit 1; }
  rm -rf src && mkdir src && tar -xf "$orig" -C src --strip-components=1
  echo "note: $name built from its upstream tarball (the Debian diff was not available)"
}

# Debian's patches touch configure.ac and Makefile.am of some packages; marking the shipped
# generated files newer keeps make from running the autotools again.
settle_autotools() {
  find . -name aclocal.m4 -exec touch {} +
  sleep 1; find . \( -name configure -o -name config.h.in \) -exec touch {} +
  sleep 1; find . -name Makefile.in -exec touch {} +
}

configure_here() {
  ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static --disable-dependency-tracking "$@"
}
export host prefix jobs
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" CFLAGS="-O2"

build_zlib() {
  CHOST=$host ./configure --static --prefix="$prefix"
  make -j"$jobs" libz.a
  make install
}

build_libpng() {
  configure_here --enable-hardware-optimizations=yes
  make -j"$jobs" libpng16.la
  make install-libLTLIBRARIES install-pkgincludeHEADERS install-nodist_pkgincludeHEADERS \
    install-pkgconfigDATA install-header-links install-library-links
  ln -sf libpng16.pc "$prefix/lib/pkgconfig/libpng.pc"
}

build_pixman() {
  configure_here --disable-gtk --disable-libpng --disable-openmp
  make -C pixman -j"$jobs" install
  make install-pkgconfigDATA
}

build_freetype() {
  # With the zlib above: without one FreeType builds its own copy under the same names.
  configure_here --with-zlib=yes --without-bzip2 --without-png \
    --without-harfbuzz --without-brotli --without-librsvg
  make -j"$jobs"
  make install
}

build_cairo() {
  settle_autotools
  # cairo 1.16 opens files through its UTF-8 to UTF-16 converter on Windows but builds the
  # converter only with its Windows font or PDF backends, which are left out here.
  # It also turns on _FORTIFY_SOURCE, whose checks need libssp and with it ADVAPI32 on
  # mingw-w64: the plug-in imports only the system DLLs it uses itself.
  CPPFLAGS="$CPPFLAGS -DCAIRO_WIN32_STATIC_BUILD -DCAIRO_HAS_UTF8_TO_UTF16=1" \
    CFLAGS="$CFLAGS -Wp,-U_FORTIFY_SOURCE" configure_here --enable-ft --disable-fc --enable-png \
    --disable-xlib --disable-xcb --disable-win32 --disable-win32-font --disable-quartz \
    --disable-ps --disable-pdf --disable-svg --disable-script --disable-interpreter \
    --disable-trace --disable-gobject --disable-gtk-doc --disable-full-testing --disable-valgrind \
    --disable-symbol-lookup
  make -C src -j"$jobs" install
}

export -f configure_here settle_autotools build_zlib build_libpng build_pixman build_freetype build_cairo
ensure_source_index
rm -rf "$prefix" "$cache/work"
mkdir -p "$prefix" "$cache/work"
for entry in "${packages[@]}"; do
  read -r name version <<<"$entry"
  dir="$cache/work/$name"
  echo "== $name $version"
  unpack_source "$name" "$version" "$dir"
  # A shell of its own, so that -e holds inside the build steps.
  (cd "$dir/src" && bash -euo pipefail -c "build_${name%1.6}") >"$dir/build.log" 2>&1 || {
    echo "building $name failed; the end of $dir/build.log:" >&2
    tail -30 "$dir/build.log" >&2
    exit 1
  }
done
rm -rf "$cache/work"
# Older builds of the cache are of no further use.
# Only entries named as a cache key are removed, whatever folder was given.
find "$cache" -mindepth 1 -maxdepth 1 -regextype posix-extended -regex '.*/[0-9a-f]{16}' \
  -not -name "$key" -exec rm -rf {} +
touch "$prefix/.complete"
ln -sfn "$key" "$cache/current"
echo "Windows drawing libraries: built into $prefix"
