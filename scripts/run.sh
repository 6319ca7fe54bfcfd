#!/usr/bin/env bash
# Starts the launcher in the installation folder, which is its working directory.
set -euo pipefail
dest=$1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Non c'è uno schermo grafico (DISPLAY non è impostato): Vindolo non può partire qui." >&2
  echo "Avviatelo dal desktop, oppure sotto un server X come Xvfb." >&2
  exit 1
fi
if [ ! -x "$dest/lumetto" ]; then
  echo "Il programma di avvio lumetto non è ancora costruito: ho installato quello che c'è in $dest." >&2
  exit 1
fi
cd "$dest"
exec ./lumetto
