#!/usr/bin/env bash
# Runs a command on a private Xvfb display from :130-:139 (ORVENHAL_CEF_TEST_DISPLAYS="FIRST-LAST"
# chooses others, so that two checkouts can test side by side), managed by openbox as a desktop is,
# with private XDG and temporary folders, and removes them all afterwards, whatever the command's
# outcome.
# Usage: run_on_xvfb.sh <command> [args...]
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/orvenhal-cef-test.XXXXXX")
xvfb_pid=""
wm_pid=""
cleanup() {
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' INT TERM

range=${ORVENHAL_CEF_TEST_DISPLAYS:-130-139}
if ! [[ "$range" =~ ^([0-9]+)-([0-9]+)$ ]]; then
  echo "run_on_xvfb: ORVENHAL_CEF_TEST_DISPLAYS='$range' is not a range like 130-139" >&2
  exit 2
fi
first=${BASH_REMATCH[1]}
last=${BASH_REMATCH[2]}
display=""
for n in $(seq "$first" "$last"); do
  [ -e "/tmp/.X$n-lock" ] && continue
  # Xvfb writes the display number to the given descriptor once it accepts clients, and exits
  # at once when another server holds the display.
  mkfifo "$work/ready"
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset -displayfd 3 \
    3>"$work/ready" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  ready=""
  read -r -t 20 ready <"$work/ready" || true
  rm -f "$work/ready"
  if [ "$ready" = "$n" ]; then
    display=":$n"
    break
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
if [ -z "$display" ]; then
  echo "run_on_xvfb: no free display in :$first-:$last" >&2
  cat "$work/xvfb.log" >&2 2>/dev/null || true
  exit 1
fi

mkdir -m 700 "$work/runtime" "$work/config" "$work/data" "$work/cache" "$work/tmp"
export DISPLAY="$display"

# Browser windows behave differently under a window manager (mapping, stacking of owned
# windows), so the tests meet one, like the program does on a desktop.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm_pid" 2>/dev/null || break
  sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "run_on_xvfb: openbox did not start" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi
# Temporary folders of the test (its browser profiles) go below ours, so they go with it even
# when the test crashes.
export TMPDIR="$work/tmp"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# In the background, so that a timeout's TERM reaches the command too instead of waiting for it.
"$@" &
child=$!
trap 'kill -TERM "$child" 2>/dev/null; wait "$child" 2>/dev/null; exit 143' INT TERM
status=0
wait "$child" || status=$?
exit "$status"
