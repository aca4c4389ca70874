#!/usr/bin/env bash
# Configures Zarqen and its tests in build/ and builds the targets named, or everything (program, setup,
# tests, fuzz corpora replays) when none is named. The build tree's program folder is build/bin, where
# the tests run it; scripts/run.sh installs it into the user's program folder. The number of parallel
# jobs is CMAKE_BUILD_PARALLEL_LEVEL when set, else Ninja's own choice (the number of cores plus two).
#   scripts/build.sh [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_BUILD_TESTS=ON
if [ $# -eq 0 ]; then
  cmake --build build
else
  cmake --build build --target "$@"
fi
