#!/usr/bin/env bash
# Whole-process timings of the deletions, each run by a keystroke script on
# generated data: the program started, the deletion done, the program ended.
#   bench/maintenance.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

keys() {  # the keys of one run, then the way out
  printf '%s\n' "SPACE SPACE" "$1" "ESC \"1\" SPACE" >"$work/keys"
}
run() {  # label, directory
  local start end
  start=$(date +%s.%N)
  (cd "$2" && TAVREL_KEYS="$work/keys" TERM=dumb "$build/tavrel" >/dev/null)
  end=$(date +%s.%N)
  printf '%-62s %7.3f s\n' "$1" "$(echo "$end - $start" | bc)"
}

# 10,000 price entries of one security of 20,000 logs (menu choice 53: ENTER
# DATA, one security, the entire file, three Y).
mkdir "$work/prices" && "$build/bench/tavrel_price_entries" "$work/prices" 20000
keys 'ESC LEFT "3" "x" "x" ENTER DOWN DOWN ENTER "Y" "Y" "Y" SPACE'
run "multiple delete: 10,000 price entries of 1 x 20,000 logs" "$work/prices"
echo "  logs left: $(( $(stat -c %s "$work"/prices/*.LOG) / 128 ))"

# Every dividend of the 200 x 500 portfolio (CASH DIVIDEND, all securities).
mkdir "$work/divs" && "$build/bench/tavrel_generate" "$work/divs" 200 500
before=$(cat "$work"/divs/*.LOG | wc -c)
keys 'ESC LEFT "3" ENTER ENTER DOWN DOWN ENTER "Y" "Y" "Y" SPACE'
run "multiple delete: every dividend of 200 x 500" "$work/divs"
after=$(cat "$work"/divs/*.LOG | wc -c)
echo "  logs deleted: $(( (before - after) / 128 ))"

# One security out of 5,000 (menu choice 52, the first of the list, Y Y Y).
mkdir "$work/stocks" && "$build/bench/tavrel_generate" "$work/stocks" 5000 3
keys 'ESC LEFT "2" ENTER "Y" "Y" "Y" SPACE'
run "delete a security from 5,000" "$work/stocks"
echo "  securities left: $(( $(stat -c %s "$work/stocks/TAVREL.DAT") / 135 ))"

# The same program start and end with nothing done, for comparison.
keys ''
run "start and end only, 5,000 securities" "$work/stocks"
