#!/usr/bin/env bash
# Whole-process benchmarks of the reports: generates portfolios of about
# 10,000, 100,000 and 1,000,000 logs (the realistic mix of tavrel_generate),
# runs the real program on each case of bench/cases/*.keys, from the title
# screens through the report to the end, and prints wall time, CPU time, peak
# memory and the report lines written (best wall time of RUNS runs).
#
#   bench/reports.sh [SIZE ...]        SIZE: 10k 100k 1m (default: all three)
#
# Settings: TAVREL_BUILD (default build/), TAVREL_BENCH_DIR (where the
# portfolios and runs go, default /tmp/tavrel-bench), CASES (a pattern of case
# names, default all), RUNS (default 3). A case file is a keystroke script;
# its header lines say how to run it and what the run must leave behind:
#   # case: the name shown in the table
#   # portfolio: NAME    a special portfolio instead of the sizes given:
#                        one32k = 1 security x 32,767 logs,
#                        s32k = 32,767 securities x 3 logs,
#                        weekly2000 = 2,000 weekly payers
#                        (tavrel_generate --weekly), or one size (10k ...)
#   # setup: CASE.keys   run first (not timed) in the same directory,
#                        for example to write the report a viewer case reads
#   # requires: PATH     a source file the case needs; without it the row
#                        says "skipped" (a feature not in this build yet)
#   # exit: N            the exit status expected (default 0; 3 when the
#                        keys end on a screen to check: the program closes
#                        its files and ends with 3 when a script runs out)
#   # writes: FILE       a file that must exist and not be empty; its lines
#                        are the "lines" column
#   # report: TEXT       text that FILE must contain
#   # screen: TEXT       text the last screen must show
#   # check: MODE        build/bench/tavrel_check MODE RUN SOURCE must pass
#                        (reads back the data files after a deletion)
# A failed check marks the row FAILED and the script exits 1 at the end.
# Every run starts from a fresh copy of the portfolio. Not part of CI.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVREL_BUILD:-$root/build}
work=${TAVREL_BENCH_DIR:-/tmp/tavrel-bench}
pattern=${CASES:-*}
runs=${RUNS:-3}
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(10k 100k 1m)
[ -x "$build/tavrel" ] && [ -x "$build/bench/tavrel_generate" ] && [ -x "$build/bench/tavrel_timed" ] ||
  { echo "build first: ./test.sh (or TAVREL_BUILD=...)" >&2; exit 2; }
mkdir -p "$work"

. "$root/bench/cases_lib.sh"

# run_keys KEYS DIR: runs the program once; prints "status wall user sys peak_kb".
run_keys() {
  (cd "$2" && TAVREL_KEYS="$1" TAVREL_SCREEN="$2/.screen" \
    TAVREL_TODAY=12-24-2026 TAVREL_LPT1="$2/.lpt1" \
    "$build/bench/tavrel_timed" "$work/.timed" "$build/tavrel" 2>/dev/null)
  cat "$work/.timed"
}

failed=0
printf '%-58s %-10s %8s %7s %8s %9s  %s\n' case portfolio "wall s" "cpu s" "peak MB" lines result
for keys in "$root"/bench/cases/$pattern.keys; do
  [ -f "$keys" ] || continue
  name=$(header "$keys" case); [ -n "$name" ] || name=$(basename "$keys" .keys)
  special=$(header "$keys" portfolio)
  writes=$(header "$keys" writes)
  report_text=$(header "$keys" report)
  screen_text=$(header "$keys" screen)
  check=$(header "$keys" check)
  setup=$(header "$keys" setup)
  requires=$(header "$keys" requires)
  want_exit=$(header "$keys" exit); [ -n "$want_exit" ] || want_exit=0
  run_sizes=("${sizes[@]}"); [ -n "$special" ] && run_sizes=("$special")
  for size in "${run_sizes[@]}"; do
    if [ -n "$requires" ] && [ ! -e "$root/$requires" ]; then
      printf '%-58s %-10s %8s %7s %8s %9s  %s\n' "$name" "$size" - - - - "skipped (needs $requires)"
      continue
    fi
    src=$(portfolio "$size") || { echo "cannot make portfolio $size" >&2; exit 2; }
    run="$work/run"
    best=""
    best_wall=""
    result=ok
    for ((k = 0; k < runs; k++)); do
      rm -rf "$run" && cp -a "$src" "$run" && sync -f "$run"
      if [ -n "$setup" ]; then
        set -- $(run_keys "$root/bench/cases/$setup" "$run")
        [ "$1" = 0 ] || result="FAILED (setup exit $1)"
        rm -f "$run/.screen"
      fi
      set -- $(run_keys "$keys" "$run")
      [ "$1" = "$want_exit" ] || result="FAILED (exit $1, expected $want_exit)"
      if [ -z "$best" ] || awk -v a="$2" -v b="$best_wall" 'BEGIN { exit !(a + 0 < b + 0) }'; then
        best="$*"
        best_wall=$2
      fi
    done
    read -r _ wall user sys peak <<<"$best"
    lines=0
    if [ -n "$writes" ]; then
      if [ -s "$run/$writes" ]; then
        lines=$(wc -l <"$run/$writes")
        if [ -n "$report_text" ] && ! grep -qF -- "$report_text" "$run/$writes"; then
          result="FAILED ($writes lacks: $report_text)"
        fi
      else
        result="FAILED (no $writes)"
      fi
    fi
    if [ -n "$screen_text" ] && ! grep -qF -- "$screen_text" "$run/.screen" 2>/dev/null; then
      result="FAILED (screen lacks: $screen_text)"
    fi
    if [ -n "$check" ] && ! "$build/bench/tavrel_check" "$check" "$run" "$src"; then
      result="FAILED (check $check)"
    fi
    [ "$result" = ok ] || failed=1
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
    mb=$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')
    printf '%-58s %-10s %8.3f %7s %8s %9s  %s\n' "$name" "$size" "$wall" "$cpu" "$mb" "$lines" "$result"
  done
done
exit $failed
