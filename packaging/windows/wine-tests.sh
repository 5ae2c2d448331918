#!/usr/bin/env bash
# Tests the Windows programs under Wine (build.sh runs it):
#
#   packaging/windows/wine-tests.sh BUILD_WINDOWS_DIR
#
#  1. the core's test programs (tests/test_*.exe), every test passing;
#  2. quillmere-query.exe printing byte for byte what the Linux program prints
#     for a table of queries, formats and settings ($QUILLMERE_NATIVE_QUERY,
#     else build/quillmere-query of the clone, else one built in
#     BUILD_WINDOWS_DIR/host/); then (2b) the same for module parallel
#     Bibles and commentary pages, and a module installed from a local
#     HTTP repository; (2c) reading plans, the journal, notes, topics and
#     dictionaries the same as Linux's, and a sync with the Linux program
#     through one folder, both ways (wine-study-tests.sh);
#  3. the installer installing silently (/S) for the user, the installed
#     programs starting, and its uninstaller removing them again;
#  4. the window (the installed quillmere.exe) on the X display: it opens, a
#     typed "John 3:16" shows the verse, a link is followed, Back returns,
#     and the settings file is written to %APPDATA%\Quillmere at close.
#  5. the window's features, as a reader uses them: find in page marking
#     every match, copy with reference (plain text and HTML on the
#     clipboard), the settings dialog opened, changed and saved, a note
#     written, the study synchronised from Linux (journal, plan), topic and
#     dictionary pages, a study note written, read aloud, a commentary page,
#     a download cancelled, Ctrl+End on the 'the' page, and a background
#     image with a module parallel Bible; what the window wrote reaches the
#     Linux program through the sync folder.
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
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver="$(command -v wineserver)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")"
shots="$out/screenshots"
mkdir -p "$shots"
failures=0
fail() { echo "wine-tests: FAILED: $*" >&2; failures=$((failures + 1)); }
note() { echo "wine-tests: $*" >&2; }
# A Linux path as the Windows programs see it (Wine's drive Z:).
winepath_of() { printf 'Z:%s' "${1//\//\\}"; }
# The first visible window whose title matches PATTERN, looked for every
# quarter second up to TRIES times (40: 10 s); nothing when none came.
visible_window() {  # visible_window PATTERN [TRIES]
  local found=""
  for _ in $(seq 1 "${2:-40}"); do
    found="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$found" ] && break
    sleep 0.25
  done
  printf '%s' "$found"
}
# Sends KEY to the visible window whose title matches PATTERN. A window can
# go between the search and the key (Wine remakes some as it shows them; the
# key then fails with BadWindow), so it is looked for again. False when no
# such window took the key.
key_to_window() {  # key_to_window PATTERN KEY [TRIES]
  local window
  for _ in $(seq 1 "${3:-8}"); do
    window="$(visible_window "$1" 8)"
    [ -n "$window" ] && xdotool key --window "$window" "$2" 2>/dev/null && return 0
    sleep 0.25
  done
  return 1
}
# True once no visible window's title matches PATTERN (within TRIES
# quarter seconds).
window_gone() {  # window_gone PATTERN [TRIES]
  for _ in $(seq 1 "${2:-40}"); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ] && return 0
    sleep 0.25
  done
  return 1
}
# True once WINDOW's title matches PATTERN (within TRIES quarter seconds,
# 80: 20 s); the title last read is left in $title.
title=""
title_matches() {  # title_matches WINDOW PATTERN [TRIES]
  for _ in $(seq 1 "${3:-80}"); do
    title="$(xdotool getwindowname "$1" 2>/dev/null || true)"
    # shellcheck disable=SC2053 # a pattern
    [[ $title == $2 ]] && return 0
    sleep 0.25
  done
  return 1
}
# shellcheck source=packaging/windows/wine-study-tests.sh
. "$here/wine-study-tests.sh"
started=$SECONDS

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  note "preparing Wine's folder $WINEPREFIX (once)"
  "$wine" wineboot -i >/dev/null 2>&1
  "$wineserver" -w 2>/dev/null || true
fi
# One Wine server for all the programs below (each would start its own).
"$wineserver" -p 2>/dev/null
trap '"$wineserver" -k 2>/dev/null || true' EXIT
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

# ---- (module library) the Wine user's module folder starts empty ------------
# The pages of block 2 are compared with a Linux program that has no modules;
# block 2b fills the folder and empties it again, and this clears what a run
# that stopped half-way left.
rm -rf "$user_dir/AppData/Roaming/Sword"

