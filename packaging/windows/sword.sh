#!/usr/bin/env bash
# Builds the field's module library (SWORD) for the Windows program's module
# plugin, once per machine, into the same cache folder as the toolkit
# (toolkit.sh): Debian's own source package, cross-compiled with MinGW-w64
# into a static library, with only the files the plugin links.
#
#   packaging/windows/sword.sh    prints the prefix, building it first if needed
#
# Left out: the search index (CLucene); ICU (the module pages the program
# makes are the same without it: wine-tests.sh compares them with the Linux
# program's, whose library has it); bzip2 and xz (no module the program
# reads is packed with them); curl and the library's FTP client (the plugin
# brings its own transport on WinHTTP); and every file the plugin's link
# does not pull in. The list below was found with `sword.sh --all`, which
# builds all 141 files into a folder of its own (ending in -all): linking
# the plugin against that with -Wl,-Map names the members it takes.
#
# zlib, for the compressed modules, is Debian's MinGW-w64 build
# (libz-mingw-w64-dev). The library's locale files go into share/sword/.
# The folder is named after the source version and a hash of this script.
set -euo pipefail

host=x86_64-w64-mingw32
here="$(cd "$(dirname "$0")" && pwd)"
cache="${QUILLMERE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmere-windows}"
jobs="$(nproc)"
all=0
[ "${1:-}" = "--all" ] && all=1

version_of() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}
without_epoch() { echo "${1#*:}"; }

# toolkit.sh has made the deb-src list this needs.
sword_version="$(version_of sword)"
[ -n "$sword_version" ] || { echo "sword.sh: no source package of sword (deb-src list missing?)" >&2; exit 1; }
recipe_hash="$(sha256sum "$here/sword.sh" | cut -c1-12)"
prefix="$cache/sword-$(without_epoch "$sword_version")_${recipe_hash}"
((all)) && prefix="$prefix-all"

built() { [ -f "$prefix/.complete" ] && echo "$prefix"; }
built && exit 0
mkdir -p "$cache"
# One lock for every recipe: they share the work folder below.
exec 9>"$cache/sword.lock"
flock 9
built && exit 0

log() { echo "sword.sh: $*" >&2; }
log "the module library $sword_version"
# The work folder has one name for every version of this recipe, so that a
# changed recipe compiles again only what it changed (ccache).
work="$cache/sword.work"
rm -rf "$prefix" "$work"
mkdir -p "$work" "$prefix/include/sword" "$prefix/lib"
(cd "$work" && apt-get source --download-only "sword=$sword_version" >/dev/null 2>&1 &&
   dpkg-source --no-check -x ./sword_*.dsc sword >/dev/null)
src="$work/sword"

# The files the plugin takes (98 of the 141 in the library's list for this
# build; found with --all, see above).
sources=(
  src/frontend/swdisp.cpp src/frontend/swlog.cpp
  src/keys/swkey.cpp src/keys/listkey.cpp src/keys/strkey.cpp src/keys/treekey.cpp src/keys/treekeyidx.cpp
  src/keys/versekey.cpp src/keys/versetreekey.cpp
  src/mgr/swconfig.cpp src/mgr/swmgr.cpp src/mgr/filemgr.cpp src/mgr/versificationmgr.cpp
  src/mgr/remotetrans.cpp src/mgr/swlocale.cpp src/mgr/localemgr.cpp src/mgr/swcacher.cpp
  src/mgr/swsearchable.cpp src/mgr/installmgr.cpp src/mgr/stringmgr.cpp
  src/modules/swmodule.cpp
  src/modules/comments/swcom.cpp
  src/modules/comments/hrefcom/hrefcom.cpp
  src/modules/comments/rawcom/rawcom.cpp
  src/modules/comments/rawcom4/rawcom4.cpp
  src/modules/comments/rawfiles/rawfiles.cpp
  src/modules/comments/zcom/zcom.cpp
  src/modules/comments/zcom4/zcom4.cpp
  src/modules/common/rawstr.cpp src/modules/common/rawstr4.cpp src/modules/common/swcomprs.cpp
  src/modules/common/lzsscomprs.cpp src/modules/common/rawverse.cpp src/modules/common/rawverse4.cpp
  src/modules/common/swcipher.cpp src/modules/common/zverse.cpp src/modules/common/zverse4.cpp
  src/modules/common/zstr.cpp src/modules/common/entriesblk.cpp src/modules/common/sapphire.cpp
  src/modules/common/zipcomprs.cpp
  src/modules/filters/swbasicfilter.cpp src/modules/filters/swoptfilter.cpp src/modules/filters/gbfplain.cpp
  src/modules/filters/gbfstrongs.cpp src/modules/filters/gbffootnotes.cpp src/modules/filters/gbfheadings.cpp
  src/modules/filters/gbfredletterwords.cpp src/modules/filters/gbfmorph.cpp
  src/modules/filters/thmlstrongs.cpp src/modules/filters/thmlfootnotes.cpp
  src/modules/filters/thmlheadings.cpp src/modules/filters/thmlmorph.cpp src/modules/filters/thmllemma.cpp
  src/modules/filters/thmlscripref.cpp src/modules/filters/thmlvariants.cpp src/modules/filters/teiplain.cpp
  src/modules/filters/thmlplain.cpp src/modules/filters/osisenum.cpp src/modules/filters/osisglosses.cpp
  src/modules/filters/osisxlit.cpp src/modules/filters/osisheadings.cpp src/modules/filters/osisfootnotes.cpp
  src/modules/filters/osismorph.cpp src/modules/filters/osisstrongs.cpp src/modules/filters/osisplain.cpp
  src/modules/filters/osislemma.cpp src/modules/filters/osisredletterwords.cpp
  src/modules/filters/osisscripref.cpp src/modules/filters/osisvariants.cpp
  src/modules/filters/osismorphsegmentation.cpp src/modules/filters/osisreferencelinks.cpp
  src/modules/filters/utf8cantillation.cpp src/modules/filters/utf8hebrewpoints.cpp
  src/modules/filters/utf8arabicpoints.cpp src/modules/filters/utf8greekaccents.cpp
  src/modules/filters/cipherfil.cpp src/modules/filters/rtfhtml.cpp src/modules/filters/greeklexattribs.cpp
  src/modules/filters/papyriplain.cpp
  src/modules/genbook/swgenbook.cpp
  src/modules/genbook/rawgenbook/rawgenbook.cpp
  src/modules/lexdict/swld.cpp
  src/modules/lexdict/rawld/rawld.cpp
  src/modules/lexdict/rawld4/rawld4.cpp
  src/modules/lexdict/zld/zld.cpp
  src/modules/texts/swtext.cpp
  src/modules/texts/rawtext/rawtext.cpp
  src/modules/texts/rawtext4/rawtext4.cpp
  src/modules/texts/ztext/ztext.cpp
  src/modules/texts/ztext4/ztext4.cpp
  src/utilfuns/swobject.cpp src/utilfuns/utilstr.cpp src/utilfuns/utilxml.cpp src/utilfuns/swversion.cpp
  src/utilfuns/swbuf.cpp src/utilfuns/ftpparse.c src/utilfuns/roman.cpp
)
if ((all)); then
  # Every file of the library's own list for a build without CLucene, ICU,
  # bzip2, xz and curl.
  mapfile -t sources < <(python3 - "$src/cmake/sources.cmake" <<'LIST'
import re, sys
text = open(sys.argv[1]).read()
for name in ["frontend", "keys", "mgr", "module", "utilfns"]:
    print("\n".join(re.search(r"SET\(sword_base_%s_SOURCES\s+(.*?)\)" % name, text, re.S).group(1).split()))
print("src/modules/common/zipcomprs.cpp\nsrc/utilfuns/zlib/untgz.c")
LIST
)
fi

