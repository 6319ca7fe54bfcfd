#!/usr/bin/env bash
# Measures the suite's speed and memory in one run and prints the tables:
#  1. start-up of every installed program beside a bare Qt window built the same way and of
#     the size of the program's first window (a small one, or one that fills the screen for a
#     first window larger than half of it): time to the first window mapped and to its first
#     painted frame, on an Xvfb server started here, and peak resident memory (bench/firstframe);
#  2. the voice and the programs' end, beside a speech server started here (its audio to libao's
#     null driver): a program's start to the engine ready, "say" to the server's "speaking",
#     the last window closed to the process's end, and tab's STOP and the launcher's FINE to
#     the process's end with its results menu opened or not, the voice off or on, tab running
#     (bench/voice_bench, on the same Xvfb server);
#  3. the in-process Google benchmarks: a key on quattro's sheet, the results viewer on
#     100 000 records, the progress window on 1 000 and 100 000 sessions (and its first
#     opening through its library), a printed worksheet of 40 exercises to PDF, the class
#     register on a class of 30 pupils and a school of 40 classes, 100 000 questions from each
#     question generator; the record of answers (tab's answering key and quattro's sheet key
#     without it and with it, one answer's write, the page of what the pupil knows for 100 000
#     answers, a database of 1 000 000 answers read and summed up, the review schedule of
#     1 000 000 answers).
#   scripts/bench.sh BUILD DEST      (make bench; BENCH_RUNS=20 counted runs of each program,
#                                     VOICE_RUNS=10 of each measure of the voice and the end)
set -euo pipefail
build=$1
dest=$2
runs=${BENCH_RUNS:-20}
bin="$build/bin"
work="$(cd "$build" && pwd)/startup-bench"  # absolute: the programs run in its run/ folder
rm -rf "$work"
mkdir -p "$work/run" "$work/xdg"
chmod 700 "$work/xdg"

# The installation as a pupil has it, with a pupil already named, plus the bare window.
cp -a "$dest/." "$work/run/"
printf 'Anna Rossi\r\nIII B\r\nScuola Manzoni\r\n' > "$work/run/alunno.att"
install -m 0755 "$bin/bare_window" "$bin/bare_window_full" "$work/run/"
programs=("$work/run/bare_window")
for p in lumetto tab contarello quattro ulmo frazioni; do
  [ -x "$work/run/$p" ] && programs+=("$work/run/$p")
done

echo "== machine"
echo "cpu:    $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores"
echo "memory: $(free -g | awk '/^Mem:/ {print $2 " GiB"}'), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "system: $(uname -sr), $(. /etc/os-release && echo "$PRETTY_NAME"), Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6)"
echo "build:  $(grep -m1 CMAKE_BUILD_TYPE "$build/CMakeCache.txt" | cut -d= -f2), $(grep -m1 'CMAKE_CXX_COMPILER:' "$build/CMakeCache.txt" | cut -d= -f2)"
echo

# A real X server of our own, on the first free display (it writes the number it took).
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -br -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  display=$(tr -dc 0-9 < "$work/display")
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || { echo "bench: Xvfb did not start (see $work/xvfb.log)" >&2; exit 1; }
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/xdg" LANG=C.UTF-8

echo "== start-up on Xvfb 1024x768 (ratios to the bare window of the first window's size; goals: frame <= 1.25, memory <= 1.3)"
status=0
nice "$bin/firstframe" --runs "$runs" --workdir "$work/run" --full "$work/run/bare_window_full" "${programs[@]}" || status=1
echo

