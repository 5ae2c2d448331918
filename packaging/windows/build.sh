#!/usr/bin/env bash
# Builds the Windows program on this Debian machine and tests it under Wine:
#
#   packaging/windows/build.sh [--no-tests]
#
# leaves in build-windows/ the programs (quillmere.exe, quillmere-query.exe),
# the installer (Quillmere-Setup-VERSION.exe) and the portable zip
# (Quillmere-VERSION-portable.zip), then runs wine-tests.sh on them.
#
# What the programs link from outside is built once per machine into a cache
# folder ($QUILLMERE_WINDOWS_CACHE, or ~/.cache/quillmere-windows): wxMSW,
# libpng and libjpeg (toolkit.sh), SQLite, googletest and ICU's headers
# (libraries.sh), the module library for the module plugin (sword.sh) and
# the Markdown library for the study notes (cmark.sh). The table generators
# run on this machine: they come from the folder $QUILLMERE_HOST_TOOLS when
# it holds them (a native build's tools/ folder), else from a small native
# build in build-windows/host/.
# A run with everything in place rebuilds only what changed.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/build-windows"
run_tests=1
case "${1:-}" in
  "") ;;
  --no-tests) run_tests=0 ;;
  *) echo "usage: packaging/windows/build.sh [--no-tests]" >&2; exit 2 ;;
esac

log() { echo "build.sh: $*" >&2; }
started=$SECONDS
step_started=$SECONDS
step() {
  log "$1 ($((SECONDS - step_started)) s since the last step, $((SECONDS - started)) s in all)"
  step_started=$SECONDS
}
jobs="$(nproc)"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

step "the toolkit (wxMSW, libpng, libjpeg)"
toolkit="$("$here/toolkit.sh")"
step "SQLite, googletest, ICU's headers"
libraries="$("$here/libraries.sh")"
step "the module library"
sword="$("$here/sword.sh")"
step "the Markdown library"
cmark="$("$here/cmark.sh")"

step "the table generators for this machine"
host_tools="${QUILLMERE_HOST_TOOLS:-}"
if [ -z "$host_tools" ] || [ ! -x "$host_tools/quillmere-gentables" ] || [ ! -x "$host_tools/quillmere-genstrongs" ] || [ ! -x "$host_tools/quillmere-gennaves" ]; then
  cmake -S "$root" -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DQUILLMERE_BUILD_GUI=OFF -DQUILLMERE_BUILD_TESTS=OFF -DQUILLMERE_BUILD_BENCH=OFF \
    -DQUILLMERE_WITH_MODULES=ON >/dev/null
  cmake --build "$out/host" -j"$jobs" --target quillmere-gentables quillmere-genstrongs quillmere-gennaves >/dev/null
  host_tools="$out/host/tools"
fi

step "configuring build-windows/"
# The plugin's link flags are given here as well as in the toolchain file,
# whose initial flags a folder configured before the plugin existed keeps
# out (the plugin would then need the MinGW runtime's DLLs).
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" \
  -DCMAKE_MODULE_LINKER_FLAGS="-static -static-libgcc -static-libstdc++" \
  "-DQUILLMERE_WINDOWS_PREFIXES=$toolkit;$libraries;$sword;$cmark" \
  -DwxWidgets_CONFIG_EXECUTABLE="$toolkit/bin/wx-config" \
  -DQUILLMERE_HOST_TOOLS="$host_tools" \
  -DQUILLMERE_PAGE_VIEW=html -DQUILLMERE_WITH_MODULES=ON \
  -DQUILLMERE_BUILD_GUI=ON -DQUILLMERE_BUILD_TESTS=ON -DQUILLMERE_BUILD_BENCH=OFF -DQUILLMERE_BUILD_FUZZ=OFF \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST -Wno-dev >/dev/null

step "building build-windows/"
cmake --build "$out" -j"$jobs"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")"
step "the portable zip and the installer of Quillmere $version"
stage="$out/stage/Quillmere"
rm -rf "$out/stage"
cmake --install "$out" --prefix "$stage" --strip >/dev/null
# Text files as Windows' editors expect them, with CR LF.
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$here/README.txt" >"$stage/README.txt"
sed -e 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
zip_file="$out/Quillmere-$version-portable.zip"
rm -f "$zip_file"
(cd "$out/stage" && zip -q -r -X "$zip_file" Quillmere)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" \
  -DICON="$out/packaging/windows/quillmere.ico" -DOUTFILE="$out/Quillmere-Setup-$version.exe" \
  "$here/quillmere.nsi" >/dev/null
ls -l "$out/quillmere.exe" "$out/quillmere-query.exe" "$out/quillmere-modules.dll" "$out/Quillmere-Setup-$version.exe" "$zip_file" >&2

if ((run_tests)); then
  step "the tests under Wine"
  "$here/wine-tests.sh" "$out"
fi
step "done"
