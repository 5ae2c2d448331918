#!/usr/bin/env bash
# Opens the program, asks for its settings dialog through "about:settings"
# and writes a picture of the dialog. Arguments: program, a folder for its
# home, the picture's path.
set -u
program="$1"; home="$2"; picture="$3"
HOME="$home" XDG_CONFIG_HOME= "$program" about:settings &
pid=$!
dialog="$(timeout 30 xdotool search --sync --name '^Settings$' | head -1)"
status=1
if [ -n "$dialog" ]; then
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$picture" && status=0
fi
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $status
