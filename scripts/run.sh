#!/usr/bin/env bash
# Builds Zarqen, installs it into the per-user program folder and starts it from there. The program
# folder is $XDG_DATA_HOME/Zarqen (~/.local/share/Zarqen when that is unset), the folder ZQSetup also
# installs into by default; the database, logs and backups live there, outside the build tree, so they
# survive any rebuild or a removed build/ folder. Debian packages are installed only when one is missing.
# Only what the program folder and the setup need is built (not the tests); the install is stripped of
# debugging information. CMAKE_BUILD_PARALLEL_LEVEL limits the parallel build jobs.
#   --fresh          start as on a new machine: a new throwaway program folder and registry under
#                    build/fresh-<time>
#   --print-folder   print the program folder this command installs into and starts from, then stop
#   --print-targets  print the build targets this command builds, then stop
set -euo pipefail
cd "$(dirname "$0")/.."

# The program with ZQUninstall and the files it ships; ZQSetup with its cabinets (for scripts/package.sh).
targets=(zarqen ZQUninstall setup_payload)

program_folder() {
  local base="${XDG_DATA_HOME:-}"
  case "$base" in /*) ;; *) base="$HOME/.local/share" ;; esac
  echo "$base/Zarqen"
}

case "${1:-}" in
  --print-folder)
    program_folder
    exit 0
    ;;
  --print-targets)
    printf '%s\n' "${targets[@]}"
    exit 0
    ;;
  --fresh)
    root="$PWD/build/fresh-$(date +%Y%m%d-%H%M%S)"
    mkdir -p "$root/config" "$root/share"
    export XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/share"
    ;;
esac

bash scripts/install-deps.sh
bash scripts/build.sh "${targets[@]}"
folder="$(program_folder)"
cmake --install build --prefix "$folder" --strip >/dev/null
echo "Program folder: $folder"
# The installed folder is the program folder; ZARQEN_HOME would move the database elsewhere.
unset ZARQEN_HOME
exec "$folder/zarqen"
