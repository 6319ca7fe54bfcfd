#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in a build folder of their own, then runs each for a bounded time, starting from the seed
# inputs in fuzz/corpus/<target>/. Fails when a target finds a crash; the crashing input is
# kept in build/fuzz/crashes/.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]      (default 60 seconds, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-60}}
[ -n "$seconds" ] || seconds=60
shift || true
build=build/fuzz
jobs=${JOBS:-4}
[ "$jobs" -gt 4 ] && jobs=4

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVINDOLO_FUZZ=ON -DVINDOLO_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
nice cmake --build "$build" -j "$jobs"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi

mkdir -p "$build/crashes"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for t in "${targets[@]}"; do
  exe="$build/bin/fuzz_$t"
  [ -x "$exe" ] || { echo "fuzz: no target $t" >&2; failed+=("$t"); continue; }
  work="$build/corpus/$t"
  mkdir -p "$work"
  echo "== fuzz_$t: $seconds s"
  # New inputs go to the working corpus; the committed seeds are only read.
  if nice "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$t-" "$work" "fuzz/corpus/$t" >"$build/$t.log" 2>&1; then
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$build/$t.log" | tr '\n' ' '
    grep -E 'cov: [0-9]+' -o "$build/$t.log" | tail -1
  else
    echo "fuzz_$t FOUND A CRASH:" >&2
    grep -E 'ERROR|check failed|SUMMARY|Test unit written' "$build/$t.log" >&2 || tail -20 "$build/$t.log" >&2
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: crashes in ${failed[*]} (inputs in $build/crashes/, logs in $build/<target>.log)" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran clean for $seconds s each"
