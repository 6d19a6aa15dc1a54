#!/usr/bin/env bash
# The native window as a desktop sees it, in a real X server with a 1024x768
# screen: it carries the demo's icon and the menu entry's class; F11 makes it
# cover the screen and Alt+Enter gives the window back; a window resized from
# outside keeps the demo in a 4:3 area centred between black bars.
set -euo pipefail
binary="$1"
# shellcheck source=tests/window_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_support.sh"

run_inside_xvfb 1024x768 "$0" "$@"

export VELMORRA_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy
log="$(mktemp)"
demo=""
trap '[[ -z "$demo" ]] || kill "$demo" 2>/dev/null || true; rm -f "$log"' EXIT

fail() {
  echo "$*"; cat "$log"; exit 1
}

# Waits up to 5 s for the window's client area to be the given size.
becomes() {
  local size=""
  for _ in $(seq 1 50); do
    size="$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')"
    [[ "$size" == "$1" ]] && return 0
    sleep 0.1
  done
  echo "the window is $size, not $1"
  return 1
}

# The brightest luma in a w:h:x:y rectangle of the screen.
brightest() {
  ffmpeg -hide_banner -loglevel info -f x11grab -video_size 1024x768 -i "$DISPLAY" -frames:v 1 \
    -vf "crop=$1,signalstats,metadata=print:key=lavfi.signalstats.YMAX" -f null - 2>&1 |
    sed -n 's/.*lavfi.signalstats.YMAX=\([0-9]*\).*/\1/p'
}

"$binary" w 2>"$log" &
demo=$!
window="$(find_window)"
[[ -n "$window" ]] || fail "the window never appeared"
becomes 640x480 || fail "the window did not open at 640x480"

class="$(xprop -id "$window" WM_CLASS)"
[[ "$class" == *'"org.velmorra.Velmorra", "org.velmorra.Velmorra"'* ]] ||
  fail "the window's class is not the menu entry's: $class"
icon="$(xprop -id "$window" _NET_WM_ICON)"
# xprop draws the icon; its heading gives the size.
[[ "$icon" == *"Icon (64 x 64):"* ]] || fail "the window has no 64x64 icon: ${icon:0:60}"
echo "class and icon: $class; 64x64 icon"

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key F11
becomes 1024x768 || fail "F11 did not make the window cover the screen"
xdotool key alt+Return
becomes 640x480 || fail "Alt+Enter did not give the window back"
echo "F11: 1024x768; Alt+Enter: 640x480"

# 1000x500 holds a 666x500 area between bars of 167 pixels.
xdotool windowmove "$window" 0 0 windowsize "$window" 1000 500
becomes 1000x500 || fail "the window was not resized"
sleep 1.5
left="$(brightest 160:500:0:0)"
right="$(brightest 160:500:840:0)"
middle="$(brightest 600:500:200:0)"
echo "resized to 1000x500: brightest luma left bar $left, right bar $right, 4:3 area $middle"
[[ -n "$left" && -n "$right" && -n "$middle" ]] || fail "no screen grab"
((left <= 20 && right <= 20)) || fail "the bars beside the 4:3 area are not black"
((middle > 60)) || fail "nothing drawn in the 4:3 area"

xdotool key Escape
status=0
for _ in $(seq 1 50); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
kill -0 "$demo" 2>/dev/null && fail "still running 5 s after Escape"
wait "$demo" || status=$?
demo=""
[[ "$status" -eq 0 ]] || fail "exit code $status after Escape"