# ---- 2. quillmere-query.exe against the Linux program ----------------------
native="${QUILLMERE_NATIVE_QUERY:-}"
if [ -z "$native" ] && [ -x "$root/build/quillmere-query" ]; then native="$root/build/quillmere-query"; fi
if [ -z "$native" ]; then
  note "building quillmere-query for this machine in $out/host"
  cmake -S "$root" -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BUILD_GUI=OFF \
    -DQUILLMERE_BUILD_TESTS=OFF -DQUILLMERE_BUILD_BENCH=OFF -DQUILLMERE_WITH_MODULES=ON >/dev/null
  cmake --build "$out/host" --target quillmere-query quillmere-modules >/dev/null
  native="$out/host/quillmere-query"
fi
# Every query in every format, and each setting on a few queries.
queries=(
  "John 3:16" "Jn 3:15-17" "is. 61:1;lk4:18" "Luke6-7" "Ps 119" "love joy" "believe saved -devil"
  '"in the beginning"' "scope:nt faith" "book:john eternal life" "related:jn 3:16" "where:love joy"
  "where:love joy book:john" "G25" "h430" "G2889 loved" "about:help" "about:welcome" "xyzzy" "Gen 99:1"
)
cases=()
for format in html refs text; do
  for query in "${queries[@]}"; do cases+=("--format $format|$query"); done
done
for set in "--set formattype=0" "--set brackets=false" "--set shownumbers=true --set redletters=true" \
           "--set extensivesearch=false"; do
  for query in "John 3:16" "Jn 3:15-17" "love joy" "G25" "related:jn 3:16"; do
    cases+=("--format html $set|$query" "--format text $set|$query")
  done
done
compare_dir="$out/Testing/query-compare"
rm -rf "$compare_dir"
mkdir -p "$compare_dir"
mkdir -p "$compare_dir/no-modules" "$compare_dir/home"
compared=0
for case in "${cases[@]}"; do
  options="${case%%|*}" query="${case#*|}"
  # shellcheck disable=SC2086 # the options are separate words
  # The Linux program sees no modules, as the Windows one has none (verse
  # headings link to a commentary only where one is installed).
  SWORD_PATH="$compare_dir/no-modules" HOME="$compare_dir/home" \
    "$native" $options "$query" >"$compare_dir/linux" 2>/dev/null || true
  # shellcheck disable=SC2086
  "$wine" "$out/quillmere-query.exe" $options "$query" >"$compare_dir/windows" 2>/dev/null || true
  # Now and then Wine starts a program that prints nothing at all (seen
  # about once in 300 starts on a loaded machine): such a run is tried again,
  # and said so.
  if [ ! -s "$compare_dir/windows" ] && [ -s "$compare_dir/linux" ]; then
    note "no output from quillmere-query.exe $options '$query'; once more"
    # shellcheck disable=SC2086
    "$wine" "$out/quillmere-query.exe" $options "$query" >"$compare_dir/windows" 2>/dev/null || true
  fi
  compared=$((compared + 1))
  if ! cmp -s "$compare_dir/linux" "$compare_dir/windows"; then
    fail "quillmere-query.exe $options '$query' differs from the Linux program's page"
    cmp "$compare_dir/linux" "$compare_dir/windows" >&2 || true
  fi
done
note "quillmere-query.exe: $compared pages compared with the Linux program's ($((SECONDS - started)) s)"