# A speech server of our own, as the voice's tests start it: its own socket and configuration,
# espeak-ng with its Italian voice, nothing heard.
if [ -x "$bin/voice_bench" ] && command -v speech-dispatcher >/dev/null; then
  sd="$work/speech"
  mkdir -p "$sd/conf/modules" "$sd/home" "$sd/run" "$sd/log"
  printf 'LogLevel 3\nLogDir "%s"\nAudioOutputMethod "libao"\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n' \
    "$sd/log" > "$sd/conf/speechd.conf"
  : > "$sd/conf/modules/espeak-ng.conf"
  echo "default_driver=null" > "$sd/home/.libao"
  HOME="$sd/home" XDG_RUNTIME_DIR="$sd/run" speech-dispatcher --run-single --timeout 0 \
    --communication-method unix_socket --socket-path "$sd/run/sock" --config-dir "$sd/conf" \
    --pid-file "$sd/run/pid" --log-dir "$sd/log" >/dev/null 2>&1 &
  sd_pid=$!
  trap 'kill "$xvfb_pid" "$sd_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 200); do [ -S "$sd/run/sock" ] && break; sleep 0.1; done
  echo "== the voice and the programs' end on Xvfb 1024x768, beside a speech server of the bench's own (${VOICE_RUNS:-10} runs each)"
  SPEECHD_ADDRESS="unix_socket:$sd/run/sock" nice "$bin/voice_bench" "$work/run" "${VOICE_RUNS:-10}" || status=1
  kill "$sd_pid" 2>/dev/null || true
  echo
fi

echo "== in-process benchmarks (offscreen): median of the repetitions"
echo "| benchmark | median | repetitions | goal |"
echo "|---|---|---|---|"
unset DISPLAY
export QT_QPA_PLATFORM=offscreen
# run BINARY REPETITIONS MIN_TIME: one table row per benchmark, with the goal where there is one.
run() {
  [ -x "$bin/$1" ] || return 0
  nice "$bin/$1" --benchmark_repetitions="$2" --benchmark_min_time="$3" --benchmark_report_aggregates_only=true \
      --benchmark_format=csv 2>/dev/null | awk -F, -v reps="$2" '
    $1 ~ /_median"?$/ || $1 ~ /repeats:1"?$/ {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
      # A benchmark timed once (a first opening) is its one run.
      r = reps; if (sub(/\/iterations:1\/repeats:1$/, "", name)) r = 1
      t = $3 + 0; unit = $5; gsub(/"/, "", unit)
      ms = unit == "ns" ? t / 1e6 : unit == "us" ? t / 1e3 : unit == "s" ? t * 1e3 : t
      goal = ""
      if (name ~ /^BM_QuattroSheetKey/) goal = (ms < 2 ? "under 2 ms: met" : "under 2 ms: MISSED")
      if (name ~ /^BM_OpenLatestResults\/100000/) goal = (ms < 150 ? "under 150 ms: met" : "under 150 ms: MISSED")
      if (name ~ /^BM_OpenProgress\/100000$/) goal = (ms < 300 ? "under 300 ms: met" : "under 300 ms: MISSED")
      if (name ~ /^BM_OpenProgress\/1000$/) goal = (ms < 50 ? "under 50 ms: met" : "under 50 ms: MISSED")
      if (name ~ /^BM_TabAnswerKey/) goal = (ms < 2 ? "under 2 ms: met" : "under 2 ms: MISSED")
      if (name ~ /^BM_KnowledgeGrid\/100000/) goal = (ms < 50 ? "under 50 ms: met" : "under 50 ms: MISSED")
      if (name ~ /^BM_ReadKnowledge\/1000000/) goal = (ms < 300 ? "under 300 ms: met" : "under 300 ms: MISSED")
      if (name ~ /^BM_ReviewSchedule/) goal = (ms < 100 ? "under 100 ms: met" : "under 100 ms: MISSED")
      if (name ~ /^BM_Worksheet40ToPdf/) goal = (ms < 200 ? "under 200 ms: met" : "under 200 ms: MISSED")
      if (name ~ /^BM_OpenClass30Pupils/) goal = (ms < 1000 ? "under 1 s: met" : "under 1 s: MISSED")
      if (name ~ /Question|Exercise|Quattro[A-Z][a-z]*\/|Frazioni/ && name !~ /SheetKey/) goal = "100 000 questions"
      printf "| %s | %.3f ms | %d | %s |\n", name, ms, r, goal
    }'
}
run sheet_bench 10 0.5
run launcher_bench 10 0.5
run progress_bench 10 0.5
run worksheet_bench 10 0.5
run answers_bench 10 0.5
run review_bench 10 0.5
run registro_bench 10 0.5
run generators_bench 3 0.001
exit $status
