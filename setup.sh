#!/usr/bin/env bash
# Installs what the build needs (Debian 12), builds into build/ and then
#   ./setup.sh run    starts the program
#   ./setup.sh test   runs every test
set -euo pipefail
cd "$(dirname "$0")"

mode="${1:-}"
case "$mode" in
  run|test) ;;
  *) echo "usage: ./setup.sh run|test" >&2; exit 2 ;;
esac

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libicu-dev libsqlite3-dev libcmark-dev clang-14 libclang-rt-14-dev llvm-14 desktop-file-utils appstream lintian dpkg-dev file man-db bsdextrautils)
# The window: wxWidgets with its web view, fonts for the pages; the GUI tests
# run it on a virtual X display and drive it with real input.
packages+=(libwxgtk3.2-dev libwxgtk-webview3.2-dev fonts-dejavu-core xvfb xauth xdotool xclip imagemagick)
# The theme tests switch the desktop between light and dark: a settings
# daemon for the virtual display, and the dark theme; the sync test runs two
# Syncthing devices on the loopback address.
if [ "$mode" = test ]; then packages+=(xsettingsd gnome-themes-extra syncthing); fi
# Read aloud speaks through speech-dispatcher (its client library loaded when
# first used; its header at build time). The accessibility tests read the
# window through the accessibility bus; one read-aloud test speaks through
# espeak-ng into a sound file.
packages+=(libspeechd-dev speech-dispatcher)
if [ "$mode" = test ]; then packages+=(at-spi2-core dbus-x11 python3-pyatspi espeak-ng); fi
# The module library and the modules the tests read; python3 serves a module
# repository in the install tests.
packages+=(libsword-dev libsword-utils sword-text-sparv sword-text-web sword-text-kjv sword-comm-mhcc sword-comm-tdavid sword-comm-scofield sword-dict-naves python3)
# The Windows program (test only): MinGW-w64, zlib for it (the toolkit's and
# the module library's), SQLite's and googletest's sources made into its
# libraries (tcl makes SQLite's single file), NSIS for the installer, zip,
# and Wine to test it all.
if [ "$mode" = test ]; then
  packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev mingw-w64-tools googletest tcl nsis zip wine64)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Windows toolkit (wxMSW) takes longest of all to build, once per machine:
# with `test` it is built at the lowest priority while the Linux program is
# built and tested (whose window tests leave the processors idle much of the
# time); packaging/windows/build.sh below waits for it.
windows_prebuild=""
if [ "$mode" = test ]; then
  mkdir -p build-windows
  setsid nice -n 19 bash -c 'packaging/windows/toolkit.sh && packaging/windows/libraries.sh && packaging/windows/sword.sh && packaging/windows/cmark.sh' \
    >build-windows/toolkit-prebuild.log 2>&1 &
  windows_prebuild=$!
  trap '[ -n "$windows_prebuild" ] && kill -- -"$windows_prebuild" 2>/dev/null' EXIT
fi

# The source data folder defaults to data/source in this repository;
# QUILLMERE_DATA_DIR in the environment names another.
data_option=()
[ -n "${QUILLMERE_DATA_DIR:-}" ] && data_option=(-DQUILLMERE_DATA_DIR="$QUILLMERE_DATA_DIR")
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BUILD_GUI=ON "${data_option[@]}"
cmake --build build

if [ "$mode" = test ]; then
  # The window's tests need an X display; without one they get a virtual one.
  run_tests() {
    if [ -n "${DISPLAY:-}" ]; then
      ctest --test-dir "$1" --output-on-failure -j"$(nproc)"
    else
      xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
        ctest --test-dir "$1" --output-on-failure -j"$(nproc)"
    fi
  }
  run_tests build
  # Every test once more with AddressSanitizer and UndefinedBehaviorSanitizer, the
  # window's included, and a short run of every fuzz target, built with clang into
  # build-asan/.
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLMERE_SANITIZE=ON -DQUILLMERE_BUILD_FUZZ=ON -DQUILLMERE_BUILD_BENCH=OFF -DQUILLMERE_BUILD_GUI=ON \
    "${data_option[@]}"
  cmake --build build-asan
  run_tests build-asan
  # The Windows program, cross-built with the table generators and the page
  # check of the Linux build above, and tested under Wine.
  wait "$windows_prebuild" || true
  windows_prebuild=""
  QUILLMERE_HOST_TOOLS="$PWD/build/tools" QUILLMERE_NATIVE_QUERY="$PWD/build/quillmere-query" \
    packaging/windows/build.sh
else
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "setup.sh: no display to open the window on; on a machine without one run: xvfb-run -a build/quillmere" >&2
    exit 1
  fi
  exec build/quillmere
fi
