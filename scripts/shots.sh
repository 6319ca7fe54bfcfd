#!/usr/bin/env bash
# Renders every window built so far to PNG files, on the offscreen platform (its configfile
# option gives the screen), at the screen sizes of SHOT_SIZES: by default two 4:3 screens, two
# wider ones (1366 x 768 is the usual laptop) and the narrower 1280 x 1024, e.g.
# make shots SHOT_SIZES="1280x1024 1920x1080" for fewer.
set -euo pipefail
build=$1
out=$2
shift 2
mkdir -p "$out"
for size in ${SHOT_SIZES:-800x600 1024x768 1366x768 1920x1080 1280x1024}; do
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
