#!/usr/bin/env bash
# Run by run-installed.sh under an X display: the installed window program,
# started with a HOME of its own, keeps its settings in that user's config
# folder (not beside the program) and writes them when it is closed.
set -euo pipefail
program="${QUILLMERE_INSTALLED:?}/bin/quillmere"
home="$(mktemp -d)"
pid=
# Whatever ends the script, the program it started does not outlive it.
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
: "${DISPLAY:?needs an X display}"

# The window titled $1, waited for up to a minute. A search can fail with an
# X error when some other window goes away while it looks through the tree;
# such a search is simply tried again.
find_window() {
  local found
  for _ in $(seq 1 600); do
    found="$(xdotool search --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

HOME="$home" XDG_CONFIG_HOME= "$program" 'John 3:16' &
pid=$!
window="$(find_window '^John 3:16 - Quillmere$')" || { echo "the window did not open with its query"; exit 1; }
sleep 1
# The session ending (SIGTERM) closes the window as its close box does.
kill -TERM "$pid"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the window did not close"; exit 1
fi
wait "$pid"
pid=
file="$home/.config/quillmere/QuillmereGUI.ini"
[ -f "$file" ] || { echo "no settings file at $file"; ls -laR "$home"; exit 1; }
grep -q '^width=' "$file" || { echo "settings file without the window size"; cat "$file"; exit 1; }
[ ! -e "$QUILLMERE_INSTALLED/bin/QuillmereGUI.ini" ] || { echo "settings written beside the program"; exit 1; }
echo "settings kept in $file"

# A place written on a larger screen (or with a display since removed) is
# brought onto the screen as it is now.
sed -i -e 's/^x=.*/x=5000/' -e 's/^y=.*/y=4000/' -e 's/^width=.*/width=9000/' -e 's/^height=.*/height=7000/' "$file"
HOME="$home" XDG_CONFIG_HOME= "$program" 'John 3' &
pid=$!
window="$(find_window '^John 3 - Quillmere$')" || { echo "the window did not open again"; exit 1; }
sleep 1
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
eval "$(xdotool getwindowgeometry --shell "$window")"
kill -TERM "$pid"
wait "$pid" || true
pid=
if (( X < 0 || Y < 0 || X + WIDTH > screen_w || Y + HEIGHT > screen_h )); then
  echo "window at ${X},${Y} ${WIDTH}x${HEIGHT}, beyond the ${screen_w}x${screen_h} screen"; exit 1
fi
echo "window brought onto the ${screen_w}x${screen_h} screen: ${X},${Y} ${WIDTH}x${HEIGHT}"
