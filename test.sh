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
on_virtual_screen ctest --preset "$preset" --parallel "$(nproc)" "$@"
