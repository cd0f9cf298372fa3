#!/usr/bin/env bash
# Usage: ./bench.sh [--benchmark_filter=REGEX]
# Runs the benchmarks on a virtual screen and prints each figure beside its limit.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

install_packages
build release --target benchmarks
on_virtual_screen build/release/benchmarks "$@"
