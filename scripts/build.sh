#!/usr/bin/env bash
# Configures and builds Zarqen and its tests into build/ (the build tree's program folder is build/bin,
# where the tests run it; scripts/run.sh installs it into the user's program folder).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_BUILD_TESTS=ON "$@"
cmake --build build
