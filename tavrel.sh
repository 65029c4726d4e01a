#!/usr/bin/env bash
# Builds TAVREL (installing what it needs) and starts it in the current
# directory, where it keeps its data files. Arguments go to the program (BW, HP, IBM).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
exec "$root/build/tavrel" "$@"
