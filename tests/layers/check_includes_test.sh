#!/usr/bin/env bash
# The include check itself: a small tree with one include sideways between
# feature rooms and one upwards must fail naming both; the same tree without
# them, and with system headers of the same form, must pass.
set -euo pipefail
check="$(cd "$(dirname "$0")" && pwd)/check_includes.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{host,store,console,state,book,entry,maintenance,shell}
touch "$tree"/host/files.h "$tree"/console/screen.h "$tree"/maintenance/warnings.h \
  "$tree"/book/update.h "$tree"/program.h
printf '#include "host/files.h"\n#include <string>\n' >"$tree"/store/store.cpp
printf '#include "book/update.h"\n#include "program.h"\n#include "console/screen.h"\n' \
  >"$tree"/entry/form.cpp
printf '#include "entry/form.h"\n#include "maintenance/warnings.h"\n' >"$tree"/shell/menu.cpp
touch "$tree"/entry/form.h

"$check" "$tree" >/dev/null || { echo "a clean tree was refused"; exit 1; }

printf '#include "maintenance/warnings.h"\n' >>"$tree"/entry/form.cpp
printf '#include "console/screen.h"\n' >>"$tree"/store/store.cpp
if out=$("$check" "$tree"); then
  echo "a sideways and an upward include passed"
  exit 1
fi
grep -q 'entry/form.cpp includes maintenance/warnings.h' <<<"$out" || { echo "$out"; exit 1; }
grep -q 'store/store.cpp includes console/screen.h' <<<"$out" || { echo "$out"; exit 1; }
grep -q '^2 include' <<<"$out" || { echo "$out"; exit 1; }
echo "the include check refuses sideways and upward includes"
