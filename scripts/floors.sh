#!/usr/bin/env bash
# Fails when a file of src/ includes from a floor above its own, names a folder that is no floor,
# or, outside platform/, includes a header that is neither its own nor the standard library's.
set -euo pipefail
cd "$(dirname "$0")/.."

# From the bottom up, in the order in which src/CMakeLists.txt stacks them.
mapfile -t floors < <(sed -nE 's/^kq_floor\(([a-z]+).*/\1/p' src/CMakeLists.txt)

find src \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 grep -HnE '^\s*#\s*include\s*[<"]' |
  awk -v floors="${floors[*]}" '
    BEGIN { n = split(floors, list, " "); for (i = 1; i <= n; i++) rank[list[i]] = i }
    {
      split($0, at, ":"); file = at[1]; line = at[2]
      split(file, parts, "/"); own = parts[2]
      if (!(own in rank)) { print file ": not in a floor"; bad = 1; next }
      if (match($0, /"[^"]+"/)) {
        target = substr($0, RSTART + 1, RLENGTH - 2)
        split(target, names, "/"); floor = names[1]
        if (!(floor in rank)) { print file ":" line ": " target " is in no floor"; bad = 1 }
        else if (rank[floor] > rank[own]) { print file ":" line ": " own " includes " target " from above"; bad = 1 }
      } else if (own != "platform" && match($0, /<[^>]+>/)) {
        target = substr($0, RSTART + 1, RLENGTH - 2)
        # The standard library has plain names without a suffix.
        if (target !~ /^[a-z_]+$/) { print file ":" line ": only platform/ includes " target; bad = 1 }
      }
    }
    END { exit bad }'
