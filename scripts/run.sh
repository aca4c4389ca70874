#!/usr/bin/env bash
# Installs what the build needs, builds Zarqen and starts it. On the first start it registers its data
# source and puts a blank database into its program folder (build/bin).
#   --fresh   start as on a new machine: a new program folder and registry under build/fresh-<time>
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ "${1:-}" = "--fresh" ]; then
  root="$PWD/build/fresh-$(date +%Y%m%d-%H%M%S)"
  mkdir -p "$root/program" "$root/config" "$root/share"
  export ZARQEN_HOME="$root/program" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/share"
  echo "Program folder: $ZARQEN_HOME"
fi
exec build/bin/zarqen
