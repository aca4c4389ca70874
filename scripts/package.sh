#!/usr/bin/env bash
# Packs the setup payload the build laid out in build/setup (ZQSetup, Eula.txt and the three cabinets)
# as build/zarqen-setup-<version>.tar.gz. Build first (scripts/run.sh or scripts/build.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
payload="$root/build/setup"
version=$(sed -n 's/^project(Zarqen VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name="zarqen-setup-$version"
files=(ZQSetup Eula.txt Zarqen.CAB ZQNHelp.CAB ZQNLibrary.CAB)
for f in "${files[@]}"; do
  [ -f "$payload/$f" ] || { echo "package.sh: $payload/$f is missing; build first (scripts/run.sh)" >&2; exit 1; }
done
tarball="$root/build/$name.tar.gz"
tar -czf "$tarball" -C "$payload" --transform "s,^,$name/," "${files[@]}"
echo "$tarball"
