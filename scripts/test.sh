#!/usr/bin/env bash
# Builds everything (installing missing Debian packages first) and runs every
# test: the release build's full suite, then the unit and scenario tests again
# under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs"
if [ "${FLICK_SKIP_ASAN:-0}" != 1 ]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j"$jobs"
  ctest --preset asan -j"$jobs" --timeout 900
fi
ctest --preset release -j"$jobs" --timeout 1800
