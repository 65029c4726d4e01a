#!/usr/bin/env bash
# Whole-process timings of the report commands of the command line over
# 1,000,000 logs: `tavrel report tax` and `tavrel report dividends` on the
# long-held portfolio (2,000 x 500, --realistic), the tax worksheet of the
# entire file on the random mix (2,000 x 500, about 125,000 sales), and the
# dividend check of 2,000 weekly payers (500 logs each). Prints the best wall
# time of RUNS (default 5) and the peak memory. Usage:
# bench/report_commands.sh [BUILD_DIR]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/realistic" "$work/random" "$work/weekly"
"$build/bench/tavrel_generate" --realistic "$work/realistic" 2000 500 1 >/dev/null
"$build/bench/tavrel_generate" "$work/random" 2000 500 1 >/dev/null
"$build/bench/tavrel_generate" --weekly "$work/weekly" 2000 500 1 >/dev/null

measure() {  # label dir args...
  local label=$1 dir=$2
  shift 2
  local best="" mem=""
  for _ in $(seq "$runs"); do
    local out
    out=$(cd "$dir" && { /usr/bin/time -f "%e %M" "$build/tavrel" "$@" >/dev/null; } 2>&1)
    local t=${out% *} m=${out#* }
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a<b)}'; then best=$t; fi
    mem=$m
  done
  printf '%-58s %6s s %8s KB\n' "$label" "$best" "$mem"
}

measure "report tax 2020 (realistic)" "$work/realistic" report tax 2020
measure "report tax 2020 --csv (realistic)" "$work/realistic" report tax 2020 --csv
measure "report dividends 2020 (realistic)" "$work/realistic" report dividends 2020
measure "report tax, entire file (random mix, 124,763 sales)" "$work/random" \
  report tax --from 01/02/1900 --to 12/31/2027
measure "report dividends 2020 (2,000 weekly payers)" "$work/weekly" report dividends 2020
