#!/usr/bin/env bash
# Fullscreen play at 640x480 on a 1024x768 desktop, ended by each of the
# signals that end a process by default: each must give the display mode back
# and exit with 128 + the signal number. Xvfb cannot switch modes; a real Xorg
# with the dummy video driver can. SIGPIPE is among them: a demo whose stderr
# goes into `head -1` must still give the display back. Then a size the display
# offers no mode of: played fullscreen at the desktop's size, the mode left
# as it is.
set -euo pipefail
# Job control: without it a background job starts with INT and QUIT ignored,
# and the demo keeps a signal that was ignored when it started.
set -m
binary="$1"
# shellcheck source=tests/window_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_support.sh"
work="$(mktemp -d)"
server=""
trap '[[ -z "$server" ]] || kill "$server"; rm -rf "$work"' EXIT
printf '%s\n' 'Section "Device"' 'Identifier "dummy"' 'Driver "dummy"' EndSection \
  'Section "Screen"' 'Identifier "screen"' 'Device "dummy"' 'SubSection "Display"' \
  'Modes "1024x768" "640x480"' EndSubSection EndSection >"$work/xorg.conf"
number=90
while [[ -e "/tmp/.X11-unix/X$number" || -e "/tmp/.X$number-lock" ]]; do number=$((number + 1)); done
Xorg ":$number" -noreset -nolisten tcp -config "$work/xorg.conf" -configdir "$work" \
  -logfile "$work/xorg.log" >/dev/null 2>&1 &
server=$!
export DISPLAY=":$number" SDL_AUDIODRIVER=dummy VELMORRA_NO_DIALOGS=1

# Waits up to 10 s for the screen to be at the given mode.
reaches() {
  for _ in $(seq 1 100); do
    xrandr --current 2>/dev/null | grep -q "^Screen 0:.*current ${1/x/ x }," && return 0
    sleep 0.1
  done
  return 1
}
reaches 1024x768 || { echo "Xorg did not start"; exit 1; }

for signal in HUP INT TERM QUIT USR1 ALRM PIPE; do
  "$binary" &
  demo=$!
  reaches 640x480 || { kill -KILL "$demo"; echo "SIG$signal: no switch to 640x480"; exit 1; }
  sleep 1
  kill -s "$signal" "$demo"
  status=0
  wait "$demo" || status=$?
  echo "SIG$signal: exit $status"
  [[ "$status" -eq $((128 + $(kill -l "$signal"))) ]] || { echo "expected 128 + SIG$signal"; exit 1; }
  reaches 1024x768 || { echo "SIG$signal: the display stayed at 640x480"; exit 1; }
done

# 1280x1024 is no mode of this display: the desktop's size instead, with no
# switch, one line that says so, and exit 0 after Escape.
"$binary" c 2>"$work/fallback.log" &
demo=$!
window="$(find_window)"
[[ -n "$window" ]] || { kill "$demo"; cat "$work/fallback.log"; echo "fallback: no window"; exit 1; }
geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')"
sleep 1
mode="$(xrandr --current | sed -n 's/^Screen 0:.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Escape
status=0
for _ in $(seq 1 50); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
kill -0 "$demo" 2>/dev/null && { kill "$demo"; echo "fallback: still running after Escape"; exit 1; }
wait "$demo" || status=$?
# The dummy driver adds modes of its own to the two it was given.
expected="velmorra: the display offers no fullscreen mode of 1280x1024 (it offers 1024x768, *640x480); playing fullscreen at the desktop's 1024x768 instead"
echo "fallback: window $geometry, display $mode, exit $status"
[[ "$geometry" == 1024x768 && "$mode" == 1024x768 && "$status" -eq 0 ]] ||
  { cat "$work/fallback.log"; echo "expected a 1024x768 window on an unchanged display, exit 0"; exit 1; }
# shellcheck disable=SC2053 # a pattern: the offered sizes between the first and last
[[ "$(cat "$work/fallback.log")" == $expected ]] ||
  { echo "expected: $expected"; echo "got: $(cat "$work/fallback.log")"; exit 1; }

# Another X client destroys the window: the demo ends with exit 1 and a message
# and gives the display mode back, instead of hanging in SDL's error handler or
# drawing into a window that is gone (which crashed or stalled the software
# rasterizer). The window goes at three moments, to land in different parts of
# a frame.
command -v xdotool >/dev/null || exit 0
for delay in 0.3 1 2; do
  "$binary" 2>"$work/err" &
  demo=$!
  reaches 640x480 || { kill -KILL "$demo"; echo "destroyed window: no switch to 640x480"; exit 1; }
  sleep "$delay"
  xdotool windowclose "$(xdotool search --name '^velmorra$' | head -1)"
  for _ in $(seq 1 100); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$demo" 2>/dev/null && { kill -KILL "$demo"; echo "destroyed window: still running after 10 s"; exit 1; }
  status=0
  wait "$demo" || status=$?
  echo "destroyed window after $delay s: exit $status"
  [[ "$status" -eq 1 ]] && grep -q "^velmorra: the window was destroyed" "$work/err" ||
    { cat "$work/err"; exit 1; }
  reaches 1024x768 || { echo "destroyed window: the display stayed at 640x480"; exit 1; }
done
