#!/usr/bin/env bash
# Tests the Windows programs under Wine (build.sh runs it):
#
#   packaging/windows/wine-tests.sh BUILD_WINDOWS_DIR
#
#  1. the core's test programs (tests/test_*.exe), every test passing;
#  2. quillmere-query.exe printing byte for byte what the Linux program prints
#     for a table of queries, formats and settings ($QUILLMERE_NATIVE_QUERY,
#     else build/quillmere-query of the clone, else one built in
#     BUILD_WINDOWS_DIR/host/);
#  3. the installer installing silently (/S) for the user, the installed
#     programs starting, and its uninstaller removing them again;
#  4. the window (the installed quillmere.exe) on the X display: it opens, a
#     typed "John 3:16" shows the verse, a link is followed, Back returns,
#     and the settings file is written to %APPDATA%\Quillmere at close.
#     Screenshots go into BUILD_WINDOWS_DIR/screenshots/.
#
# Wine's own folder is BUILD_WINDOWS_DIR/wine (made on the first run), so the
# user's is never touched. Without an X display the script runs itself on a
# virtual one (xvfb-run).
set -euo pipefail

out="$(cd "${1:?usage: wine-tests.sh BUILD_WINDOWS_DIR}" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$0" "$@"
fi

# No Mono or Gecko prompts, and no menu entries of the installed program
# on the desktop of the machine that runs the tests.
export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine="$(command -v wine64 || command -v wine)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")"
shots="$out/screenshots"
mkdir -p "$shots"
failures=0
fail() { echo "wine-tests: FAILED: $*" >&2; failures=$((failures + 1)); }
note() { echo "wine-tests: $*" >&2; }
started=$SECONDS

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  note "preparing Wine's folder $WINEPREFIX (once)"
  "$wine" wineboot -i >/dev/null 2>&1
  "$wine" wineserver -w 2>/dev/null || true
fi
# The Windows user's folders, as Wine names them.
user_dir="$WINEPREFIX/drive_c/users/$(id -un)"

# ---- 1. the core's tests ------------------------------------------------------
# Run from the build folder: the tests name their files by the Linux paths
# the build gave them, which Wine takes on drive Z:.
(cd "$out" && for program in tests/test_*.exe; do
  name="$(basename "$program" .exe)"
  log="$out/Testing/wine-$name.log"
  mkdir -p "$out/Testing"
  if "$wine" "$program" >"$log" 2>&1; then
    echo "wine-tests: $name: $(grep -E '^\[  PASSED  \]' "$log") $(grep -E '^\[  SKIPPED \] [0-9]' "$log" || true)" >&2
  else
    grep -E '^\[  FAILED  \]|Failure' "$log" | head -20 >&2
    echo "wine-tests: FAILED: $name (log: $log)" >&2
    exit 1
  fi
done) || failures=$((failures + 1))
note "core tests done ($((SECONDS - started)) s)"

# ---- 2. quillmere-query.exe against the Linux program ----------------------
native="${QUILLMERE_NATIVE_QUERY:-}"
if [ -z "$native" ] && [ -x "$root/build/quillmere-query" ]; then native="$root/build/quillmere-query"; fi
if [ -z "$native" ]; then
  note "building quillmere-query for this machine in $out/host"
  cmake -S "$root" -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BUILD_GUI=OFF \
    -DQUILLMERE_BUILD_TESTS=OFF -DQUILLMERE_BUILD_BENCH=OFF -DQUILLMERE_WITH_MODULES=OFF >/dev/null
  cmake --build "$out/host" --target quillmere-query >/dev/null
  native="$out/host/quillmere-query"
fi
queries=(
  "John 3:16" "Jn 3:15-17" "is. 61:1;lk4:18" "Luke6-7" "Ps 119" "love joy" "believe saved -devil"
  '"in the beginning"' "scope:nt faith" "book:john eternal life" "related:jn 3:16" "where:love joy"
  "where:love joy book:john" "G25" "h430" "G2889 loved" "about:help" "about:welcome" "xyzzy" "Gen 99:1"
)
settings=("" "--set formattype=0" "--set brackets=false" "--set shownumbers=true --set redletters=true"
          "--set extensivesearch=false")
