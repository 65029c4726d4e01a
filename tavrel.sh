#!/usr/bin/env bash
# Builds TAVREL (installing what it needs) and starts it in the current
# directory, where it keeps its data files. Arguments go to the program (BW, HP, IBM).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
# Only the program (and the manual beside it), not the tests and benchmarks;
# nothing is said when it is up to date.
TAVREL_TARGETS=tavrel TAVREL_QUIET=1 \
  "$root/scripts/setup.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
exec "$root/build/tavrel" "$@"
