#!/usr/bin/env bash
# Builds what the Windows program links from outside the project, once per
# machine: libpng and libjpeg (for background images) and wxWidgets for
# Windows (wxMSW, static), all from Debian's own source packages, cross-built
# with MinGW-w64 (POSIX threads) into a cache folder outside the clone.
#
#   packaging/windows/toolkit.sh          prints the prefix, building it first if needed
#
# The cache folder is $QUILLMERE_WINDOWS_CACHE, or ~/.cache/quillmere-windows;
# each build goes into a folder named after the source versions and a hash of
# this script, so a changed recipe builds afresh and an unchanged one never
# builds twice.
set -euo pipefail

host=x86_64-w64-mingw32
here="$(cd "$(dirname "$0")" && pwd)"
cache="${QUILLMERE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmere-windows}"
jobs="$(nproc)"

# Source packages, by the versions Debian 12 carries.
wx_package=wxwidgets3.2
png_package=libpng1.6
jpeg_package=libjpeg-turbo

version_of() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}
without_epoch() { echo "${1#*:}"; }

need_sources() {
  local list=/etc/apt/sources.list.d/quillmere-deb-src.sources
  if ! apt-cache showsrc "$wx_package" >/dev/null 2>&1 || [ -z "$(version_of "$wx_package")" ]; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    # Debian's own source lists, beside the binary ones the machine has.
    $sudo tee "$list" >/dev/null <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
    $sudo apt-get update -qq
  fi
}

need_sources
wx_version="$(version_of "$wx_package")"
png_version="$(version_of "$png_package")"
jpeg_version="$(version_of "$jpeg_package")"
recipe_hash="$(sha256sum "$here/toolkit.sh" | cut -c1-12)"
# (No epoch in the folder name: a colon in a path upsets the build tools.)
prefix="$cache/wxmsw-$(without_epoch "$wx_version")_png-$(without_epoch "$png_version")_jpeg-$(without_epoch "$jpeg_version")_${recipe_hash}"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
# One build at a time: a second caller (setup.sh starts one early, build.sh
# asks again) waits for the first and then finds the folder complete.
mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "toolkit.sh: $*" >&2; }
log "building the Windows toolkit into $prefix (once per machine)"
rm -rf "$prefix" "$prefix.work"
mkdir -p "$prefix.work"
work="$prefix.work"

fetch() {  # fetch PACKAGE VERSION: unpacks Debian's source into $work/PACKAGE
  (cd "$work" && apt-get source --download-only "$1=$2" >/dev/null 2>&1 &&
     dpkg-source --no-check -x ./*"${1}"_*.dsc "$1" >/dev/null)
}

cross_env=(CC="$host-gcc-posix" CXX="$host-g++-posix" AR="$host-ar" RANLIB="$host-ranlib"
           RC="$host-windres" WINDRES="$host-windres"
           CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib")

log "libpng $png_version"
fetch "$png_package" "$png_version"
(cd "$work/$png_package" &&
   env "${cross_env[@]}" ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static >/dev/null &&
   make -j"$jobs" >/dev/null 2>&1 && make install >/dev/null 2>&1)

log "libjpeg-turbo $jpeg_version"
fetch "$jpeg_package" "$jpeg_version"
cat >"$work/mingw.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $host-gcc-posix)
set(CMAKE_CXX_COMPILER $host-g++-posix)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$host $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
TOOLCHAIN
cmake -S "$work/$jpeg_package" -B "$work/jpeg-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$work/mingw.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -Wno-dev >/dev/null
cmake --build "$work/jpeg-build" -j"$jobs" >/dev/null
cmake --install "$work/jpeg-build" >/dev/null

log "wxWidgets $wx_version (wxMSW, static; base, core, html, adv)"
fetch "$wx_package" "$wx_version"
mkdir -p "$work/wx-build"
# Debian's source has the bundled image, TIFF and XML libraries taken out:
# PNG and JPEG come from above, zlib from Debian's libz-mingw-w64-dev, and
# nothing the program does not use is built: no network library, no debug
# report, none of the controls, books and frames the window never shows.
# The toolkit is compiled with -O1: it builds in much less time than with
# -O2, and the window spends its time in the page view's own layout.
(cd "$work/wx-build" &&
   env "${cross_env[@]}" CFLAGS="-O1" CXXFLAGS="-O1" "$work/$wx_package/configure" --host=$host --prefix="$prefix" \
     --with-msw --disable-shared --enable-unicode --disable-debug_flag \
     --with-zlib=sys --with-libpng=sys --with-libjpeg=sys --without-libtiff --with-expat=no \
     --without-opengl --disable-webview --disable-mediactrl --disable-stc --disable-richtext \
     --disable-ribbon --disable-propgrid --disable-aui --disable-xrc \
     --disable-sound --disable-joystick --disable-gif --disable-pcx --disable-iff --disable-pnm \
     --disable-tga \
     --disable-sockets --disable-ipv6 --disable-url --disable-protocols --disable-fs_inet --disable-webrequest \
     --disable-debugreport --disable-svg --disable-htmlhelp --disable-help --disable-mshtmlhelp \
     --disable-grid --disable-dataviewctrl --disable-treelist --disable-calendar --disable-datepick \
     --disable-timepick --disable-animatectrl --disable-mdi --disable-docview --disable-wizarddlg \
     --disable-splash --disable-taskbaricon --disable-notifmsg --disable-richtooltip --disable-infobar \
     --disable-bannerwindow --disable-actindicator --disable-addremovectrl --disable-commandlinkbutton \
     --disable-rearrangectrl --disable-editablebox --disable-treebook --disable-toolbook --disable-listbook \
     --disable-choicebook --disable-tipdlg --disable-richmsgdlg --disable-hotkey \
     >"$work/wx-configure.log" 2>&1 &&
   make -j"$jobs" >"$work/wx-make.log" 2>&1 && make install >/dev/null 2>&1) || {
  log "wxWidgets failed; the logs are in $work (wx-configure.log, wx-make.log)"
  exit 1
}

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
