#!/usr/bin/env bash
# Times each report of bench/cases beside ledger's nearest report on the same
# records: the portfolio as the journal `tavrel export ledger` writes of it,
# read by the ledger command named beside the case (the Debian package
# ledger). The two run in turn, RUNS times each; the table gives the median
# wall time of each and how many times faster the program is.
#
#   bench/ledger.sh [SIZE ...]        SIZE: 10k 100k 1m (default: 10k)
#
# Settings as in bench/floor.sh: TAVREL_BUILD, TAVREL_BENCH_DIR (portfolios
# made there when missing), RUNS (default 5), LEDGER (default ledger). The
# program's report goes to its report file, ledger's to /dev/null. Not part
# of CI.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVREL_BUILD:-$root/build}
work=${TAVREL_BENCH_DIR:-/tmp/tavrel-bench}
runs=${RUNS:-5}
ledger=${LEDGER:-ledger}
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(10k)
for tool in tavrel bench/tavrel_generate bench/tavrel_timed; do
  [ -x "$build/$tool" ] || { echo "build first: ./test.sh (or TAVREL_BUILD=...)" >&2; exit 2; }
done
command -v "$ledger" >/dev/null || { echo "no $ledger: apt-get install ledger" >&2; exit 2; }
mkdir -p "$work"

# The case, then ledger's nearest report (its arguments after -f JOURNAL).
pairs=(
  "p21_1_summary_file_prices|bal -V Assets:Portfolio"
  "p21_3_summary_any_date|bal -V -e 1900/01/02 Assets:Portfolio"
  "p21_4_list_by_value|bal -V --flat -S -T Assets:Portfolio"
  "p21_5_expanded_list|bal -V --flat Assets:Portfolio"
  "t22_1_summary|bal"
  "t22_2_by_company|reg -S payee"
  "t22_2_by_date|reg"
  "t22_3_by_company|reg -S payee Income:Capital"
  "t22_3_by_date|reg Income:Capital"
  "t22_4_sales_by_profit_and_loss|reg -S amount Income:Capital"
  "t22_5_capital_gains|bal Income:Capital"
  "d23_1_summary|bal Income:Dividends"
  "d23_2_listing_by_company|reg -S payee Income:Dividends"
  "d23_2_listing_by_date|reg Income:Dividends"
  "d23_3_totals_by_company|reg --by-payee Income:Dividends"
  "d23_4_totals_by_category|bal Income:Dividends"
  "h24_1_history_one|reg ^Assets:Portfolio:R1$"
  "h24_2_history_all|reg Assets:Portfolio"
  "f31_complete_files|print"
  "f32_main_files|bal Assets:Portfolio"
  "f33_one_complete_file|print ^Assets:Portfolio:R1$"
)

. "$root/bench/cases_lib.sh"

failed=0
echo "| Case | Logs | Program (median wall) | ledger command (on the exported journal) | ledger (median wall) | ledger / program |"
echo "|---|---|---|---|---|---|"
for size in "${sizes[@]}"; do
  dir=$(portfolio "$size") || exit 2
  journal="$work/ledger-$size.journal"
  (cd "$dir" && "$build/tavrel" export ledger) >"$journal" || { echo "export failed" >&2; exit 2; }
  # ledger must read the journal whole: a journal it refuses would time nothing.
  "$ledger" -f "$journal" bal >/dev/null || { echo "ledger cannot read $journal" >&2; exit 2; }
  run="$work/ledger-run"
  rm -rf "$run" && cp -a "$dir" "$run"
  for pair in "${pairs[@]}"; do
    keys="$root/bench/cases/${pair%%|*}.keys"
    # shellcheck disable=SC2206
    args=(${pair#*|})
    name=$(header "$keys" case)
    want_exit=$(header "$keys" exit); [ -n "$want_exit" ] || want_exit=0
    writes=$(header "$keys" writes)
    result=ok walls=() ledgers=()
    for ((k = 0; k < runs; k++)); do
      # A new report file each run (the program appends to it).
      [ -n "$writes" ] && rm -f "$run/$writes"
      set -- $(TAVREL_KEYS="$keys" timed "$run" "$build/tavrel")
      [ "$1" = "$want_exit" ] || result="FAILED (exit $1, expected $want_exit)"
      walls+=("$2")
      set -- $(timed "$run" "$ledger" -f "$journal" "${args[@]}")
      [ "$1" = 0 ] || result="FAILED (ledger exit $1)"
      ledgers+=("$2")
    done
    w=$(printf '%s\n' "${walls[@]}" | median)
    l=$(printf '%s\n' "${ledgers[@]}" | median)
    ratio=$(awk -v a="$l" -v b="$w" 'BEGIN { printf "%.0f", (b > 0 ? a / b : 0) }')
    [ "$result" = ok ] || failed=1
    printf '| %s | %s | %.4f s | `ledger %s` | %.4f s | %sx |%s\n' "$name" "$size" "$w" \
      "${args[*]}" "$l" "$ratio" "$([ "$result" = ok ] || echo " $result")"
  done
done
rm -rf "$work/ledger-run"
exit $failed
