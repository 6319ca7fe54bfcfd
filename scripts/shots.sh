#!/usr/bin/env bash
# Renders every window built so far to PNG files, at three screen sizes, on the offscreen
# platform (its configfile option gives the screen).
set -euo pipefail
build=$1
out=$2
shift 2
mkdir -p "$out"
for size in 800x600 1024x768 1920x1080; do
  w=${size%x*}
  h=${size#*x}
  cfg="$out/screen-$size.json"
  cat > "$cfg" <<JSON
{ "screens": [ { "name": "screen", "x": 0, "y": 0, "width": $w, "height": $h, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON
  mkdir -p "$out/$size"
  LC_ALL=C QT_QPA_PLATFORM="offscreen:configfile=$cfg" "$build/bin/shots" "$out/$size" "$@"
done
echo "Immagini in $out"
