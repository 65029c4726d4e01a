# What the scripts that run bench/cases share: the portfolio sizes, making a
# portfolio once, reading a case's headers, a median, one timed run.
# Sourced after root, build and work are set.

shape() {  # securities and logs per security of a size name
  case $1 in
    10k) echo "20 500" ;;
    100k) echo "200 500" ;;
    1m) echo "2000 500" ;;
    one32k) echo "1 32767" ;;
    s32k) echo "32767 3" ;;
    weekly2000) echo "2000 4" ;;
    *) return 1 ;;
  esac
}

portfolio() {  # makes (once) and prints the directory of a portfolio
  local name=$1 dir="$work/portfolio-$1" kind=--realistic
  [ "$name" = weekly2000 ] && kind=--weekly
  if [ ! -f "$dir/TAVREL.DAT" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    # shellcheck disable=SC2046
    "$build/bench/tavrel_generate" $kind "$dir" $(shape "$name") >&2 || return 1
  fi
  echo "$dir"
}

header() { sed -n "s/^# $2: //p" "$1" | head -1 | sed 's/[[:space:]]*$//'; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# timed DIR COMMAND...: one run; prints "status wall user sys peak_kb".
timed() {
  local dir=$1
  shift
  (cd "$dir" && TAVREL_TODAY=12-24-2026 TAVREL_LPT1="$dir/.lpt1" \
    "$build/bench/tavrel_timed" "$work/.timed" "$@" 2>/dev/null)
  cat "$work/.timed"
}
