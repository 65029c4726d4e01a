#!/usr/bin/env bash
# Checks, and where it can installs, what building TAVREL needs, then
# configures and builds the given build tree. Usage: setup.sh BUILD_DIR [cmake options]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift

missing=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_cmd cmake || missing+=(cmake)
have_cmd ninja || missing+=(ninja-build)
have_cmd g++ || missing+=(g++)
have_cmd pkg-config || missing+=(pkg-config)
{ have_cmd pkg-config && pkg-config --exists ncursesw; } || missing+=(libncurses-dev)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
# The end-to-end tests drive the program in a real terminal under tmux.
if [ "${TAVREL_NEED_TMUX:-0}" = 1 ]; then have_cmd tmux || missing+=(tmux); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "TAVREL needs these Debian packages: ${missing[*]}" >&2
  if [ "$(id -u)" -eq 0 ]; then sudo=""; elif have_cmd sudo; then sudo="sudo"; else sudo="none"; fi
  if [ "$sudo" != none ] && have_cmd apt-get; then
    echo "Installing them with apt-get ..." >&2
    $sudo apt-get update -qq >&2 || true
    if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >&2; then
      echo "Could not install: ${missing[*]}. Install them by hand (apt-get install ${missing[*]}) and run this again." >&2
      exit 1
    fi
  else
    echo "Cannot install them here (no apt-get, or not root and no sudo)." >&2
    echo "Install by hand: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
# TAVREL_TARGETS names what to build (default: everything, tests included).
# With TAVREL_QUIET=1 ninja's own lines about a build with nothing to do are
# left out; what it builds, and every error, is still shown.
targets=(${TAVREL_TARGETS:-})
if [ "${TAVREL_QUIET:-0}" = 1 ]; then
  ninja -C "$build" "${targets[@]}" |
    sed -u -E '/^ninja: (Entering directory|no work to do\.$)/d; /^\[[0-9]+\/[0-9]+\] Re-checking globbed directories/d' >&2
else
  ninja -C "$build" "${targets[@]}" >&2
fi
