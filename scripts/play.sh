#!/usr/bin/env bash
# Plays the demo. Installs only what building and playing need, builds only
# the program and its media (no tests, no benchmarks) into build-play/, then
# plays. With a display it runs in real time and passes its arguments on
# (scripts/play.sh w plays windowed). Without one it renders the whole demo to
# build-play/velmorra.mp4 instead, which also needs ffmpeg.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-play"
display=0
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then display=1; fi

if ((display)); then
  bash "$root/scripts/setup-deps.sh" --play
else
  bash "$root/scripts/setup-deps.sh" --play --capture
fi
# A build directory of its own: the developers' build/ keeps its tests.
echo "velmorra: building the demo and its media into build-play/ (minutes the first time)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target velmorra >/dev/null

if ((display)); then
  exec "$build/velmorra" "$@"
fi
echo "velmorra: no display found; rendering the demo to build-play/velmorra.mp4 instead."
# The video is our own to replace on every run.
"$build/velmorra" --capture="$build/velmorra.mp4" --force "$@"
echo "velmorra: the video is at $build/velmorra.mp4"