# ---- 2b. the module library (modules/, packaging/windows/sword.sh) -----------
# Debian's modules (Reina-Valera 1909, the World English Bible, Matthew
# Henry's concise commentary, the Treasury of David) copied into the Wine
# user's module folder, %APPDATA%\Sword, and into a home of the Linux
# program's own (~/.sword, with no system modules): module parallel Bibles
# and commentary pages byte for byte the same. Then a module installed from
# a local HTTP repository (the Linux tests' server) through the plugin's
# WinHTTP transport, a download cut short, and a removal. The Wine user's
# module folder is emptied again at the end: the pages above compare with a
# Linux program that has no modules.
system_modules=/usr/share/sword
wine_modules="$user_dir/AppData/Roaming/Sword"
module_dir="$out/Testing/module-compare"
rm -rf "$wine_modules" "$module_dir"
mkdir -p "$module_dir/no-modules" "$module_dir/home/.sword" "$module_dir/home-rv/.sword"
copy_module() {  # copy_module CONF FOLDER: FOLDER/mods.d/CONF and the module's data
  local conf=$1 folder=$2 data
  data="$(sed -n 's|^DataPath=\(\./\)\{0,1\}||p' "$system_modules/mods.d/$conf" | head -1)"
  mkdir -p "$folder/mods.d" "$folder/$(dirname "${data%/}")"
  cp "$system_modules/mods.d/$conf" "$folder/mods.d/"
  cp -r "$system_modules/${data%/}" "$folder/$(dirname "${data%/}")/"
}
module_confs=(spaRV1909eb.conf engWEB2015eb.conf mhcc.conf tdavid.conf)
module_test() {
  local conf missing=0
  for conf in "${module_confs[@]}"; do
    [ -f "$system_modules/mods.d/$conf" ] || { fail "Debian's module $conf is not installed"; missing=1; }
  done
  ((missing)) && return
  if [ ! -e "$(dirname "$native")/quillmere-modules.so" ]; then
    fail "the Linux program $native has no module plugin beside it to compare with"
    return
  fi
  for conf in "${module_confs[@]}"; do
    copy_module "$conf" "$wine_modules"
    copy_module "$conf" "$module_dir/home/.sword"
  done
  copy_module spaRV1909eb.conf "$module_dir/home-rv/.sword"
  local module_cases=(
    "--format html --set parallelbible=module:spaRV1909eb|John 3:16"
    "--format text --set parallelbible=module:spaRV1909eb|John 3"
    "--format html --set parallelbible=module:spaRV1909eb|Juan 3:16"
    "--format html --set parallelbible=module:engWEB2015eb|Ps 23"
    "--format refs --set parallelbible=module:engWEB2015eb|Ps 119"
    "--format html|John 3:16"
    "--format html|commentary:John 3:16"
    "--format text|commentary:gen 1:1-5"
    "--format html --set commentary=TDavid|commentary:Ps 23"
    "--format html --set commentary=TDavid|Ps 23:1-3"
  )
  local case options query compared=0 first
  for case in "${module_cases[@]}"; do
    options="${case%%|*}" query="${case#*|}"
    # The first page of a module parallel Bible is read from the module,
    # a second one from the program's cache: each case runs twice.
    for first in 1 0; do
      # shellcheck disable=SC2086 # the options are separate words
      SWORD_PATH="$module_dir/no-modules" HOME="$module_dir/home" \
        "$native" $options "$query" >"$module_dir/linux" 2>/dev/null || true
      # shellcheck disable=SC2086
      "$wine" "$out/quillmere-query.exe" $options "$query" >"$module_dir/windows" 2>/dev/null || true
      compared=$((compared + 1))
      if [ ! -s "$module_dir/linux" ]; then
        fail "the Linux program gave no page for $options '$query'"
      elif ! cmp -s "$module_dir/linux" "$module_dir/windows"; then
        fail "quillmere-query.exe $options '$query' differs from the Linux program's page (run $((2 - first)))"
        cmp "$module_dir/linux" "$module_dir/windows" >&2 || true
        cp "$module_dir/linux" "$module_dir/failed-linux-$compared"
        cp "$module_dir/windows" "$module_dir/failed-windows-$compared"
      fi
    done
  done
  note "modules: $compared module pages compared with the Linux program's ($((SECONDS - started)) s)"

  # The library page names the folders the Windows program reads.
  "$wine" "$out/quillmere-query.exe" --format text about:library >"$module_dir/library" 2>/dev/null || true
  grep -q 'AppData.Roaming.Sword' "$module_dir/library" ||
    fail "about:library does not name %APPDATA%\\Sword (see $module_dir/library)"

  # Installing from a repository served over HTTP on 127.0.0.1.
  local served="$module_dir/served" port cut_port server cut_server
  copy_module spaRV1909eb.conf "$served/repo"
  copy_module mhcc.conf "$served/repo"
  tar -czf "$served/repo/mods.d.tar.gz" -C "$served/repo" mods.d
  python3 "$root/tests/modules/repository_server.py" "$served" normal >"$module_dir/port" &
  server=$!
  python3 "$root/tests/modules/repository_server.py" "$served" cut >"$module_dir/cut-port" &
  cut_server=$!
  for _ in $(seq 1 50); do
    [ -s "$module_dir/port" ] && [ -s "$module_dir/cut-port" ] && break
    sleep 0.1
  done
  port="$(head -1 "$module_dir/port")" cut_port="$(head -1 "$module_dir/cut-port")"
  rm -rf "$wine_modules"
  query_exe() { "$wine" "$out/quillmere-query.exe" --format text "$@" 2>&1 | tr -d '\r' || true; }
  query_exe "library:add Local http://127.0.0.1:$port/repo" >"$module_dir/install.log"
  query_exe "library:refresh Local" >>"$module_dir/install.log"
  query_exe "library:install Local spaRV1909eb" >>"$module_dir/install.log"
  if diff -r "$system_modules/modules/texts/ztext/spaRV1909eb" "$wine_modules/modules/texts/ztext/spaRV1909eb" >/dev/null 2>&1 &&
     [ -f "$wine_modules/mods.d/spaRV1909eb.conf" ]; then
    # shellcheck disable=SC2086
    SWORD_PATH="$module_dir/no-modules" HOME="$module_dir/home-rv" \
      "$native" --format html --set parallelbible=module:spaRV1909eb "John 3" >"$module_dir/linux" 2>/dev/null || true
    "$wine" "$out/quillmere-query.exe" --format html --set parallelbible=module:spaRV1909eb "John 3" \
      >"$module_dir/windows" 2>/dev/null || true
    cmp -s "$module_dir/linux" "$module_dir/windows" ||
      fail "the installed module's page differs from the Linux program's"
    note "modules: installed spaRV1909eb from http://127.0.0.1:$port/repo through WinHTTP"
  else
    fail "installing spaRV1909eb from the local repository did not put it into $wine_modules (log: $module_dir/install.log)"
  fi
  # A download cut half-way fails, and leaves neither the module nor its
  # half-written files.
  query_exe "library:add Cut http://127.0.0.1:$cut_port/repo" >"$module_dir/cut.log"
  query_exe "library:refresh Cut" >>"$module_dir/cut.log"
  query_exe "library:install Cut MHCC" >>"$module_dir/cut.log"
  grep -qi 'failed' "$module_dir/cut.log" || fail "a download cut half-way was not reported (log: $module_dir/cut.log)"
  if [ -e "$wine_modules/mods.d/mhcc.conf" ] || [ -e "$wine_modules/modules/comments/zcom/mhcc" ] ||
     compgen -G "$wine_modules/.quillmere-install-*" >/dev/null; then
    fail "a download cut half-way left files in $wine_modules"
  fi
  query_exe "library:add Old ftp://127.0.0.1/repo" >"$module_dir/ftp.log"
  grep -q 'FTP repositories cannot be reached from Windows' "$module_dir/ftp.log" ||
    fail "library:add took an ftp:// repository, which the Windows program cannot reach (log: $module_dir/ftp.log)"
  query_exe "library:remove spaRV1909eb" >>"$module_dir/install.log"
  [ ! -e "$wine_modules/mods.d/spaRV1909eb.conf" ] && [ ! -e "$wine_modules/modules/texts/ztext/spaRV1909eb" ] ||
    fail "library:remove left the module in $wine_modules"
  kill "$server" "$cut_server" 2>/dev/null || true
  wait "$server" "$cut_server" 2>/dev/null || true
  note "modules: install, a cut download and a removal under Wine ($((SECONDS - started)) s)"
}
module_test
rm -rf "$wine_modules"

