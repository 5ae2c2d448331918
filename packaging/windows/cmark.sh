#!/usr/bin/env bash
# Builds the CommonMark library (cmark) for the Windows program's study
# notes, once per machine, into the same cache folder as the toolkit
# (toolkit.sh): Debian's own source package, cross-compiled with MinGW-w64
# into a static library (the program links it; on Linux it loads the
# system's at the first note).
#
#   packaging/windows/cmark.sh    prints the prefix, building it first if needed
#
# The folder is named after the source version and a hash of this script.
set -euo pipefail

host=x86_64-w64-mingw32
here="$(cd "$(dirname "$0")" && pwd)"
cache="${QUILLMERE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmere-windows}"
jobs="$(nproc)"

version_of() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}
without_epoch() { echo "${1#*:}"; }

# toolkit.sh has made the deb-src list this needs.
cmark_version="$(version_of cmark)"
[ -n "$cmark_version" ] || { echo "cmark.sh: no source package of cmark (deb-src list missing?)" >&2; exit 1; }
recipe_hash="$(sha256sum "$here/cmark.sh" | cut -c1-12)"
prefix="$cache/cmark-$(without_epoch "$cmark_version")_${recipe_hash}"

built() { [ -f "$prefix/.complete" ] && echo "$prefix"; }
built && exit 0
mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9
built && exit 0

log() { echo "cmark.sh: $*" >&2; }
log "the CommonMark library $cmark_version"
rm -rf "$prefix" "$prefix.work"
mkdir -p "$prefix.work"
work="$prefix.work"
(cd "$work" && apt-get source --download-only "cmark=$cmark_version" >/dev/null 2>&1 &&
   dpkg-source --no-check -x ./cmark_*.dsc cmark >/dev/null)
cat >"$work/mingw.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $host-gcc-posix)
set(CMAKE_CXX_COMPILER $host-g++-posix)
set(CMAKE_FIND_ROOT_PATH /usr/$host)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
TOOLCHAIN
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache)
# The library only: no command-line program, no tests, no shared library.
cmake -S "$work/cmark" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$work/mingw.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMARK_TESTS=OFF -DCMARK_SHARED=OFF -DCMARK_STATIC=ON -Wno-dev >"$work/configure.log" 2>&1 &&
  cmake --build "$work/build" -j"$jobs" --target cmark_static >"$work/make.log" 2>&1 || {
  log "building cmark failed; the logs are in $work"
  exit 1
}
mkdir -p "$prefix/include" "$prefix/lib"
cp "$work/cmark/src/cmark.h" "$work/build/src/cmark_export.h" "$work/build/src/cmark_version.h" "$prefix/include/"
cp "$work/build/src/libcmark.a" "$prefix/lib/"

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
