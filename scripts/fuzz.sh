#!/usr/bin/env bash
# Runs one fuzz target of fuzz/ with libFuzzer (clang, ASan, UBSan); see fuzz/README.md.
#   scripts/fuzz.sh <name> [seconds]   fuzz for that long (default 600); new inputs go to
#                                      build-fuzz/corpus/<name>, findings to build-fuzz/findings/
#   scripts/fuzz.sh --minimise <name>  merge that work corpus into fuzz/corpus/<name>, keeping only the
#                                      inputs that add coverage and the seeds and findings that have a
#                                      name of their own (the corpus the repository keeps)
#   scripts/fuzz.sh --list             the targets
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
configure() {
  if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DZQ_BUILD_FUZZ=ON -DZQ_BUILD_TESTS=OFF
  fi
}
# Read under the C locale: a bracket range follows the locale's collation, and under a Turkish one [a-z]
# holds no "i" (ics_fuzz would be no target).
targets() { LC_ALL=C sed -n 's/^zq_add_fuzz_target(\([a-z0-9_]*\).*/\1/p' fuzz/CMakeLists.txt; }

case "${1:-}" in
  --list) targets; exit 0 ;;
  --minimise)
    name=${2:?usage: scripts/fuzz.sh --minimise <name>}
    configure && cmake --build "$build" --target "$name"
    fresh=$(mktemp -d)
    mkdir -p "$build/corpus/$name"
    "$build/fuzz/$name" -merge=1 -rss_limit_mb=4096 -timeout=25 "$fresh" "fuzz/corpus/$name" "$build/corpus/$name"
    # Seeds and findings with a name of their own (not the fuzzer's hash names) stay as they are.
    named=$(mktemp -d)
    find "fuzz/corpus/$name" -regextype posix-extended -type f ! -regex '.*/[0-9a-f]{40}' -exec cp {} "$named/" \;
    rm -rf "fuzz/corpus/$name" && mkdir -p "fuzz/corpus/$name"
    for f in "$fresh"/* "$named"/*; do [ -f "$f" ] && cp "$f" "fuzz/corpus/$name/"; done
    rm -rf "$fresh" "$named"
    echo "fuzz/corpus/$name: $(ls "fuzz/corpus/$name" | wc -l) inputs, $(du -sh "fuzz/corpus/$name" | cut -f1)"
    exit 0 ;;
  ""|-*) echo "usage: scripts/fuzz.sh <name> [seconds] | --minimise <name> | --list" >&2; exit 2 ;;
esac

name=$1
seconds=${2:-600}
targets | grep -qx "$name" || { echo "no fuzz target $name; targets: $(targets | tr '\n' ' ')" >&2; exit 2; }
configure && cmake --build "$build" --target "$name"
mkdir -p "$build/corpus/$name" "$build/findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
# The targets' work folders (a small database, the input as a file) on a memory file system when there is
# one: fsync costs nothing there, and the disk is spared.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# A target's own libFuzzer flags (fuzz/<name>.options, one line) come after the common ones and win; its
# LeakSanitizer suppressions (fuzz/<name>.supp) name library faults it must live with.
extra=()
if [ -f "fuzz/$name.options" ]; then read -r -a extra <"fuzz/$name.options"; fi
if [ -f "fuzz/$name.supp" ]; then export LSAN_OPTIONS="suppressions=$PWD/fuzz/$name.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"; fi
exec "$build/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=25 -print_final_stats=1 \
  "${extra[@]}" -artifact_prefix="$build/findings/$name-" "$build/corpus/$name" "fuzz/corpus/$name"
