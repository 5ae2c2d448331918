#!/usr/bin/env bash
# Run by run-installed.sh: the package's quillmere-query works from its
# installed place.
set -euo pipefail
. "$(dirname "$0")/common.sh"
check_john_3_16 "${QUILLMERE_INSTALLED:?}/bin/quillmere-query"
echo "ran from $QUILLMERE_INSTALLED/bin"
