# shellcheck shell=bash
# Sourced by wine-tests.sh (block 2c, and the study steps of block 5): the
# reader's study on Windows beside Linux. Uses wine-tests.sh's $wine, $out,
# $native, fail, note, winepath_of and, in the window, its feature_* and
# window helpers (visible_window, window_gone).
#
# 2c: reading plans, the journal (Markdown through the CommonMark library
# linked into the Windows programs), notes and bookmarks written by the
# Linux program and by quillmere-query.exe, each into a database of its own,
# and carried between the two through one sync folder, both ways: after
# each sync the two programs show the same pages (dates apart, which each
# writes in its system's short form).

study_dir="$out/Testing/study"
study_sync="$study_dir/sync"
study_linux_data="$study_dir/linux.sqlite"

# The Linux program, with no modules (as the Windows one has none here).
study_linux() {
  SWORD_PATH="$study_dir/no-modules" HOME="$study_dir/home" \
    "$native" --data "$study_linux_data" "$@" 2>&1
}
study_windows() {  # study_windows DATA-FILE ARGS...
  local data=$1
  shift
  "$wine" "$out/quillmere-query.exe" --data "$(winepath_of "$data")" "$@" 2>&1 | tr -d '\r'
}
# A page with the parts that may differ by design made alike: the dates
# (each system's short date form) and the line saying when the data was
# last synchronised and what came from where.
study_normal() {
  sed -E -e 's#[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4}#DATE#g' -e 's#synchronised [^<]*#synchronised#'
}
study_pages=("about:plans" "plan:" "plan:day:2" "about:journal" "journal:grace" "study:1" "study:2"
             "about:notes" "notes:windows" "about:bookmarks")
# Compares the two programs' pages of the study in HTML and text; $1 says
# at which step.
study_compare() {
  local step=$1 query format differing=0
  for query in "${study_pages[@]}"; do
    for format in html text; do
      study_linux --format "$format" "$query" | study_normal >"$study_dir/linux.page"
      study_windows "$study_dir/windows.sqlite" --format "$format" "$query" | study_normal >"$study_dir/windows.page"
      if ! cmp -s "$study_dir/linux.page" "$study_dir/windows.page"; then
        differing=$((differing + 1))
        fail "study ($step): quillmere-query.exe --format $format '$query' differs from the Linux program's page"
        diff "$study_dir/linux.page" "$study_dir/windows.page" | head -6 >&2 || true
      fi
    done
  done
  ((differing)) || note "study ($step): ${#study_pages[@]} pages the same in both programs, in HTML and text"
}

study_test() {
  rm -rf "$study_dir"
  mkdir -p "$study_sync" "$study_dir/no-modules" "$study_dir/home"
  cat >"$study_dir/grace.md" <<'EOF'
---
title: Grace — χάρις
---
# Grace

Saved *by grace* through faith (Eph 2:8-9); see also Rom 8:28-39.

- first
- **second**
EOF
  printf '# From Windows\r\n\r\nWritten with *Windows* line ends, on Rom 8:28.\r\n' >"$study_dir/windows.md"

  # The Linux program studies first and sends it all out.
  study_linux --start-plan nt-in-90-days --on 2027-01-01 --plan-done 2027-01-01 \
    --add-journal "$study_dir/grace.md" --add-note "John 3:16" "Loved, from Linux" \
    --label "Gospel" --add-bookmark "John 3:16-18" \
    --sync --sync-folder "$study_sync" >"$study_dir/linux-out.log" ||
    fail "study: the Linux program's first sync failed ($(cat "$study_dir/linux-out.log"))"

  # The Windows program joins with a database of its own and receives it.
  study_windows "$study_dir/windows.sqlite" --sync --sync-folder "$(winepath_of "$study_sync")" \
    >"$study_dir/windows-in.log"
  if grep -q 'in: .*1 note.*1 plan.*1 study note' "$study_dir/windows-in.log"; then
    note "study: quillmere-query.exe received $(grep -o 'in: .*' "$study_dir/windows-in.log")"
  else
    fail "study: quillmere-query.exe did not receive the Linux program's study ($(cat "$study_dir/windows-in.log"))"
  fi
  study_compare "Linux to Windows"

  # The Windows program adds to it and sends it back.
  study_windows "$study_dir/windows.sqlite" --plan-done 2027-01-02 --add-journal "$(winepath_of "$study_dir/windows.md")" \
    --add-note "Rom 8:28" "Written on Windows" --highlight "John 3:17" green \
    --sync --sync-folder "$(winepath_of "$study_sync")" >"$study_dir/windows-out.log"
  study_linux --sync --sync-folder "$study_sync" >"$study_dir/linux-in.log" || true
  if grep -q 'in: .*1 note.*1 reading.*1 study note' "$study_dir/linux-in.log"; then
    note "study: the Linux program received $(grep -o 'in: .*' "$study_dir/linux-in.log")"
  else
    fail "study: the Linux program did not receive what the Windows program wrote ($(cat "$study_dir/linux-in.log"); it sent: $(cat "$study_dir/windows-out.log"))"
  fi
  study_compare "Windows to Linux"
  study_linux --format text about:plans | grep -q '2 of 90 days read' ||
    fail "study: the reading checked off on Windows is not in the Linux program's plan"

  # Topics and dictionaries: the built-in ones, the same pages.
  local query format
  for query in "topic:faith" "topic:" "dictionary:grace"; do
    for format in html text; do
      study_linux --format "$format" "$query" >"$study_dir/linux.page"
      study_windows "$study_dir/windows.sqlite" --format "$format" "$query" >"$study_dir/windows.page"
      cmp -s "$study_dir/linux.page" "$study_dir/windows.page" ||
        fail "study: quillmere-query.exe --format $format '$query' differs from the Linux program's page"
    done
  done
  note "study: plans, journal, notes and sync between Wine and Linux ($((SECONDS - started)) s)"
}

