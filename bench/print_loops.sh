#!/usr/bin/env bash
# Whole-process timings of the printed stock files and the history report:
# the real program driven by a keystroke script over a generated portfolio,
# writing to a new REPORT.RPT. Run after ./test.sh (it uses build/).
#
#   bench/print_loops.sh [SECURITIES LOGS [RUNS]]     # default 200 500 5
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
securities=${1:-200}
logs=${2:-500}
runs=${3:-5}
tavrel="$root/build/tavrel"
generate="$root/build/bench/tavrel_generate"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$generate" "$work" "$securities" "$logs" >/dev/null
cd "$work"

# Each script: the two title screens, the choice, then a space that the menu
# ignores (the print loops look at the next waiting key, and an ESCAPE there
# would stop them), the Quit menu and the last key.
cat >quit.keys <<'KEYS'
SPACE SPACE ESC ENTER SPACE
KEYS
cat >complete.keys <<'KEYS'
SPACE SPACE "P" "1" SPACE ESC ENTER SPACE
KEYS
cat >main_only.keys <<'KEYS'
SPACE SPACE "P" "2" SPACE ESC ENTER SPACE
KEYS
cat >history_all.keys <<'KEYS'
SPACE SPACE "O" "4" DOWN ENTER SPACE ESC ENTER SPACE
KEYS

# Prints the best wall time of the runs in ms and the report's size, lines
# and the securities it covers (their closing page ejects).
measure() {
  local keys=$1 best="" args=("${@:2}")
  for ((i = 0; i < runs; i++)); do
    rm -f REPORT.RPT LPT1.OUT
    local t0 t1
    t0=$(date +%s%N)
    TAVREL_KEYS=$keys TAVREL_TODAY=12-24-2026 TAVREL_LPT1="$work/LPT1.OUT" "$tavrel" "${args[@]}"
    t1=$(date +%s%N)
    local ms=$(( (t1 - t0) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  local lines=0 bytes=0 ejects=0 out=REPORT.RPT
  [ ${#args[@]} -gt 0 ] && out=LPT1.OUT
  if [ -f $out ]; then
    lines=$(grep -c $'\r$' $out || true)
    bytes=$(stat -c %s $out)
    if [ $out = REPORT.RPT ]; then
      ejects=$(grep -o '________________________________________________________________________________' $out | wc -l)
    else
      ejects=$(tr -cd '\f' <$out | wc -c)
    fi
  fi
  printf '%-18s %-4s best of %d: %6d ms   %-10s %7d lines %9d bytes %5d ejects\n' \
    "$keys" "${args[*]:-}" "$runs" "$best" "$out" "$lines" "$bytes" "$ejects"
}

echo "portfolio: $securities securities x $logs logs"
measure quit.keys
measure complete.keys
measure main_only.keys
measure history_all.keys
measure complete.keys IBM
measure history_all.keys IBM
