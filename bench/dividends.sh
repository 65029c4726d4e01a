#!/usr/bin/env bash
# Whole-process timings of the dividend reports through keystroke scripts:
# the summary (item 1) and the listing in date order (item 2) over the
# generated 200 x 500 portfolio, and the expected-dividend report (item 5,
# date order) for 2,000 weekly payers. Prints wall time and peak memory of
# each run (best of RUNS, default 5). Usage: bench/dividends.sh [BUILD_DIR]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/portfolio" "$work/payers"
"$build/bench/tavrel_generate" "$work/portfolio" 200 500
"$build/bench/tavrel_generate" --weekly "$work/payers" 2000 1

# The title screens, then menu choice 23; the last lines quit (no ESCAPE may
# wait behind a report, or it would stop the report before it starts).
cat > "$work/item1.keys" <<'KEYS'
SPACE SPACE "O" "3" ENTER DOWN DOWN ENTER   # summary over the entire file
SPACE "Q" "1" SPACE
KEYS
cat > "$work/item2.keys" <<'KEYS'
SPACE SPACE "O" "3" DOWN ENTER DOWN DOWN ENTER   # listing over the entire file
ENTER ENTER                                      # date order, the title
"Q" "1" SPACE
KEYS
cat > "$work/item5.keys" <<'KEYS'
SPACE SPACE "O" "3" DOWN DOWN DOWN DOWN ENTER    # expected dividends
ENTER "N" ENTER                                  # date order, no leap year, the title
"Q" "1" SPACE
KEYS
cat > "$work/quit.keys" <<'KEYS'
SPACE SPACE "Q" "1" SPACE
KEYS

measure() {  # label dir keys
  local best="" mem=""
  for _ in $(seq "$runs"); do
    rm -f "$2/REPORT.RPT"
    local out
    out=$(cd "$2" && { /usr/bin/time -f "%e %M" env TAVREL_KEYS="$work/$3" "$build/tavrel" >/dev/null; } 2>&1 | tail -1)
    local t=${out% *} m=${out#* }
    if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; mem=$m; fi
  done
  local lines=0
  [ -f "$2/REPORT.RPT" ] && lines=$(wc -l < "$2/REPORT.RPT")
  printf '%-44s %6s s %8s KB peak  %7s report lines\n' "$1" "$best" "$mem" "$lines"
}
measure "start and quit, 200 x 500" "$work/portfolio" quit.keys
measure "item 1, summary, 200 x 500" "$work/portfolio" item1.keys
measure "item 2, listing by date, 200 x 500" "$work/portfolio" item2.keys
measure "item 5, expected by date, 2,000 weekly" "$work/payers" item5.keys
