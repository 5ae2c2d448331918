# Shared by the packaging tests.
app_id=org.quillmere.Quillmere
attribution="Cross references from the Treasury of Scripture Knowledge, CrossReferences.org edition, CC BY 4.0"
icon_sizes=(16 22 24 32 48 64 128 256 512)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files an installation holds below its prefix, sorted; PROGRAMS is
# "quillmere-query" or "quillmere-query,quillmere" (with the window program
# come the desktop files), with ",quillmere-modules" where the build has
# the module library's plugin.
expected_files() {
  local programs=$1 size
  {
    echo "bin/quillmere-query"
    echo "share/man/man1/quillmere-query.1.gz"
    echo "share/doc/quillmere/copyright"
    echo "share/doc/quillmere/changelog.gz"
    [[ ,$programs, == *,quillmere-modules,* ]] && echo "lib/quillmere/plugins/quillmere-modules.so"
    if [[ ,$programs, == *,quillmere,* ]]; then
      echo "bin/quillmere"
      echo "share/man/man1/quillmere.1.gz"
      echo "share/applications/$app_id.desktop"
      echo "share/metainfo/$app_id.metainfo.xml"
      echo "share/icons/hicolor/scalable/apps/$app_id.svg"
      for size in "${icon_sizes[@]}"; do echo "share/icons/hicolor/${size}x$size/apps/$app_id.png"; done
    fi
  } | LC_ALL=C sort
}

# Checks that PREFIX holds exactly the expected files, programs executable,
# icons of their sizes.
check_installed_files() {
  local prefix=$1 programs=$2 size icon difference
  difference=$(diff <(expected_files "$programs") <(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)) ||
    fail "installed files differ from the expected ones (< missing, > not expected):"$'\n'"$difference"
  for program in "$prefix"/bin/*; do
    [ -x "$program" ] || fail "$program is not executable"
  done
  # The installed programs find the plugin, and reach the modules through it.
  if [[ ,$programs, == *,quillmere-modules,* ]]; then
    "$prefix/bin/quillmere-query" --format text about:library | grep -q "Module folders read:" ||
      fail "$prefix/bin/quillmere-query does not find the module library's plugin"
  fi
  for size in "${icon_sizes[@]}"; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    [ ! -e "$icon" ] || file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not ${size}x$size"
  done
}

# Runs QUERY_TOOL 'John 3:16' and checks the page.
check_john_3_16() {
  local page
  page=$("$1" 'John 3:16') || fail "$1 'John 3:16' failed"
  case $page in
    *"<h1>John 3:16</h1>"*"For God so loved the world, that he gave his only begotten Son"*) ;;
    *) fail "$1 'John 3:16' printed: ${page:0:300}" ;;
  esac
}
