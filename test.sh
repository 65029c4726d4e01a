#!/usr/bin/env bash
# Builds TAVREL (installing what it needs) and runs every test.
# --sanitize builds a second tree under AddressSanitizer and UndefinedBehaviorSanitizer.
# --threads builds one under ThreadSanitizer and runs the tests of the work
# done on helper threads (the start-up look, the reports made apart).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build="$root/build"
opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVREL_SANITIZE=OFF)
only=()
if [ "${1:-}" = "--sanitize" ]; then
  build="$root/build-sanitize"
  opts=(-DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON -DTAVREL_BENCH=OFF)
elif [ "${1:-}" = "--threads" ]; then
  build="$root/build-threads"
  opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVREL_THREAD_SANITIZE=ON -DTAVREL_BENCH=OFF)
  only=(-R 'SectionsApart|MadeApart|ManyLogFiles|MoreThan|PrintLoops|MakeAhead|WatchedNames|LookedForApart')
fi
TAVREL_NEED_TMUX=1 "$root/scripts/setup.sh" "$build" "${opts[@]}"
cd "$build"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 TSAN_OPTIONS=halt_on_error=1 \
  ctest --output-on-failure -j "$(nproc)" --timeout 300 "${only[@]}"
