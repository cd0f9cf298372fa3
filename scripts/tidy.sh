#!/usr/bin/env bash
# Usage: scripts/tidy.sh [file or folder...]
# Runs clang-tidy, with the checks of .clang-tidy, over the sources given, by default those of src/, tests/,
# bench/ and demo/, with the compile commands of the release build, TIDY_JOBS at once. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

commands=build/release/compile_commands.json
[ -f "$commands" ] || { echo "Build the release preset first: $commands is missing." >&2; exit 1; }

(($#)) || set -- src tests bench demo
find "$@" -name '*.cpp' -print0 | sort -z | xargs -0 -P "${TIDY_JOBS:-$(nproc)}" -n 1 clang-tidy -p build/release --quiet 2> >(grep -v 'warnings\? generated' >&2)
