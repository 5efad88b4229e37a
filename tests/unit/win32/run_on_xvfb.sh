#!/usr/bin/env bash
# Runs a test program on a private X display: Xvfb on the first free display of :110 to :119
# (ORVENHAL_X11_TEST_DISPLAYS="FIRST-LAST" chooses others, so two checkouts can test side by side),
# with a trayer tray across the top edge and the openbox window manager (which then moves the
# work area down by the tray's height). Everything started here is stopped when the script
# ends, however it ends.
set -uo pipefail

tmp=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Waits until the command succeeds, for at most $1 seconds.
wait_for() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

display=""
range=${ORVENHAL_X11_TEST_DISPLAYS:-110-119}
if ! [[ "$range" =~ ^([0-9]+)-([0-9]+)$ ]]; then
  echo "run_on_xvfb: ORVENHAL_X11_TEST_DISPLAYS='$range' is not a range like 110-119" >&2
  exit 2
fi
first=${BASH_REMATCH[1]}
last=${BASH_REMATCH[2]}
for n in $(seq "$first" "$last"); do
  [ -e "/tmp/.X$n-lock" ] && continue
  mkfifo "$tmp/ready$n"
  # Xvfb writes the display number to fd 3 once it accepts connections, and exits when the
  # display is taken (then read sees the end of the pipe).
  Xvfb ":$n" -nolisten tcp -screen 0 1280x1024x24 -displayfd 3 3>"$tmp/ready$n" 2>"$tmp/xvfb$n.log" &
  pid=$!
  if read -r -t 20 got <"$tmp/ready$n" && [ "$got" = "$n" ]; then
    pids+=("$pid")
    display=":$n"
    break
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done
if [ -z "$display" ]; then
  echo "run_on_xvfb: no free X display in :$first-:$last" >&2
  exit 1
fi

export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
# The tray must be the X11 one: no StatusNotifier watcher on a session bus.
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY

# The tray first: openbox manages the windows that are there when it starts and reads their
# struts then, while a dock mapped during openbox's start may stay unmanaged.
trayer --edge top --align right --widthtype pixel --width 200 --height 24 \
  --SetDockType true --SetPartialStrut true --expand false >"$tmp/trayer.log" 2>&1 &
pids+=($!)
if ! wait_for 20 xdotool search --onlyvisible --class trayer; then
  echo "run_on_xvfb: trayer did not start" >&2
  cat "$tmp/trayer.log" >&2
  exit 1
fi

openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
pids+=($!)
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
workarea_ready() { xprop -root _NET_WORKAREA | grep -q "= 0, 24,"; }
if ! wait_for 20 wm_ready || ! wait_for 20 workarea_ready; then
  echo "run_on_xvfb: openbox did not start or did not take the tray's strip" >&2
  xprop -root _NET_WORKAREA >&2
  cat "$tmp/openbox.log" "$tmp/trayer.log" >&2
  exit 1
fi

"$@"
