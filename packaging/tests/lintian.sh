#!/usr/bin/env bash
# lintian on the Debian package: no errors and no warnings.
#   lintian.sh PACKAGE_DIR
set -euo pipefail
. "$(dirname "$0")/common.sh"
packages=("$1"/*.deb)
lintian --fail-on error,warning --no-tag-display-limit --info "${packages[@]}"
