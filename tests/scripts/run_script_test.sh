#!/usr/bin/env bash
# The run command's program folder lies outside the build tree, where ZQSetup installs by default; it
# builds the program, ZQUninstall, ZQSetup and their files but no test or fuzz target; and
# `cmake --install --strip` fills a folder with everything the program needs, without debugging
# information, and none of a run's data.
#   run_script_test.sh <source folder> <build folder>
set -uo pipefail
src="$(cd "$1" && pwd)"
build="$(cd "$2" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

folder_for() { env -u XDG_DATA_HOME HOME="$tmp/home" ${1:+XDG_DATA_HOME="$1"} bash "$src/scripts/run.sh" --print-folder; }
expect_folder() {
  local got
  got="$(folder_for "$1")" || fail "--print-folder exited with an error (XDG_DATA_HOME='$1')"
  [ "$got" = "$2" ] || fail "XDG_DATA_HOME='$1': folder '$got', expected '$2'"
  case "$got" in "$build"/* | "$src"/*) fail "folder '$got' lies inside the source or build tree" ;; esac
}
expect_folder "" "$tmp/home/.local/share/Zarqen"
expect_folder "$tmp/data" "$tmp/data/Zarqen"
expect_folder "relative/data" "$tmp/home/.local/share/Zarqen" # a relative value counts as unset

targets=($(bash "$src/scripts/run.sh" --print-targets)) || fail "--print-targets exited with an error"
# Every command a first build of those targets runs: it links the program, ZQUninstall and ZQSetup, and
# compiles or links no test and no fuzz target.
commands="$(ninja -C "$build" -t commands "${targets[@]}")" || fail "ninja cannot list the commands of ${targets[*]}"
for t in bin/zarqen bin/ZQUninstall app/ZQSetup; do
  grep -q -- "-o $t " <<<"$commands" || fail "building ${targets[*]} does not link $t"
done
built_tests="$(grep -E -o -- "-o (tests|fuzz)/[^ ]*" <<<"$commands" | head -3)"
[ -z "$built_tests" ] || fail "run.sh's targets build tests or fuzz targets: $built_tests"
grep -q -- 'cmake --install build --prefix "$folder" --strip' "$src/scripts/run.sh" ||
  fail "run.sh does not install stripped"

prefix="$tmp/installed"
cmake --install "$build" --prefix "$prefix" --strip >/dev/null || fail "cmake --install --strip failed"
for f in zarqen ZQUninstall; do
  # The section lists are read whole first: grep -q stops at its first match, and under pipefail the
  # broken pipe readelf then meets would count as no match.
  installed_sections=$(readelf -S --wide "$prefix/$f")
  built_sections=$(readelf -S --wide "$build/bin/$f")
  grep -q '\.debug_info' <<<"$installed_sections" && fail "the installed $f keeps its debugging information"
  grep -q '\.debug_info' <<<"$built_sections" || fail "the built $f has no debugging information to leave behind"
done
for f in zarqen ZQUninstall eula.dat Plenwick.dsn objectives.zqd blank/Plenwick.db ZQHelp/Content.zqh \
         ZQHelp/Zarqen-Dox.pdf launchGuide.zqh upgrade.txt; do
  [ -e "$prefix/$f" ] || fail "the installed folder lacks $f"
done
[ -x "$prefix/zarqen" ] || fail "zarqen is not executable once installed"
[ ! -e "$prefix/ZQSetup" ] || fail "the installed folder holds the installer ZQSetup"
for f in Plenwick.db OpLog.txt ErrorLog.txt; do
  [ ! -e "$prefix/$f" ] || fail "the installed folder holds a run's $f"
done
[ "$failures" -eq 0 ] && echo "run.sh program folder and install: OK"
exit "$failures"
