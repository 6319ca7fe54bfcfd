#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the tools need, only those missing.
# Works as root or through sudo; nothing is fetched from anywhere but the Debian archive.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-charts-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 poppler-utils qt6-translations-l10n
  xvfb xauth x11-utils libx11-dev libxdamage-dev
  clang libclang-rt-14-dev
  dpkg-dev file librsvg2-bin desktop-file-utils appstream lintian
  # The voice: the speech server's client library, the server and espeak-ng's Italian voice;
  # the tests run the server with libao's null output and drive the programs with xdotool.
  libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng xdotool
  # The record of answers: Qt SQL's SQLite plugin.
  libqt6sql6-sqlite
  # The programs read through the accessibility bus and worked with keys only, as a screen
  # reader and a pupil at the keyboard do: the bus, its Python reader, a session bus, xdotool.
  at-spi2-core python3-pyatspi dbus-x11 xdotool
  # The class register's spreadsheets, and the reader its tests check them with.
  libxlsxwriter-dev python3-openpyxl
  # The register's tests watch its system calls: nothing opened to write in a pupil's folder.
  strace
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installo i pacchetti mancanti: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Servono i permessi di root (o sudo) per installare: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
