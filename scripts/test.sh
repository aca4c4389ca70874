#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test headless; then builds the data
# and platform layers with AddressSanitizer and UndefinedBehaviorSanitizer and runs their tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZQ_CORE_ONLY=ON -DZQ_SANITIZE=ON -DZQ_BUILD_TESTS=ON
cmake --build build-asan
# Freed memory is filled with 'X', so that a read after the free shows in the values read, also where
# code built without the sanitizer (Qt) reads it.
ASAN_OPTIONS=detect_leaks=1:max_free_fill_size=1048576:free_fill_byte=88 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
