#!/usr/bin/env bash
# Runs COMMAND with the unpacked package installed as /opt/quillmere: in a
# private mount namespace an empty /opt gets the package's usr folder
# ($QUILLMERE_STAGING/usr) as /opt/quillmere, so that its programs run from
# a system program folder as after a real installation (and keep their
# settings in the user's settings folder). Nothing outside the command sees
# the change. COMMAND finds the folder in $QUILLMERE_INSTALLED.
#   run-installed.sh COMMAND [ARGS...]
set -euo pipefail
staging=${QUILLMERE_STAGING:?the unpacked package}
[ -d "$staging/usr/bin" ] || { echo "run-installed.sh: no unpacked package in $staging" >&2; exit 1; }
user_namespace=()
[ "$(id -u)" -eq 0 ] || user_namespace=(--map-root-user)
exec unshare --mount --propagation private "${user_namespace[@]}" -- /bin/sh -c '
  mount -t tmpfs -o mode=755 tmpfs /opt &&
  mkdir /opt/quillmere &&
  mount --bind "$0/usr" /opt/quillmere &&
  QUILLMERE_INSTALLED=/opt/quillmere exec "$@"' "$staging" "$@"
