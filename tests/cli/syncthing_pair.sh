#!/bin/bash
# Two machines' databases synchronised by the real engine: two Syncthing
# instances on 127.0.0.1 only (no announcements, relays or NAT), each with
# its own home and its own copy of a shared folder. Notes and highlights
# are added on both sides with quillmere-query; both databases must show the
# same within a bounded time. Starts and stops exactly its own processes.
# Exit 77 (skipped) when syncthing is not installed.
set -u
tool=$1
work=$2
limit=${3:-120}
command -v syncthing >/dev/null || { echo "syncthing is not installed"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
pids=()
stop() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; }
trap stop EXIT

free_ports() {
  python3 - <<'PY'
import socket
socks = []
for _ in range(4):
    s = socket.socket(); s.bind(("127.0.0.1", 0)); socks.append(s)
print(" ".join(str(s.getsockname()[1]) for s in socks))
PY
}
read -r port_a port_b gui_a gui_b < <(free_ports)

for side in a b; do
  syncthing generate --home="$work/home-$side" --no-default-folder >"$work/generate-$side.log" 2>&1 || {
    cat "$work/generate-$side.log"; exit 1; }
  mkdir -p "$work/folder-$side"
done
id_a=$(syncthing --home="$work/home-a" --device-id 2>/dev/null || sed -n 's/.*Device ID: *\([A-Z0-9-]*\).*/\1/p' "$work/generate-a.log")
id_b=$(syncthing --home="$work/home-b" --device-id 2>/dev/null || sed -n 's/.*Device ID: *\([A-Z0-9-]*\).*/\1/p' "$work/generate-b.log")
[ -n "$id_a" ] && [ -n "$id_b" ] || { echo "no device ids"; cat "$work"/generate-*.log; exit 1; }

configure() {  # side, my id, my port, gui port, other id, other port
  python3 - "$work/home-$1/config.xml" "$2" "$3" "$4" "$5" "$6" "$work/folder-$1" <<'PY'
import re, sys
path, me, port, gui, other, other_port, folder = sys.argv[1:]
x = open(path).read()
x = re.sub(r"<listenAddress>.*?</listenAddress>", "", x)
x = x.replace("<options>", f"<options><listenAddress>tcp://127.0.0.1:{port}</listenAddress>", 1)
for tag, value in [("globalAnnounceEnabled", "false"), ("localAnnounceEnabled", "false"), ("relaysEnabled", "false"),
                   ("natEnabled", "false"), ("startBrowser", "false"), ("urAccepted", "-1"),
                   ("autoUpgradeIntervalH", "0")]:
    x = re.sub(rf"<{tag}>.*?</{tag}>", f"<{tag}>{value}</{tag}>", x)
x = re.sub(r"(<gui[^>]*>\s*<address>).*?(</address>)", rf"\g<1>127.0.0.1:{gui}\g<2>", x, count=1, flags=re.S)
x = x.replace("</configuration>",
    f'<device id="{other}" name="other" compression="metadata" introducer="false">'
    f'<address>tcp://127.0.0.1:{other_port}</address></device>'
    f'<folder id="shared" path="{folder}" type="sendreceive" rescanIntervalS="60" fsWatcherEnabled="true" '
    f'fsWatcherDelayS="1"><device id="{me}"></device><device id="{other}"></device></folder></configuration>')
open(path, "w").write(x)
PY
}
configure a "$id_a" "$port_a" "$gui_a" "$id_b" "$port_b"
configure b "$id_b" "$port_b" "$gui_b" "$id_a" "$port_a"

for side in a b; do
  syncthing serve --home="$work/home-$side" --no-browser --no-restart >"$work/syncthing-$side.log" 2>&1 &
  pids+=($!)
done

q() { "$tool" --data "$work/$1.sqlite" "${@:2}" --sync --sync-folder "$work/folder-$1" >>"$work/query-$1.log" 2>&1; }
q a --add-note 'John 3:16' 'written on a' --highlight 'Psalms 23:1' yellow
q b --add-note 'Romans 8:28' 'written on b' --highlight 'Genesis 1:1' green
q a --add-note 'John 1:1' 'a second one on a'

start=$SECONDS
while (( SECONDS - start < limit )); do
  sleep 1
  q a; q b
  "$tool" --data "$work/a.sqlite" --export "$work/a.json" >/dev/null 2>&1
  "$tool" --data "$work/b.sqlite" --export "$work/b.json" >/dev/null 2>&1
  if cmp -s "$work/a.json" "$work/b.json" && grep -q 'written on b' "$work/a.json" && grep -q 'written on a' "$work/b.json" \
     && grep -q 'a second one on a' "$work/b.json" && grep -q green "$work/a.json" && grep -q yellow "$work/b.json"; then
    echo "equal after $((SECONDS - start)) s"
    exit 0
  fi
done
echo "not equal within $limit s"
tail -5 "$work"/syncthing-*.log "$work"/query-*.log
diff "$work/a.json" "$work/b.json"
exit 1
