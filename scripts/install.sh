#!/usr/bin/env bash
# Installs the suite into one folder that also holds its data: the programs, libvd1.so,
# the help pages and "lm1.ini" (12 records of zeros, only when absent). A pupil's data
# ("lm1.ini", "alunno.att", results files) is never overwritten.
set -euo pipefail
build=$1
dest=$2
mkdir -p "$dest"
bin="$build/bin"

for p in lumetto tab contarello quattro ulmo frazioni; do
  if [ -x "$bin/$p" ]; then
    install -m 0755 "$bin/$p" "$dest/$p.new"
    mv -f "$dest/$p.new" "$dest/$p"
  fi
done
install -m 0644 "$bin/libvd1.so" "$dest/libvd1.so.new"
mv -f "$dest/libvd1.so.new" "$dest/libvd1.so"

mkdir -p "$dest/help"
cp -f help/*.html help/*.css "$dest/help/" 2>/dev/null || true
[ -d help/img ] && { mkdir -p "$dest/help/img"; cp -f help/img/* "$dest/help/img/"; }

if [ ! -e "$dest/lm1.ini" ]; then
  head -c 960 /dev/zero > "$dest/lm1.ini.new"
  mv -n "$dest/lm1.ini.new" "$dest/lm1.ini"
  rm -f "$dest/lm1.ini.new"
fi
echo "Vindolo installato in $(cd "$dest" && pwd)"
