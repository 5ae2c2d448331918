#!/usr/bin/env bash
# Renders every PNG of the program from the SVG sources beside this script.
# Needs rsvg-convert (Debian: librsvg2-bin) and, for the lettering of the
# banners, the Linux Libertine O font (fonts-linuxlibertine). The PNGs are
# kept in the repository, so building the program needs neither.
set -euo pipefail
cd "$(dirname "$0")"

command -v rsvg-convert >/dev/null || { echo "render.sh: rsvg-convert not found (apt-get install librsvg2-bin)" >&2; exit 1; }
fc-list "Linux Libertine O" | grep -q . || { echo "render.sh: font Linux Libertine O not found (apt-get install fonts-linuxlibertine)" >&2; exit 1; }

# render SOURCE OUTPUT WIDTH HEIGHT
render() { rsvg-convert --width "$3" --height "$4" --output "$2" "$1"; }

# The logo banners, at their own size and twice it.
for banner in wide:399 narrow:106; do
  name=${banner%%:*} width=${banner#*:}
  render "banner-$name.svg" "banner-$name.png" "$width" 25
  render "banner-$name.svg" "banner-$name@2x.png" $((width * 2)) 50
done

# The button icons: black shapes with alpha, tinted by the program.
for icon in back forward search settings help bookmark; do
  render "icon-$icon.svg" "icon-$icon.png" 22 24
  render "icon-$icon.svg" "icon-$icon@2x.png" 44 48
done

# The application icon; the window uses the 32 pixel one.
for size in 16 22 24 32 48 64 128 256 512; do
  render quillmere.svg "app-icon-$size.png" "$size" "$size"
done
