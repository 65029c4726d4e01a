#!/usr/bin/env bash
# The transaction reports as a user runs them, whole process: a keystroke
# script drives the built program on a generated portfolio and
# /usr/bin/time gives the wall time and the peak memory. Runs item 2 (all
# transactions) by date and by company, and item 5 (capital gains by term),
# each over the entire file, on 200 x 500 and 2000 x 500 portfolios.
#
#   bench/transaction_reports.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

start='SPACE SPACE "o" "2"'
range='DOWN DOWN ENTER'      # 01/02/1900 to 11/08/2072 (entire file)
quit='ESC ENTER SPACE'
# Item 5 goes straight back to the menu; a script's keys are all typed
# ahead, and an ESCAPE waiting when the writing starts stops the report, so
# a harmless key ("x", a menu letter search) stands before the quitting ESC.
declare -A keys=(
  [item2-date]="$start DOWN ENTER $range ENTER ENTER SPACE $quit"
  [item2-company]="$start DOWN ENTER $range \"C\" ENTER SPACE $quit"
  [item5]="$start DOWN DOWN DOWN DOWN ENTER $range ENTER \"x\" $quit"
)

printf '%-10s %-14s %10s %10s %12s\n' portfolio report "wall (s)" "peak (MB)" "report (MB)"
for shape in "200 500" "2000 500"; do
  set -- $shape
  dir="$work/p$1x$2"
  mkdir -p "$dir"
  "$build/bench/tavrel_generate" "$dir" "$1" "$2" >/dev/null
  for name in item2-date item2-company item5; do
    printf '%s\n' "${keys[$name]}" >"$work/$name.keys"
    best=""
    for ((k = 0; k < runs; k++)); do
      rm -f "$dir/REPORT.RPT"
      (cd "$dir" && TAVREL_KEYS="$work/$name.keys" /usr/bin/time -f '%e %M' -o "$work/time" \
        "$build/tavrel" >/dev/null)
      read -r wall kb <"$work/time"
      if [ -z "$best" ] || awk "BEGIN{exit !($wall < ${best%% *})}"; then best="$wall $kb"; fi
    done
    read -r wall kb <<<"$best"
    size=$(stat -c %s "$dir/REPORT.RPT")
    printf '%-10s %-14s %10s %10.1f %12.1f\n' "$1x$2" "$name" "$wall" "$(echo "$kb/1024" | bc -l)" \
      "$(echo "$size/1048576" | bc -l)"
  done
done
