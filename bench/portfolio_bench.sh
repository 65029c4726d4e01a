#!/bin/sh
# Whole-process figures of the portfolio reports, driven by keystroke
# scripts on generated portfolios: the any-date summary over 200 securities
# x 500 logs, and the portfolio list of 2,000 securities by value. Each run
# is the whole program (start-up, title screens, the report, exit); a run
# that only starts and quits is measured too, so the report's own share shows.
#
#   bench/portfolio_bench.sh [BUILD_DIR] [RUNS]
set -eu
BUILD=${1:-build}
RUNS=${2:-10}
TAVREL=$(cd "$BUILD" && pwd)/tavrel
GENERATE=$(cd "$BUILD" && pwd)/bench/tavrel_generate
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

mkdir "$WORK/logs" "$WORK/list"
"$GENERATE" "$WORK/logs" 200 500
"$GENERATE" "$WORK/list" 2000 5

cat >"$WORK/quit.keys" <<'KEYS'
SPACE SPACE       # the two title screens
ESC ENTER SPACE   # Quit, Exit Program, the last key
KEYS
# Item 3 valued on a date before every log: every security with shares
# reads its whole log file backwards (the worst case of the scan).
cat >"$WORK/item3.keys" <<'KEYS'
SPACE SPACE
"O" "1" DOWN DOWN ENTER   # Order Reports, Portfolio Reports, item 3
"01/02/1900" ENTER
ENTER                     # leave the summary
ESC ENTER SPACE
KEYS
cat >"$WORK/item3mid.keys" <<'KEYS'
SPACE SPACE
"O" "1" DOWN DOWN ENTER
"01/01/1990" ENTER
ENTER
ESC ENTER SPACE
KEYS
cat >"$WORK/list.keys" <<'KEYS'
SPACE SPACE
"O" "1" DOWN DOWN DOWN ENTER   # item 4, the portfolio list
"V"                            # by value
ENTER                          # the default title; REPORT.RPT
"Q" ENTER SPACE                # Quit: not ESCAPE, which the list would find waiting and stop
KEYS

# run DIR KEYS: prints the wall time in ms and the peak memory in KB.
run() {
  rm -f "$1/REPORT.RPT"
  start=$(date +%s%N)
  (cd "$1" && TAVREL_KEYS="$2" TAVREL_TODAY=12-24-2026 /usr/bin/time -f "%M" -o "$WORK/rss" "$TAVREL")
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $(cat "$WORK/rss")"
}

# measure NAME DIR KEYS: the median wall time and the largest peak of RUNS runs.
measure() {
  : >"$WORK/times"
  i=0
  while [ $i -lt "$RUNS" ]; do
    run "$2" "$3" >>"$WORK/times"
    i=$((i + 1))
  done
  sort -n "$WORK/times" | awk -v name="$1" '
    { t[NR] = $1; if ($2 > m) m = $2 }
    END { printf "%-34s median %7.1f ms  (min %7.1f)  peak %6.1f MB\n", name, t[int((NR + 1) / 2)] / 1000, t[1] / 1000, m / 1024 }'
}

measure "start and quit, 200 x 500" "$WORK/logs" "$WORK/quit.keys"
measure "item 3 on 01/02/1900, 200 x 500" "$WORK/logs" "$WORK/item3.keys"
measure "item 3 on 01/01/1990, 200 x 500" "$WORK/logs" "$WORK/item3mid.keys"
measure "start and quit, 2,000 securities" "$WORK/list" "$WORK/quit.keys"
measure "list by value, 2,000 securities" "$WORK/list" "$WORK/list.keys"
run "$WORK/list" "$WORK/list.keys" >/dev/null
echo "list: $(wc -l <"$WORK/list/REPORT.RPT") lines, $(wc -c <"$WORK/list/REPORT.RPT") bytes"
