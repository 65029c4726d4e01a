#!/usr/bin/env bash
# Runs every case of bench/cases with two builds of the program on the same
# portfolios and compares, byte for byte, everything the runs leave behind:
# the report file, the printer file, the last screen, the data files. For
# checking that a change for speed keeps what the program shows and writes.
#
#   bench/same_output.sh OLD_TAVREL NEW_TAVREL [SIZE ...]   (default 10k 100k 1m)
#
# The portfolios are those of bench/reports.sh (TAVREL_BENCH_DIR, made there
# first). Cases whose `requires:` file is missing are skipped. Exits 1 when a
# run differs.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${TAVREL_BENCH_DIR:-/tmp/tavrel-bench}
old=$(realpath "$1") new=$(realpath "$2")
shift 2
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(10k 100k 1m)

header() { sed -n "s/^# $2: //p" "$1" | head -1 | sed 's/[[:space:]]*$//'; }

run_in() {  # BINARY DIR KEYS
  (cd "$2" && TAVREL_KEYS="$3" TAVREL_SCREEN="$2/.screen" TAVREL_TODAY=12-24-2026 \
    TAVREL_LPT1="$2/.lpt1" "$1" >/dev/null 2>&1)
  echo $?
}

differ=0
for keys in "$root"/bench/cases/*.keys; do
  special=$(header "$keys" portfolio)
  setup=$(header "$keys" setup)
  requires=$(header "$keys" requires)
  [ -n "$requires" ] && [ ! -e "$root/$requires" ] && continue
  run_sizes=("${sizes[@]}"); [ -n "$special" ] && run_sizes=("$special")
  for size in "${run_sizes[@]}"; do
    src="$work/portfolio-$size"
    [ -f "$src/TAVREL.DAT" ] || { echo "no portfolio $size: run bench/reports.sh first" >&2; exit 2; }
    for side in old new; do
      dir="$work/same-$side"
      rm -rf "$dir" && cp -a "$src" "$dir"
      bin=$old; [ $side = new ] && bin=$new
      [ -n "$setup" ] && run_in "$bin" "$dir" "$root/bench/cases/$setup" >/dev/null
      echo "$(run_in "$bin" "$dir" "$keys")" >"$dir/.status"
    done
    if diff -r -q "$work/same-old" "$work/same-new" >/dev/null; then
      echo "same     $(basename "$keys" .keys) $size"
    else
      echo "DIFFERS  $(basename "$keys" .keys) $size"
      diff -r -q "$work/same-old" "$work/same-new" | head -5
      differ=1
    fi
  done
done
rm -rf "$work/same-old" "$work/same-new"
exit $differ