# ---- 2c. the reader's study beside Linux (wine-study-tests.sh) ---------------
study_test

# ---- 3. the installer ---------------------------------------------------------
setup="$out/Quillmere-Setup-$version.exe"
installed="$user_dir/AppData/Local/Programs/Quillmere"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmere'
# Each run starts from no installation and no settings.
"$wine" reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
rm -rf "$installed" "$user_dir/AppData/Roaming/Quillmere"
"$wine" "$setup" /S >/dev/null 2>&1 || fail "the installer exited with an error"
for file in quillmere.exe quillmere-query.exe quillmere-modules.dll locales.d/es.conf Uninstall.exe README.txt LICENSE.txt; do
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
# The first text of a screenshot's page (below the window's top bar) that
# ends furthest right: "x y" of a point inside its last link. In a page of
# one verse that is the verse's reference, "(John 3:16)".
last_link_of_first_line() {  # SHOT X Y WIDTH HEIGHT
  local shot=$1 x=$2 y=$3 width=$4 height=$5 top box bw bh bx by right band cw ch cx cy
  top=$((y + 90))
  box="$(convert "$shot" -crop "$((width - 40))x$((height - 100))+$x+$top" +repage -colorspace gray \
         -threshold 60% -format '%@' info:)"
  IFS='x+' read -r bw bh bx by <<<"$box"
  right=$((x + bx + bw))
  band="$(convert "$shot" -crop "30x$((height - 100))+$((right - 30))+$top" +repage -colorspace gray \
          -threshold 60% -format '%@' info:)"
  IFS='x+' read -r cw ch cx cy <<<"$band"
  echo "$((right - 12)) $((top + cy + ch / 2))"
}

