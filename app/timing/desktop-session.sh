#!/bin/sh
# Runs a command as in a desktop session: with a session bus and the
# accessibility bus already running, as a desktop starts them at login.
# Without them (a bare X server), the toolkit starts both itself while the
# window starts, which the start-up figures would otherwise include.
#   xvfb-run -a -s "-screen 0 1920x1080x24" app/timing/desktop-session.sh build/bench/gui_timing
set -e
if [ -z "$QUILLMERE_IN_SESSION" ]; then
    QUILLMERE_IN_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
unset QUILLMERE_IN_SESSION
# Start the accessibility bus as a desktop does: by asking the session bus.
for _ in $(seq 50); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        break
    fi
    sleep 0.1
done
# A process of its own, so its start time is its own.
"$@"
