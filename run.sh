#!/usr/bin/env bash
# Installs what is missing, builds the player and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

install_packages
build release --target Player
exec build/release/Player