window_test() {
  local program="$installed/quillmere.exe"
  local settings_file="$user_dir/AppData/Roaming/Quillmere/QuillmereGUI.ini"
  local pid window="" X Y WIDTH HEIGHT SCREEN point
  "$wine" "$program" >"$out/Testing/wine-window.log" 2>&1 &
  pid=$!
  # The window is there once it has its title; a cold Wine takes a while.
  window="$(visible_window 'Quillmere$' 240)"
  if [ -z "$window" ]; then
    fail "the installed window did not open"
    kill "$pid" 2>/dev/null || true
    return
  fi
  sleep 1
  import -window root "$shots/wine-1-opened.png"
  note "window opened: $(xdotool getwindowname "$window" 2>/dev/null || true)"

  # A typed query: the field has the focus and its text selected.
  xdotool type --delay 40 'John 3:16'
  xdotool key Return
  if title_matches "$window" "John 3:16 - *"; then
    sleep 0.5
    import -window root "$shots/wine-2-john-3-16.png"
    note "window: typed John 3:16, title \"$title\""
  else
    fail "typing John 3:16 did not show the verse (title: $title)"
    import -window root "$shots/wine-2-john-3-16-failed.png"
  fi

  # A click on the verse's reference link opens its cross-references.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  point="$(last_link_of_first_line "$shots/wine-2-john-3-16.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 2>/dev/null || true)"
  if [ -n "$point" ]; then
    # shellcheck disable=SC2086 # two numbers
    xdotool mousemove $point click 1
  fi
  if title_matches "$window" "related:John 3:16 - *"; then
    sleep 0.5
    import -window root "$shots/wine-3-link-followed.png"
    note "window: clicked the link at $point, title \"$title\""
  else
    fail "a click on the reference link (at ${point:-nowhere}) did not follow it (title: $title)"
  fi

  # Back (Alt+Left) returns to the verse.
  xdotool key alt+Left
  if title_matches "$window" "John 3:16 - *"; then
    sleep 0.5
    import -window root "$shots/wine-4-back.png"
    note "window: Back, title \"$title\""
  else
    fail "Back did not return to John 3:16 (title: $title)"
  fi

  # Closing the window writes the settings file (installed: %APPDATA%\Quillmere).
  xdotool key alt+F4
  window_gone 'Quillmere$' || fail "the window did not close"
  for _ in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
  kill "$pid" 2>/dev/null || true
  if [ -f "$settings_file" ]; then
    grep -q '^formattype=' "$settings_file" || fail "the settings file holds no settings ($settings_file)"
    note "window: settings written to $settings_file"
  else
    fail "no settings file written at close ($settings_file)"
  fi
}
window_test
note "window done ($((SECONDS - started)) s)"

# ---- 5. the window's features (the page view and the dialogs) --------------------
# The installed program again, driven as a reader would; each step leaves a
# screenshot (wine-5-*.png) and checks what the reader gets.
features_started=$SECONDS
feature_window=""
start_features_window() {  # start_features_window LOG: the program, waited for
  "$wine" "$installed/quillmere.exe" >"$1" 2>&1 &
  features_pid=$!
  feature_window="$(visible_window 'Quillmere$' 240)"
  [ -n "$feature_window" ] && sleep 1
}
feature_title() { title_matches "$feature_window" "$@"; }  # feature_title PATTERN [TRIES]
feature_query() {  # feature_query QUERY TITLE-PATTERN: typed into the field (Ctrl+L)
  xdotool key ctrl+l
  sleep 0.3
  xdotool type --delay 30 "$1"
  xdotool key Return
  feature_title "$2"
}
close_features_window() {
  # At close the window synchronises once more when a sync folder is set,
  # which takes a few seconds under Wine on a loaded machine.
  xdotool key --window "$feature_window" alt+F4 2>/dev/null || true
  for _ in $(seq 1 120); do kill -0 "$features_pid" 2>/dev/null || break; sleep 0.25; done
  if kill -0 "$features_pid" 2>/dev/null; then
    note "features: the window did not close within 30 s; ended"
    kill "$features_pid" 2>/dev/null || true
  fi
  # Gone before anything else (the uninstaller) touches its files.
  wait "$features_pid" 2>/dev/null || true
}
# The patches of a colour in a screenshot's page (below the top bar),
# leaving out a few pixels' ones (the insides of letters).
colour_patches() {  # colour_patches SHOT COLOUR
  eval "$(xdotool getwindowgeometry --shell "$feature_window")"
  convert "$1" -crop "$((WIDTH - 20))x$((HEIGHT - 100))+$X+$((Y + 90))" +repage \
    -fill black +opaque "$2" -fill white -opaque "$2" \
    -define connected-components:verbose=true -define connected-components:area-threshold=80 \
    -connected-components 4 null: 2>/dev/null | grep -c 'srgb(255,255,255)' || true
}
# The share (percent) of a screenshot's page in a colour.
colour_share() {  # colour_share SHOT COLOUR
  eval "$(xdotool getwindowgeometry --shell "$feature_window")"
  convert "$1" -crop "$((WIDTH - 20))x$((HEIGHT - 100))+$X+$((Y + 90))" +repage \
    -fuzz 3% -fill black +opaque "$2" -fill white -opaque "$2" -colorspace gray -format '%[fx:int(mean*100)]' info:
}

