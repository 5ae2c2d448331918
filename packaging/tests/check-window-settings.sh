#!/usr/bin/env bash
# Run by run-installed.sh under an X display: the installed window program,
# started with a HOME of its own, keeps its settings in that user's config
# folder (not beside the program) and writes them when it is closed.
set -euo pipefail
program="${QUILLMERE_INSTALLED:?}/bin/quillmere"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
: "${DISPLAY:?needs an X display}"

HOME="$home" XDG_CONFIG_HOME= "$program" 'John 3:16' &
pid=$!
window="$(timeout 60 xdotool search --sync --name '^John 3:16 - Quillmere$' | head -1)"
[ -n "$window" ] || { echo "the window did not open with its query"; kill "$pid"; exit 1; }
sleep 1
# The session ending (SIGTERM) closes the window as its close box does.
kill -TERM "$pid"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the window did not close"; kill -KILL "$pid"; exit 1
fi
wait "$pid"
file="$home/.config/quillmere/QuillmereGUI.ini"
[ -f "$file" ] || { echo "no settings file at $file"; ls -laR "$home"; exit 1; }
grep -q '^width=' "$file" || { echo "settings file without the window size"; cat "$file"; exit 1; }
[ ! -e "$QUILLMERE_INSTALLED/bin/QuillmereGUI.ini" ] || { echo "settings written beside the program"; exit 1; }
echo "settings kept in $file"
