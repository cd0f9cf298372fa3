#!/usr/bin/env bash
# The report of tests that passed only on their second run names each one, whatever its first failure was.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/setup.sh

expected='app.Shell.Aborts
app.Shell.Crashes
app.Shell.Fails
app.Shell.TimesOut
player.RoughUse.ANameLongerThanTheColumnOfDotsThatCtestPadsNamesTo'
actual=$(retried_tests tests/scripts/ctest_retries.log)
if [[ $actual != "$expected" ]]; then
  printf 'expected:\n%s\nfound:\n%s\n' "$expected" "$actual"
  exit 1
fi
