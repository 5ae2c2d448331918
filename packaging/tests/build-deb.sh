#!/usr/bin/env bash
# Builds the Debian package of a build folder and unpacks it for the tests.
#   build-deb.sh BUILD_DIR PACKAGE_DIR STAGING_DIR
set -euo pipefail
. "$(dirname "$0")/common.sh"
build=$1 package_dir=$2 staging=$3

rm -rf "$package_dir"
mkdir -p "$package_dir"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$package_dir" >"$package_dir/cpack.log" 2>&1 ||
  { cat "$package_dir/cpack.log"; fail "cpack -G DEB"; }
packages=("$package_dir"/*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "cpack made ${#packages[@]} packages"
dpkg-deb -x "${packages[0]}" "$staging"
echo "built ${packages[0]##*/}, unpacked into $staging"
