#!/usr/bin/env bash
# Installs the suite into one folder that also holds its data, through the build's install
# rules: the programs, libvd1.so, libandamento.so (the progress window, which the launcher
# loads when it is first opened) and the help pages (component "suite"), then "lm1.ini"
# (12 records of zeros, only when absent; component "folder"). A pupil's data ("lm1.ini",
# "alunno.att", results files) is never overwritten.
set -euo pipefail
build=$1
dest=$2
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
cmake --install "$build" --prefix "$dest" --component suite
cmake --install "$build" --prefix "$dest" --component folder
echo "Vindolo installato in $dest"
