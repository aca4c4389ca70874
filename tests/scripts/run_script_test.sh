#!/usr/bin/env bash
# The run command's program folder lies outside the build tree, where ZQSetup installs by default, and
# `cmake --install` fills a folder with everything the program needs and none of a run's data.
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

prefix="$tmp/installed"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for f in zarqen ZQUninstall eula.dat Plenwick.dsn objectives.zqd blank/Plenwick.db ZQHelp/Content.zqh \
         ZQHelp/Zarqen-Dox.pdf launchGuide.zqh upgrade.txt; do
  [ -e "$prefix/$f" ] || fail "the installed folder lacks $f"
done
[ -x "$prefix/zarqen" ] || fail "zarqen is not executable once installed"
for f in Plenwick.db OpLog.txt ErrorLog.txt; do
  [ ! -e "$prefix/$f" ] || fail "the installed folder holds a run's $f"
done
[ "$failures" -eq 0 ] && echo "run.sh program folder and install: OK"
exit "$failures"
