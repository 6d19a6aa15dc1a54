#!/usr/bin/env bash
# Plays the demo windowed in a real X server and ends it with the Escape key.
# Passes when the window appears and the demo exits with 0 soon after the key.
set -euo pipefail
binary="$1"
# shellcheck source=tests/window_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_support.sh"

run_inside_xvfb 1024x768 "$0" "$@"

log="$(mktemp)"
trap 'rm -f "$log"' EXIT

# The virtual screen cannot switch to 1280x1024: the demo covers it at its own
# size instead, after a line that says so, and Escape ends it.
VELMORRA_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy "$binary" c 2>"$log" &
demo=$!
window="$(find_window)"
xdotool getwindowgeometry "$window" | grep -q "Geometry: 1024x768" ||
  { echo "fullscreen at 1280x1024 does not cover the screen"; kill "$demo"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Escape
status=0
wait "$demo" || status=$?
[[ "$status" -eq 0 && "$(cat "$log")" == "velmorra: the display offers no fullscreen mode of 1280x1024 (it offers 1024x768); playing fullscreen at the desktop's 1024x768 instead" ]] ||
  { echo "fullscreen at 1280x1024: exit $status"; cat "$log"; exit 1; }
VELMORRA_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy "$binary" w 2>"$log" &
demo=$!

window="$(find_window)"
if [[ -z "$window" ]]; then
  echo "the velmorra window never appeared"; cat "$log"; kill "$demo" 2>/dev/null || true; exit 1
fi

geometry="$(xdotool getwindowgeometry "$window")"
echo "$geometry"
if ! grep -q "Geometry: 640x480" <<<"$geometry"; then
  echo "the window's client area is not 640x480"; kill "$demo"; exit 1
fi

sleep 0.5
sent=$(date +%s%N)
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Escape
status=0
for _ in $(seq 1 50); do
  if ! kill -0 "$demo" 2>/dev/null; then break; fi
  sleep 0.1
done
if kill -0 "$demo" 2>/dev/null; then
  echo "the demo was still running 5 s after Escape"; kill "$demo"; exit 1
fi
wait "$demo" || status=$?
ended=$(( ($(date +%s%N) - sent) / 1000000 ))
echo "exit code $status, ended ${ended} ms after Escape"
cat "$log"
[[ "$status" -eq 0 ]]