# ---- in the window (block 5) ----------------------------------------------------
# The text of the page the window shows, as the reader copies it.
window_page_text() {
  eval "$(xdotool getwindowgeometry --shell "$feature_window")"
  xdotool mousemove $((X + WIDTH - 40)) $((Y + HEIGHT - 40)) click 1
  sleep 0.3
  xdotool key ctrl+a
  sleep 0.2
  xdotool key ctrl+c
  sleep 0.5
  timeout 5 xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true
}
# True once the page's text holds $1 (tries $2 times, a second apart).
window_page_holds() {
  local text
  for _ in $(seq 1 "${2:-10}"); do
    text="$(window_page_text)"
    [[ $text == *"$1"* ]] && return 0
    sleep 1
  done
  note "the page's text: $(echo "$text" | head -c 300)"
  return 1
}

# The study in the window, whose settings name the sync folder of 2c: what
# the Linux program wrote arrives; plans, topics and a dictionary page show;
# a study note is written in the journal's editor; read aloud answers.
study_window_test() {
  local shot
  if feature_query "about:journal" "about:journal - *" && window_page_holds "Grace — χάρις" 20; then
    note "features: the journal the Linux program wrote arrived through the sync folder"
  else
    fail "features: the window's journal does not show the study note synchronised from Linux"
  fi
  import -window root "$shots/wine-5-journal.png"
  # A note the Linux program sends while the window is open: the window sees
  # the folder change and shows it on the page it has open (well before the
  # minute after which it would read the folder anyway).
  if feature_query "about:notes" "about:notes - *"; then
    study_linux --add-note "Ps 23:1" "Sent while the window is open" --sync --sync-folder "$study_sync" \
      >"$study_dir/linux-while-open.log" || true
    if window_page_holds "Sent while the window is open" 12; then
      note "features: a note synchronised from Linux appeared on the open notes page"
    else
      fail "features: the note the Linux program sent while the window was open did not appear"
    fi
  fi
  if feature_query "plan:" "plan: - *" && window_page_holds "Matthew 1-4"; then
    note "features: today's reading of the synchronised plan shown"
  else
    fail "features: plan: shows no reading of the synchronised plan"
  fi
  import -window root "$shots/wine-5-plan.png"
  if feature_query "topic:faith" "topic:faith - *" && window_page_holds "General scriptures concerning"; then
    note "features: Nave's topic page shown"
  else
    fail "features: topic:faith shows no topic"
  fi
  import -window root "$shots/wine-5-topic.png"
  if feature_query "dictionary:grace" "dictionary:grace - *" && window_page_holds "Nave's Topical Bible"; then
    note "features: the dictionary page shown"
  else
    fail "features: dictionary:grace shows no dictionary page"
  fi

  # A study note in the journal's editor (Ctrl+J): title, text, Save.
  xdotool key ctrl+j
  local editor
  editor="$(visible_window '^New study note$')"
  if [ -n "$editor" ]; then
    sleep 0.5
    xdotool type --delay 30 "Under Wine"
    xdotool key Tab
    xdotool type --delay 30 "Studied *in the window* on John 1:1."
    shot="$shots/wine-5-journal-editor.png"
    import -window root "$shot"
    xdotool key Tab
    sleep 0.2
    xdotool key space
    window_gone '^New study note$' || true
    if feature_query "journal:wine" "journal:wine - *" && window_page_holds "Under Wine"; then
      note "features: a study note written in the journal's editor"
    else
      fail "features: the study note written in the editor is not in the journal ($shot)"
    fi
  else
    fail "features: Ctrl+J opened no study note editor"
  fi

  # Read aloud (Ctrl+R): the system's voice reads John 3:16, or where it
  # cannot (Wine's speech is a stub) the window says why.
  if feature_query "John 3:16" "John 3:16 - *"; then
    xdotool key ctrl+r
    local told
    told="$(visible_window '^Read aloud$' 20)"
    import -window root "$shots/wine-5-read-aloud.png"
    if [ -n "$told" ]; then
      note "features: read aloud says why it cannot speak here (see wine-5-read-aloud.png)"
      key_to_window '^Read aloud$' Return || fail "features: the read aloud message took no key"
      sleep 0.5
    else
      note "features: read aloud started without a message (the system's voice took the text)"
      xdotool key alt+s
    fi
    # The window still answers.
    feature_query "John 3:17" "John 3:17 - *" || fail "features: the window did not answer after read aloud"
  fi
}

# After the window has closed: what it wrote reached the Linux program.
study_after_window_test() {
  local log="$study_dir/linux-after-window.log"
  study_linux --sync --sync-folder "$study_sync" >"$log" || true
  if study_linux --format text about:notes | grep -q "Written under Wine" &&
     study_linux --format text about:journal | grep -q "Under Wine"; then
    note "features: the note and the study note written in the window reached the Linux program ($(grep -o 'in: .*' "$log"))"
  else
    fail "features: what the window wrote did not reach the Linux program through the sync folder ($(cat "$log"))"
  fi
}
