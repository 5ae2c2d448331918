#!/usr/bin/env bash
# The Debian package: its name and control fields, its files, stripped
# programs, the copyright file, and the unpacked quillmere-query at work.
#   check-deb.sh PACKAGE_DIR VERSION PROGRAMS   (QUILLMERE_STAGING: the unpacked package)
set -euo pipefail
. "$(dirname "$0")/common.sh"
package_dir=$1 version=$2 programs=$3
staging=${QUILLMERE_STAGING:?}

deb="$package_dir/quillmere_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = quillmere ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = text ] || fail "Section: $(field Section)"
[[ $(field Maintainer) == *"<"*"@"*">" ]] || fail "Maintainer: $(field Maintainer)"
[[ $(field Depends) == *libc6*libstdc++6* || $(field Depends) == *libstdc++6*libc6* ]] ||
  fail "Depends (from the shared-library scan): $(field Depends)"
[[ $(field Depends) == *libicu* ]] || fail "Depends lacks the Unicode library loaded at run time: $(field Depends)"
[[ $(field Depends) == *libsqlite3-0* ]] || fail "Depends lacks SQLite, loaded at run time: $(field Depends)"
if [[ ,$programs, == *,quillmere-modules,* ]]; then
  [[ $(field Depends) == *libsword* ]] || fail "Depends lacks the module library (from the plugin's scan): $(field Depends)"
fi
[ "$(field Description | wc -l)" -gt 3 ] || fail "Description: $(field Description)"

check_installed_files "$staging/usr" "$programs"
shopt -s nullglob
for program in "$staging"/usr/bin/* "$staging"/usr/lib/quillmere/plugins/*; do
  file "$program" | grep -q ', stripped' || fail "$program is not stripped"
done
head -n 1 "$staging/usr/share/doc/quillmere/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
for license in MIT CC-BY-4.0 public-domain; do
  grep -q "^License: $license\$" "$staging/usr/share/doc/quillmere/copyright" || fail "copyright: no licence $license"
done

check_john_3_16 "$staging/usr/bin/quillmere-query"
echo "${deb##*/}: $(du -k "$deb" | cut -f1) KiB, Depends: $(field Depends)"
