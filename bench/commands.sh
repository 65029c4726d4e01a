#!/bin/sh
# Whole-process figures of the shell commands over 1,000,000 logs: check,
# export csv, export holdings and export ledger, each run RUNS times on two
# generated portfolios of the same size, 2,000 securities x 500 logs and
# 100 x 10,000, so that peak memory shows what it follows (the largest
# security, not the portfolio). Prints the best wall time, its CPU times,
# the peak memory and the size of what the command wrote; checks that each
# run ended with status 0.
#
#   bench/commands.sh [BUILD_DIR] [RUNS]
set -eu
BUILD=${1:-build}
RUNS=${2:-5}
TAVREL=$(cd "$BUILD" && pwd)/tavrel
GENERATE=$(cd "$BUILD" && pwd)/bench/tavrel_generate
TIMED=$(cd "$BUILD" && pwd)/bench/tavrel_timed
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

mkdir "$WORK/wide" "$WORK/deep"
"$GENERATE" "$WORK/wide" 2000 500 >/dev/null
"$GENERATE" "$WORK/deep" 100 10000 >/dev/null

printf '%-6s %-17s %9s %9s %9s %9s %11s\n' data command wall_s user_s sys_s peak_kb out_bytes
for data in wide deep; do
  cd "$WORK/$data"
  for command in "check" "export csv" "export holdings" "export ledger"; do
    best=""
    i=0
    while [ "$i" -lt "$RUNS" ]; do
      # shellcheck disable=SC2086
      "$TIMED" "$WORK/t" "$TAVREL" $command
      read -r status wall user sys peak <"$WORK/t"
      [ "$status" = 0 ] || { echo "tavrel $command: status $status" >&2; exit 1; }
      if [ -z "$best" ] || [ "$(echo "$wall < $best" | bc)" = 1 ]; then
        best=$wall best_user=$user best_sys=$sys best_peak=$peak
      fi
      i=$((i + 1))
    done
    # shellcheck disable=SC2086
    bytes=$("$TAVREL" $command | wc -c)
    printf '%-6s %-17s %9s %9s %9s %9s %11s\n' "$data" "$command" "$best" "$best_user" \
      "$best_sys" "$best_peak" "$bytes"
  done
done
