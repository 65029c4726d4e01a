#!/usr/bin/env bash
# Times every case of bench/cases beside its floor, the least work the run
# needs (build/bench/tavrel_floor: the files the case reads, read whole in
# 1 MiB blocks; as many bytes written as its report holds; for a deletion,
# each file it changed rewritten once at its new length and one flush of the
# file system at the end). The two run in turn, RUNS times each, on the same
# files; the table gives the median wall time of each and their ratio.
#
#   bench/floor.sh [SIZE ...]        SIZE: 10k 100k 1m (default: all three)
#
# Settings as in bench/reports.sh: TAVREL_BUILD, TAVREL_BENCH_DIR (the
# portfolios are made there by bench/reports.sh, or here when missing),
# CASES, RUNS (default 5). A case's header may say which files its floor
# reads:
#   # floor: stock         the stock file only (a run that reads no log file)
#   # floor: first         the stock file and the first security's log file
#   # floor: report FILE   the stock file and FILE (a report being viewed)
# and by default the stock file and every log file. Peak memory is the
# program's largest of the runs (wait4). Not part of CI.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVREL_BUILD:-$root/build}
work=${TAVREL_BENCH_DIR:-/tmp/tavrel-bench}
pattern=${CASES:-*}
runs=${RUNS:-5}
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(10k 100k 1m)
for tool in tavrel bench/tavrel_generate bench/tavrel_timed bench/tavrel_floor; do
  [ -x "$build/$tool" ] || { echo "build first: ./test.sh (or TAVREL_BUILD=...)" >&2; exit 2; }
done
mkdir -p "$work"

. "$root/bench/cases_lib.sh"

fresh() {  # fresh SRC RUN [SETUP]: a copy of the portfolio, flushed, setup run
  rm -rf "$2" && cp -a "$1" "$2" && sync -f "$2"
  if [ -n "${3:-}" ]; then
    (cd "$2" && TAVREL_KEYS="$3" TAVREL_TODAY=12-24-2026 TAVREL_LPT1="$2/.lpt1" \
      "$build/tavrel" >/dev/null 2>&1)
  fi
}

failed=0
echo "| Case | Logs | Program (median wall) | Floor (median wall) | Ratio | Program peak memory |"
echo "|---|---|---|---|---|---|"
for keys in "$root"/bench/cases/$pattern.keys; do
  [ -f "$keys" ] || continue
  name=$(header "$keys" case); [ -n "$name" ] || name=$(basename "$keys" .keys)
  special=$(header "$keys" portfolio)
  writes=$(header "$keys" writes)
  check=$(header "$keys" check)
  setup=$(header "$keys" setup)
  requires=$(header "$keys" requires)
  floor_mode=$(header "$keys" floor); [ -n "$floor_mode" ] || floor_mode=all
  want_exit=$(header "$keys" exit); [ -n "$want_exit" ] || want_exit=0
  [ -n "$requires" ] && [ ! -e "$root/$requires" ] && continue
  setup_keys=""; [ -n "$setup" ] && setup_keys="$root/bench/cases/$setup"
  run_sizes=("${sizes[@]}"); [ -n "$special" ] && run_sizes=("$special")
  for size in "${run_sizes[@]}"; do
    src=$(portfolio "$size") || { echo "cannot make portfolio $size" >&2; exit 2; }
    run="$work/floor-run"
    # A first run, not timed, says what the floor must write.
    fresh "$src" "$run" "$setup_keys"
    set -- $(TAVREL_KEYS="$keys" timed "$run" "$build/tavrel")
    result=ok
    [ "$1" = "$want_exit" ] || result="FAILED (exit $1, expected $want_exit)"
    # shellcheck disable=SC2206
    floor_args=($floor_mode)
    [ -n "$writes" ] && floor_args+=(-w .floor.out "$(stat -c %s "$run/$writes" 2>/dev/null || echo 0)")
    if [ -n "$check" ]; then
      for f in "$src"/*; do
        b=$(basename "$f")
        if [ ! -e "$run/$b" ]; then
          floor_args+=(-d "$b")
        elif ! cmp -s "$f" "$run/$b"; then
          floor_args+=(-u "$b" "$(stat -c %s "$run/$b")")
        fi
      done
    fi
    walls=() floors=() peak=0
    for ((k = 0; k < runs; k++)); do
      [ -n "$check" ] && fresh "$src" "$run" "$setup_keys"
      # The program appends its report to the report file: each run starts
      # without it, as the floor writes a new file, so that neither pays for
      # the dirty pages of the runs before (the kernel throttles a writer
      # once they pile up).
      [ -n "$writes" ] && rm -f "$run/$writes"
      set -- $(TAVREL_KEYS="$keys" timed "$run" "$build/tavrel")
      [ "$1" = "$want_exit" ] || result="FAILED (exit $1, expected $want_exit)"
      walls+=("$2")
      [ "$5" -gt "$peak" ] && peak=$5
      [ -n "$check" ] && fresh "$src" "$run" "$setup_keys"
      rm -f "$run/.floor.out"
      set -- $(timed "$run" "$build/bench/tavrel_floor" "$run" "${floor_args[@]}")
      [ "$1" = 0 ] || result="FAILED (floor exit $1)"
      floors+=("$2")
    done
    w=$(printf '%s\n' "${walls[@]}" | median)
    f=$(printf '%s\n' "${floors[@]}" | median)
    ratio=$(awk -v a="$w" -v b="$f" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')
    [ "$result" = ok ] || failed=1
    printf '| %s | %s | %.4f s | %.4f s | %sx | %.1f MB |%s\n' "$name" "$size" "$w" "$f" "$ratio" \
      "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$([ "$result" = ok ] || echo " $result")"
  done
done
rm -rf "$work/floor-run"
exit $failed