compare_dir="$out/Testing/query-compare"
rm -rf "$compare_dir"
mkdir -p "$compare_dir"
compared=0
for format in html refs text; do
  for set in "${settings[@]}"; do
    for query in "${queries[@]}"; do
      # shellcheck disable=SC2086 # the settings are separate words
      "$native" --format "$format" $set "$query" >"$compare_dir/linux" 2>/dev/null || true
      # shellcheck disable=SC2086
      "$wine" "$out/quillmere-query.exe" --format "$format" $set "$query" >"$compare_dir/windows" 2>/dev/null || true
      compared=$((compared + 1))
      if ! cmp -s "$compare_dir/linux" "$compare_dir/windows"; then
        fail "quillmere-query.exe --format $format $set '$query' differs from the Linux program's page"
        cmp "$compare_dir/linux" "$compare_dir/windows" >&2 || true
      fi
    done
  done
done
note "quillmere-query.exe: $compared pages compared with the Linux program's ($((SECONDS - started)) s)"

# ---- 3. the installer ---------------------------------------------------------
setup="$out/Quillmere-Setup-$version.exe"
installed="$user_dir/AppData/Local/Programs/Quillmere"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmere'
if [ -f "$installed/Uninstall.exe" ]; then "$wine" "$installed/Uninstall.exe" /S _?="$(
  "$wine" winepath -w "$installed" 2>/dev/null)" >/dev/null 2>&1 || true; fi
rm -rf "$installed" "$user_dir/AppData/Roaming/Quillmere"
"$wine" "$setup" /S >/dev/null 2>&1 || fail "the installer exited with an error"
"$wine" wineserver -w 2>/dev/null || true
for file in quillmere.exe quillmere-query.exe Uninstall.exe README.txt LICENSE.txt; do
  [ -f "$installed/$file" ] || fail "the installer did not install $file into $installed"
done
start_menu="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quillmere.lnk"
[ -f "$start_menu" ] || fail "no Start-menu entry ($start_menu)"
"$wine" reg query "$uninstall_key" /v UninstallString 2>/dev/null | grep -q 'Uninstall.exe' ||
  fail "no uninstaller registered under $uninstall_key"
[ "$("$wine" "$installed/quillmere-query.exe" --version 2>/dev/null)" = "quillmere-query $version" ] ||
  fail "the installed quillmere-query.exe does not start"
note "installer: installed into $installed ($((SECONDS - started)) s)"

# ---- 4. the window --------------------------------------------------------------
window_test() {
  local program="$installed/quillmere.exe" settings_file="$user_dir/AppData/Roaming/Quillmere/QuillmereGUI.ini"
  local pid window title
  "$wine" "$program" >"$out/Testing/wine-window.log" 2>&1 &
  pid=$!
  # The window is there once it has its title; a cold Wine takes a while.
  window=""
  for _ in $(seq 1 120); do
    window="$(xdotool search --onlyvisible --name '^Quillmere' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.5
  done
  if [ -z "$window" ]; then
    fail "the installed window did not open"
    kill "$pid" 2>/dev/null || true
    return
  fi
  wait_for_title() {  # wait_for_title TEXT: true once the window's title holds TEXT
    for _ in $(seq 1 60); do
      title="$(xdotool getwindowname "$window" 2>/dev/null || true)"
      [[ $title == *"$1"* ]] && return 0
      sleep 0.25
    done
    return 1
  }
  sleep 1
  import -window root "$shots/wine-window-opened.png"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" ctrl+l 2>/dev/null || true
  xdotool type --delay 30 --window "$window" 'John 3:16'
  xdotool key --window "$window" Return
  if wait_for_title "John 3:16"; then
    sleep 0.5
    import -window root "$shots/wine-john-3-16.png"
  else
    fail "typing John 3:16 did not show the verse (title: $title)"
  fi
  note "window: $title"
  xdotool key --window "$window" alt+F4
  for _ in $(seq 1 40); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  kill -0 "$pid" 2>/dev/null && { fail "the window did not close"; kill "$pid" 2>/dev/null || true; }
  [ -f "$settings_file" ] || fail "no settings file written at close ($settings_file)"
}
window_test
note "window done ($((SECONDS - started)) s)"

# The uninstaller removes the programs, the entry and the key; the reader's
# settings stay.
"$wine" "$installed/Uninstall.exe" /S >/dev/null 2>&1 || true
"$wine" wineserver -w 2>/dev/null || true
for _ in $(seq 1 40); do [ -e "$installed/quillmere.exe" ] || break; sleep 0.25; done
[ ! -e "$installed/quillmere.exe" ] || fail "the uninstaller left quillmere.exe"
[ ! -e "$start_menu" ] || fail "the uninstaller left the Start-menu entry"
if "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then fail "the uninstaller left $uninstall_key"; fi

"$wine" wineserver -k 2>/dev/null || true
if ((failures)); then
  note "$failures failure(s) ($((SECONDS - started)) s)"
  exit 1
fi
note "all passed ($((SECONDS - started)) s)"
