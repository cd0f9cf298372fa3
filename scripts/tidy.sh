#!/usr/bin/env bash
# Usage: scripts/tidy.sh [file or folder...]
# Runs clang-tidy, with the checks of .clang-tidy, over the sources given, by default those of src/, tests/,
# bench/ and demo/, with the compile commands of the release build; a source that only another build compiles
# is passed over. TIDY_JOBS run at once, by default as many as the cores and the memory allow. Fails on any
# finding.
set -euo pipefail
cd "$(dirname "$0")/.."

commands=build/release/compile_commands.json
[ -f "$commands" ] || { echo "Build the release preset first: $commands is missing." >&2; exit 1; }

(($#)) || set -- src tests bench demo
# One clang-tidy over a file that takes in the toolkit's headers can hold 2 GB.
jobs=$(nproc)
memory_gb=$(awk '/MemAvailable/ { print int($2 / 1048576) }' /proc/meminfo)
((jobs <= memory_gb / 2)) || jobs=$((memory_gb / 2 > 0 ? memory_gb / 2 : 1))
compiled=$(sed -nE 's/^ *"file": "(.*)",?$/\1/p' "$commands")
find "$@" -name '*.cpp' -print0 | sort -z | while IFS= read -r -d '' source; do
  ! grep -qxF "$(realpath "$source")" <<<"$compiled" || printf '%s\0' "$source"
done | xargs -0 -P "${TIDY_JOBS:-$jobs}" -n 1 clang-tidy -p build/release --quiet 2> >(grep -v 'warnings\? generated' >&2)
