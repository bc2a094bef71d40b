#!/usr/bin/env bash
# Builds the game (installing missing Debian packages first) and starts it.
# Extra arguments go to the game, e.g.: scripts/play.sh --autoplay
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target flick flick_resources 2>/dev/null \
  || cmake --build --preset release -j"$(nproc)" --target flick
exec build/release/src/flick "$@"
