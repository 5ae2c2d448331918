#!/bin/sh
# Exports the tagged King James text and the two dictionaries with the
# module exporter (mod2imp, package libsword-utils; modules from the packages
# sword-text-kjv, sword-dict-strongs-hebrew, sword-dict-strongs-greek) and
# converts them into the plain files beside this script.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mod2imp engKJV2006eb > "$tmp/kjv.imp"
mod2imp StrongsHebrew > "$tmp/hebrew.imp"
mod2imp StrongsGreek > "$tmp/greek.imp"
python3 "$here/convert.py" "$here/../kjv.txt" "$tmp/kjv.imp" "$tmp/hebrew.imp" "$tmp/greek.imp" "$here"
