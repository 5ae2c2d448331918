#!/usr/bin/env bash
# cmake --install into a fresh folder: exactly the expected files, the
# versions agree, the man pages format cleanly, and the data attribution
# stands wherever the program says where its data come from.
#   check-install.sh BUILD_DIR PREFIX VERSION PROGRAMS
set -euo pipefail
. "$(dirname "$0")/common.sh"
build=$1 prefix=$2 version=$3 programs=$4

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
check_installed_files "$prefix" "$programs"
check_john_3_16 "$prefix/bin/quillmere-query"

[ "$("$prefix/bin/quillmere-query" --version)" = "quillmere-query $version" ] || fail "quillmere-query --version"
metainfo="$build/packaging/$app_id.metainfo.xml"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream data have no release $version"
zcat "$prefix/share/doc/quillmere/changelog.gz" | head -n 1 | grep -q "^quillmere ($version)" ||
  fail "the change log does not begin with version $version"

for man_page in "$build"/packaging/man/*.1.gz; do
  zcat "$man_page" | grep -q "^\.TH .*\"Quillmere $version\"" || fail "$man_page does not name version $version"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$man_page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$man_page: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$man_page" 2>/dev/null | col -b | tr -s ' \n' '  ')
  [[ $text == *"$attribution"* ]] || fail "$man_page lacks the data attribution"
done
for file in "$metainfo" "$prefix/share/doc/quillmere/copyright"; do
  [[ $(tr -s ' \n' '  ' <"$file") == *"$attribution"* ]] || fail "$file lacks the data attribution"
done
echo "installed into $prefix: $(find "$prefix" -type f | wc -l) files, all in place"