# Three edits to the source, for MinGW-w64's 64-bit Windows, where a long
# holds only half a pointer:
# - the install manager's default FTP transport (ftplib) passes pointers as
#   long: it is not built, and the plugin's installer hands out its own
#   transport for every source;
# - the filters' tests for their marker keys (0, 1) and the index's test
#   for an open file cast the pointer to unsigned long: to uintptr_t;
# - rawtext.cpp includes the POSIX regex header, which it does not use.
sed -i -e 's|#include <ftplibftpt.h>|#include <remotetrans.h>|' -e 's|return new FTPLibFTPTransport(host, statusReporter);|return 0;|' \
  "$src/src/mgr/installmgr.cpp"
grep -rlE '\(unsigned long\)(key|datfd|idxfd)\b' "$src/src" |
  xargs sed -i -E 's/\(unsigned long\)(key|datfd|idxfd)\b/(uintptr_t)\1/g'
sed -i 's|#include <regex.h>.*// GNU||' "$src/src/modules/texts/rawtext/rawtext.cpp"
grep -q 'return 0;' "$src/src/mgr/installmgr.cpp" && ! grep -q 'FTPLibFTPTransport(' "$src/src/mgr/installmgr.cpp" || {
  log "the source of the install manager is not what this recipe expects"
  exit 1
}

# The version header the library's own build makes.
mkdir -p "$work/include"
sed -e 's/@SWORD_VERSION_NUM@/1009000000/' -e 's/@SWORD_VERSION_STR@/1.9.0/' \
    -e 's/@SWORD_VERSION_MAJOR@/1/' -e 's/@SWORD_VERSION_MINOR@/9/' \
    -e 's/@SWORD_VERSION_MICRO@/0/' -e 's/@SWORD_VERSION_NANO@/0/' \
    "$src/include/swversion.h.in" >"$work/include/swversion.h"

# WIN32 selects the library's wide-character file names (UTF-8 paths on
# Windows); std::regex stands in for the POSIX one in the module search.
flags=(-O2 -DWIN32 -D_FTPLIB_NO_COMPAT -DEXCLUDEBZIP2 -DEXCLUDEXZ -DUSECXX11REGEX -DSTDC_HEADERS
       -ffunction-sections -fdata-sections -w -I"$work/include" -I"$src/include")
launcher=()
command -v ccache >/dev/null && launcher=(ccache)
compile() {  # compile FILE: one object in $work/obj
  local file=$1 object
  object="$work/obj/$(echo "$file" | tr / _).o"
  case "$file" in
    *.c) "${launcher[@]}" "$host-gcc-posix" "${flags[@]}" -c "$src/$file" -o "$object" ;;
    *) "${launcher[@]}" "$host-g++-posix" -std=gnu++11 "${flags[@]}" -c "$src/$file" -o "$object" ;;
  esac
}
export -f compile
export host src work launcher_str="${launcher[*]}"
mkdir -p "$work/obj"
printf '%s\n' "${sources[@]}" |
  xargs -P"$jobs" -I{} bash -c 'launcher=($launcher_str); flags=('"$(printf '%q ' "${flags[@]}")"'); compile "$1"' _ {} \
  2>"$work/compile.log" || {
  log "compiling the library failed; the log is in $work/compile.log"
  exit 1
}
"$host-ar" rcs "$prefix/lib/libsword.a" "$work"/obj/*.o
cp "$src"/include/*.h "$prefix/include/sword/"
cp "$work/include/swversion.h" "$prefix/include/sword/"
# The locale files (the books' names in other languages), which the program
# carries beside itself.
mkdir -p "$prefix/share/sword"
cp -r "$src/locales.d" "$prefix/share/sword/"

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
