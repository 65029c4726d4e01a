#!/usr/bin/env bash
# Fails when an include of the program's own code runs upwards or sideways.
# The floors, lowest first; a file may include its own folder and any lower
# floor, nothing on its floor or above:
#   host < store < console < state (with src/program.h) < book, dialogs
#   < display, entry, reports, maintenance < shell
# Usage: check_includes.sh [SRC_DIR]   (default: the src/ beside tests/)
set -euo pipefail
src=${1:-"$(cd "$(dirname "$0")/../../src" && pwd)"}

floor_of() {
  case "$1" in
    host) echo 0 ;;
    store) echo 1 ;;
    console) echo 2 ;;
    state | program.h) echo 3 ;;
    book | dialogs) echo 4 ;;
    display | entry | reports | maintenance) echo 5 ;;
    shell) echo 6 ;;
    *) echo "" ;;
  esac
}

faults=0
while IFS= read -r file; do
  rel=${file#"$src"/}
  room=${rel%%/*}
  [ "$rel" = program.h ] && room=state
  from=$(floor_of "$room")
  if [ -z "$from" ]; then
    echo "$rel: in a folder that has no floor (add it to tests/layers/check_includes.sh)"
    faults=$((faults + 1))
    continue
  fi
  while IFS= read -r target; do
    [ -e "$src/$target" ] || continue # a system header of the same form
    to_room=${target%%/*}
    [ "$to_room" = "$room" ] && continue
    to=$(floor_of "$to_room")
    if [ -z "$to" ] || [ "$to" -ge "$from" ]; then
      echo "$rel includes $target: $room may include only floors below its own"
      faults=$((faults + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$faults" -ne 0 ]; then
  echo "$faults include(s) against the order of the floors"
  exit 1
fi
echo "every include points to a lower floor"
