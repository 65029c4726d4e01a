#!/usr/bin/env bash
# Whole-process benchmarks of the reports: generates portfolios of about
# 10,000, 100,000 and 1,000,000 logs (the realistic mix of tavrel_generate),
# runs the real program once per case of bench/cases/*.keys on each, and
# prints wall time, CPU time, peak memory and the report lines written.
#
#   bench/reports.sh [SIZE ...]        SIZE: 10k 100k 1m (default: all three)
#
# Settings: TAVREL_BUILD (default build/), TAVREL_BENCH_DIR (where the
# portfolios and runs go, default /tmp/tavrel-bench), CASES (a pattern of case
# names, default all). A case file is a keystroke script; its header lines say
# what the run must leave behind:
#   # case: the name shown in the table
#   # writes: REPORT.RPT        (a file that must exist and not be empty)
#   # screen: TEXT              (text the last screen must show)
#   # portfolio: NAME           (a special portfolio instead of the sizes:
#                                 one20k = 1 security x 20,000 logs,
#                                 weekly2000 = 2,000 weekly payers)
# Every run must exit 0; a failed check marks the row FAILED and the script
# exits 1 at the end. Not part of CI.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVREL_BUILD:-$root/build}
work=${TAVREL_BENCH_DIR:-/tmp/tavrel-bench}
pattern=${CASES:-*}
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(10k 100k 1m)
[ -x "$build/tavrel" ] && [ -x "$build/bench/tavrel_generate" ] ||
  { echo "build first: ./test.sh (or TAVREL_BUILD=...)" >&2; exit 2; }
mkdir -p "$work"

shape() {  # securities and logs per security of a size name
  case $1 in
    10k) echo "20 500" ;;
    100k) echo "200 500" ;;
    1m) echo "2000 500" ;;
    one20k) echo "1 20000" ;;
    one32k) echo "1 32767" ;;
    *) return 1 ;;
  esac
}

portfolio() {  # makes (once) and prints the directory of a portfolio
  local name=$1 dir="$work/portfolio-$1"
  if [ ! -f "$dir/TAVREL.DAT" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    if [ "$name" = weekly2000 ]; then
      "$build/bench/tavrel_generate" --weekly "$dir" 2000 4 >&2 || return 1
    else
      # shellcheck disable=SC2046
      "$build/bench/tavrel_generate" --realistic "$dir" $(shape "$name") >&2 || return 1
    fi
  fi
  echo "$dir"
}

header() { sed -n "s/^# $2: //p" "$1" | head -1; }

failed=0
printf '%-44s %-10s %9s %9s %9s %10s  %s\n' case portfolio "wall s" "cpu s" "peak MB" "lines" result
for keys in "$root"/bench/cases/$pattern.keys; do
  [ -f "$keys" ] || continue
  name=$(header "$keys" case); [ -n "$name" ] || name=$(basename "$keys" .keys)
  special=$(header "$keys" portfolio)
  writes=$(header "$keys" writes)
  screen_text=$(header "$keys" screen)
  run_sizes=("${sizes[@]}"); [ -n "$special" ] && run_sizes=("$special")
  for size in "${run_sizes[@]}"; do
    src=$(portfolio "$size") || { echo "cannot make portfolio $size" >&2; exit 2; }
    run="$work/run"
    rm -rf "$run" && cp -a "$src" "$run"
    t0=$(date +%s.%N)
    stats=$(cd "$run" && TAVREL_KEYS="$keys" TAVREL_SCREEN="$run/.screen" \
      TAVREL_TODAY=12-24-2026 TAVREL_LPT1="$run/.lpt1" \
      /usr/bin/time -f '%e %U %S %M' "$build/tavrel" 2>&1 >/dev/null | tail -1)
    status=$?
    t1=$(date +%s.%N)
    read -r _ user sys peak <<<"$stats"
    wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
    result=ok
    if [ $status -ne 0 ]; then result="FAILED (exit $status)"; fi
    lines=0
    if [ -n "$writes" ]; then
      if [ -s "$run/$writes" ]; then lines=$(wc -l <"$run/$writes"); else result="FAILED (no $writes)"; fi
    fi
    if [ -n "$screen_text" ] && ! grep -qF -- "$screen_text" "$run/.screen" 2>/dev/null; then
      result="FAILED (screen lacks: $screen_text)"
    fi
    [ "$result" = ok ] || failed=1
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
    mb=$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')
    printf '%-44s %-10s %9s %9s %9s %10s  %s\n' "$name" "$size" "$wall" "$cpu" "$mb" "$lines" "$result"
  done
done
exit $failed
