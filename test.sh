#!/usr/bin/env bash
# Usage: ./test.sh [release|asan|tsan|fuzz] [ctest option...]
# Installs what is missing, builds the preset and runs its tests on a virtual screen.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

preset=release
if [[ $# -gt 0 && $1 != -* ]]; then
  preset=$1
  shift
fi

install_packages
build "$preset"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
on_virtual_screen ctest --preset "$preset" --parallel "$(nproc)" "$@" | tee "$log" || status=$?
# The presets run a failed test once more. One that passed then is a fault all the same, and is named here.
retried=$(retried_tests "$log")
if [[ -n $retried ]]; then
  sed "s/^/Passed only on its second run: /" <<<"$retried"
else
  echo "No test needed a second run."
fi
exit "$status"