features_test() {
  local shot settings_file="$user_dir/AppData/Roaming/Quillmere/QuillmereGUI.ini"
  local data_file="$user_dir/AppData/Roaming/Quillmere/quillmere-personal.sqlite" text html matches
  # The window shares 2c's sync folder with the Linux program.
  sed -i '/^syncfolder=/d' "$settings_file"
  printf 'syncfolder=%s\r\n' "$(winepath_of "$study_sync")" >>"$settings_file"
  start_features_window "$out/Testing/wine-features.log"
  if [ -z "$feature_window" ]; then
    fail "features: the window did not open"
    return
  fi
  eval "$(xdotool getwindowgeometry --shell "$feature_window")"

  # Find in page: every match marked in the found colour (#FFE45C on a
  # light page), the one gone to selected: "world" is five times in John 3.
  if feature_query "John 3" "John 3 - *"; then
    xdotool key ctrl+f
    sleep 0.5
    xdotool type --delay 40 world
    sleep 1.5
    shot="$shots/wine-5-find.png"
    import -window root "$shot"
    matches="$(colour_patches "$shot" '#FFE45C')"
    if [ "$matches" -ge 4 ]; then
      note "features: find marked $matches matches of 'world' besides the one selected"
    else
      fail "features: find in page marked $matches matches of 'world' in John 3, not 4 besides the selected one ($shot)"
    fi
    xdotool key Escape
    sleep 0.5
  else
    fail "features: John 3 was not shown"
  fi

  # Copy with reference: the verse selected in the page, Ctrl+Shift+C; the
  # clipboard holds it cited as plain text and as HTML.
  if feature_query "John 3:16" "John 3:16 - *"; then
    sleep 0.5
    xdotool mousemove $((X + WIDTH - 40)) $((Y + HEIGHT - 40)) click 1
    sleep 0.3
    xdotool key ctrl+a
    sleep 0.3
    xdotool key ctrl+shift+c
    sleep 1
    text="$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)"
    html="$(timeout 5 xclip -o -selection clipboard -t text/html 2>/dev/null || true)"
    import -window root "$shots/wine-5-copied.png"
    if [[ $text == *"For God so loved the world"*"John 3:16"* ]]; then
      note "features: copied with reference: $(echo "$text" | tail -c 60)"
    else
      fail "features: the clipboard's text is not the verse cited: '$text'"
    fi
    if [[ $html == *"<"*"For God so loved the world"*"John 3:16"* ]]; then
      note "features: the clipboard's HTML holds the verse cited"
    else
      fail "features: the clipboard's HTML is not the verse cited: '$html'"
    fi
  else
    fail "features: John 3:16 was not shown"
  fi

  # The settings dialog: opened, the font size changed to 16, saved by OK;
  # the page is shown again in it and the settings file holds it at close.
  xdotool key ctrl+l
  sleep 0.3
  xdotool type --delay 30 "about:settings"
  xdotool key Return
  local dialog
  dialog="$(visible_window '^Settings$')"
  if [ -n "$dialog" ]; then
    sleep 1
    import -window root "$shots/wine-5-settings.png"
    # Verse style, font name, font size.
    xdotool key Tab Tab
    sleep 0.2
    xdotool key ctrl+a
    xdotool type --delay 40 16
    sleep 0.3
    import -window root "$shots/wine-5-settings-changed.png"
    # OK (Enter stays in the dialog's controls under Wine): its button in
    # the dialog's bottom right corner, left of Cancel.
    local DX DY DW DH
    eval "$(xdotool getwindowgeometry --shell "$dialog" | sed -e 's/^X=/DX=/' -e 's/^Y=/DY=/' -e 's/^WIDTH=/DW=/' -e 's/^HEIGHT=/DH=/')"
    xdotool mousemove $((DX + DW - 134)) $((DY + DH - 22)) click 1
    window_gone '^Settings$' || true
    sleep 1
    import -window root "$shots/wine-5-settings-saved.png"
    note "features: the settings dialog opened and closed with OK"
  else
    fail "features: about:settings opened no settings dialog"
  fi

  # A note written: note:John 3:16 opens the editor, the text typed, saved;
  # the notes page lists it.
  xdotool key ctrl+l
  sleep 0.3
  xdotool type --delay 30 "note:John 3:16"
  xdotool key Return
  local editor
  editor="$(visible_window '^Note on John 3:16')"
  if [ -n "$editor" ]; then
    sleep 0.5
    xdotool type --delay 30 "Written under Wine"
    import -window root "$shots/wine-5-note-editor.png"
    # Save, the button after the text (whose field keeps Ctrl+Enter under
    # Wine): Tab to it, Space.
    xdotool key Tab
    sleep 0.2
    xdotool key space
    sleep 1.5
    # The page shown again runs the field's note: query again, which opens
    # the editor on the note just saved: Cancel (Escape) closes it.
    if [ -n "$(xdotool search --onlyvisible --name '^Note on John 3:16' 2>/dev/null || true)" ]; then
      import -window root "$shots/wine-5-note-editor-again.png"
      xdotool key Escape
      note "features: the note editor opened again after Save (the field's note: query ran again); closed"
      sleep 0.5
    fi
    xdotool key ctrl+l
    sleep 0.3
    xdotool type --delay 30 "about:notes"
    xdotool key Return
    sleep 2
    import -window root "$shots/wine-5-notes.png"
  else
    fail "features: note:John 3:16 opened no note editor"
  fi

  study_window_test
  # A commentary page from Matthew Henry's module.
  if feature_query "commentary:John 3:1" "commentary:John 3:1 - *" && window_page_holds "discourse with Nicodemus"; then
    note "features: the commentary page shows Matthew Henry's entry"
  else
    fail "features: commentary:John 3:1 does not show Matthew Henry's entry"
  fi
  import -window root "$shots/wine-5-commentary.png"
  library_cancel_test

  # The 'the' page (six megabytes): Ctrl+End shows its last verse.
  xdotool key ctrl+l
  sleep 0.3
  xdotool type --delay 30 "the"
  xdotool key Return
  sleep 1
  # The question of a search this long ("Question", No by default): Yes.
  local question
  question="$(visible_window 'Question')"
  import -window root "$shots/wine-5-the-asked.png"
  if [ -n "$question" ]; then
    key_to_window 'Question' y || fail "features: the question before the search for 'the' took no key"
  else
    fail "features: no question before the search for 'the'"
  fi
  if feature_title "the - *"; then
    sleep 1
    xdotool mousemove $((X + WIDTH - 40)) $((Y + HEIGHT - 40)) click 1
    xdotool key ctrl+End
    sleep 1
    import -window root "$shots/wine-5-the-end.png"
    note "features: Ctrl+End on the 'the' page (see wine-5-the-end.png: Revelation 22:21 last)"
  else
    fail "features: the 'the' page was not shown"
  fi

  close_features_window
  study_after_window_test
  if grep -q '^fontsize=16' "$settings_file" 2>/dev/null; then
    note "features: the font size changed in the dialog was saved"
  else
    fail "features: the settings file holds no fontsize=16 after the dialog ($settings_file)"
  fi
  local notes
  notes="$("$wine" "$installed/quillmere-query.exe" --format text --data "$(winepath_of "$data_file")" about:notes 2>/dev/null || true)"
  if [[ $notes == *"Written under Wine"* ]]; then
    note "features: the note is in the reader's data"
  else
    fail "features: the note written is not in $data_file: '$(echo "$notes" | head -c 300)'"
  fi

  # A background image (a JPEG, as the settings dialog offers them): a light
  # blue picture named in the settings file; the page shows it behind the
  # verses, the top bar a darkened band of it under its buttons. The same
  # window has a module as its parallel Bible.
  local image="$out/Testing/wine-background.jpg"
  convert -size 256x256 xc:'#C8DCF0' -quality 95 "$image"
  sed -i -e '/^htmlbackgroundimage=/d' -e '/^syncfolder=/d' -e '/^parallelbible=/d' "$settings_file"
  printf 'htmlbackgroundimage=%s\r\nparallelbible=module:engWEB2015eb\r\n' "$(winepath_of "$image")" >>"$settings_file"
  start_features_window "$out/Testing/wine-features-background.log"
  if [ -n "$feature_window" ] && feature_query "John 3:16" "John 3:16 - *"; then
    sleep 1
    shot="$shots/wine-5-background-image.png"
    import -window root "$shot"
    local share
    share="$(colour_share "$shot" '#C8DCF0')"
    if [ "${share:-0}" -ge 20 ]; then
      note "features: the background image covers ${share}% of the page in its light blue"
    else
      fail "features: the background image is not behind the page (${share:-0}% of it in its colour; $shot)"
    fi
    # The module parallel Bible beside the verse.
    if window_page_holds "whoever believes in him"; then
      note "features: the World English Bible module shown as the parallel Bible"
    else
      fail "features: John 3:16 shows no parallel verse from the World English Bible module"
    fi
  else
    fail "features: the window with a background image did not show John 3:16"
  fi
  close_features_window
  sed -i -e '/^htmlbackgroundimage=/d' -e '/^parallelbible=/d' "$settings_file"
}
# A module's download cancelled in the window: a repository that sends
# slowly (the module's 2.9 MB in about 45 s), the install typed into the
# field, Cancel in its progress window. The download stops within a few
# seconds and leaves nothing in the module folder.
library_cancel_test() {
  local served="$module_dir/served" port_file="$module_dir/slow-port" server port dialog="" asked gone=""
  python3 "$root/tests/modules/repository_server.py" "$served" slow >"$port_file" &
  server=$!
  for _ in $(seq 1 50); do [ -s "$port_file" ] && break; sleep 0.1; done
  port="$(head -1 "$port_file")"
  "$wine" "$out/quillmere-query.exe" "library:add Slow http://127.0.0.1:$port/repo" >/dev/null 2>&1 || true
  "$wine" "$out/quillmere-query.exe" "library:refresh Slow" >/dev/null 2>&1 || true
  xdotool key ctrl+l
  sleep 0.3
  xdotool type --delay 30 "library:install Slow spaRV1909eb"
  xdotool key Return
  dialog="$(visible_window '^Installing spaRV1909eb$' 60)"
  if [ -z "$dialog" ]; then
    fail "features: library:install opened no progress window"
  else
    sleep 2
    import -window root "$shots/wine-5-download.png"
    # Cancel, the progress window's one button (Escape does the same).
    key_to_window '^Installing spaRV1909eb$' Escape || true
    asked=$SECONDS
    window_gone '^Installing spaRV1909eb$' 80 && gone=1
    sleep 1
    import -window root "$shots/wine-5-download-cancelled.png"
    if [ -z "$gone" ]; then
      fail "features: the download went on for 20 s after Cancel"
    elif [ -e "$wine_modules/mods.d/spaRV1909eb.conf" ] || [ -e "$wine_modules/modules/texts/ztext/spaRV1909eb" ] ||
         compgen -G "$wine_modules/.quillmere-install-*" >/dev/null; then
      fail "features: the cancelled download left files in $wine_modules"
    else
      note "features: a download cancelled in the window stopped after $((SECONDS - asked)) s and left nothing"
    fi
  fi
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$wine_modules/InstallMgr"
}
# The window's modules: Matthew Henry's commentary, and the World English
# Bible as the parallel Bible of the second window.
copy_module mhcc.conf "$wine_modules" && copy_module engWEB2015eb.conf "$wine_modules" ||
  fail "features: Debian's Matthew Henry and World English Bible modules could not be copied for the window"
features_test
rm -rf "$wine_modules"
note "window's features done ($((SECONDS - features_started)) s)"
# ---- end of 5 -------------------------------------------------------------------

# The uninstaller removes the programs, the entry and the key; the reader's
# settings stay.
"$wine" "$installed/Uninstall.exe" /S >/dev/null 2>&1 || true
# The uninstaller runs on as a copy of itself and returns at once.
for _ in $(seq 1 40); do [ -e "$installed/quillmere.exe" ] || break; sleep 0.25; done
[ ! -e "$installed/quillmere.exe" ] || fail "the uninstaller left quillmere.exe"
for _ in $(seq 1 40); do [ -e "$installed/locales.d" ] || break; sleep 0.25; done
[ ! -e "$installed/quillmere-modules.dll" ] && [ ! -e "$installed/locales.d" ] ||
  fail "the uninstaller left the module plugin or its locale files"
[ ! -e "$start_menu" ] || fail "the uninstaller left the Start-menu entry"
if "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then fail "the uninstaller left $uninstall_key"; fi

if ((failures)); then
  note "$failures failure(s) ($((SECONDS - started)) s)"
  exit 1
fi
note "all passed ($((SECONDS - started)) s)"
