#!/bin/sh
# Exports Nave's Topical Bible with the module exporter (mod2imp, package
# libsword-utils; module Nave from the package sword-dict-naves) and
# converts it into naves.tsv beside this script.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mod2imp Nave > "$tmp/naves.imp"
python3 "$here/convert.py" "$here/../kjv.txt" "$tmp/naves.imp" "$here/naves.tsv"
