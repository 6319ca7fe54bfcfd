#!/usr/bin/env bash
# Runs every test of one build headless (offscreen platform) and ends with ctest's summary.
set -euo pipefail
build=$1
label=$2
echo "== tests: $label ($build)"
export QT_QPA_PLATFORM=offscreen LC_ALL=C
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
