#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) with a window manager (openbox) and Qt's xcb platform:
# there the text boxes have the X11 key bindings and windows are raised and activated as on a desktop.
# The server and the window manager are ended when the command ends.
set -euo pipefail
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: run scripts/install-deps.sh" >&2
    exit 1
  fi
done
dir=$(mktemp -d)
server=""
manager=""
finish() {
  if [ -n "$manager" ]; then kill "$manager" 2>/dev/null || true; fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap finish EXIT

# Waits until a file is there and not empty, while the process that writes it runs; a minute at most,
# which only a hang takes on a busy machine.
wait_for() {
  local file=$1 pid=$2 name=$3 log=$4
  for _ in $(seq 1200); do
    if [ -s "$file" ]; then return 0; fi
    if ! kill -0 "$pid" 2>/dev/null; then cat "$log" >&2; break; fi
    sleep 0.05
  done
  echo "$name did not start" >&2
  exit 1
}

# The server picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
server=$!
wait_for "$dir/display" "$server" Xvfb "$dir/server.log"
export DISPLAY=":$(head -n 1 "$dir/display")"

# The window manager with its shipped settings, not the user's; it says when it is ready.
XDG_CONFIG_HOME="$dir" XDG_CACHE_HOME="$dir" openbox --sm-disable --startup "sh -c 'echo ready >$dir/ready'" \
  >"$dir/manager.log" 2>&1 &
manager=$!
wait_for "$dir/ready" "$manager" openbox "$dir/manager.log"

# The test's limit (ZQ_TEST_SECONDS_LEFT, given by its declaration) counts this script's time too: the
# program is told what is left of it, and shares that out among its tests' waits.
if [ -n "${ZQ_TEST_SECONDS_LEFT:-}" ]; then
  export ZQ_TEST_SECONDS_LEFT=$((ZQ_TEST_SECONDS_LEFT - SECONDS))
fi
export QT_QPA_PLATFORM=xcb
"$@"
