#!/usr/bin/env bash
# Captures one stretch of the demo at each --quality with the real binary and
# prints, for each, the time taken, the file's size and bitrate, and its SSIM
# against the raw frames (ffmpeg's ssim filter, on RGB: the file is decoded as
# its colour tags say, BT.601 where it has none). Prints figures, asserts
# nothing.
#
#   bench/capture/qualities.sh [BUILD_DIR [WxH [FROM_MS TO_MS]]]
#
# Defaults: build/, 640x480, the whole demo (0 to 131000). The raw frames are
# drawn again by velmorra_capture_costs for each comparison and streamed
# through a FIFO, so nothing of their size is stored.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
size="${2:-640x480}"
from="${3:-0}"
to="${4:-131000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VELMORRA_NO_DIALOGS=1

echo "each quality at $size, $from ms to $to ms, 60 fps (nproc $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)):"
printf '  %-9s %-13s %8s %8s %10s %9s %9s\n' quality file wall_s cpu_s size_MB Mbit/s ssim_rgb
for quality in archive share lossless; do
  output="$work/$quality.mp4"
  [[ "$quality" == lossless ]] && output="$work/$quality.mkv"
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$build/velmorra" --capture="$output" \
    --quality="$quality" --size="$size" --from="$from" --to="$to" 2>"$work/log" ||
    { cat "$work/log" >&2; exit 1; }
  read -r wall user sys <"$work/time"
  bytes=$(stat -c %s "$output")
  seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$output")
  # The decoder's matrix and range as the file is tagged.
  IFS=, read -r space range < <(ffprobe -v error -select_streams v \
    -show_entries stream=color_space,color_range -of csv=p=0 "$output")
  matrix=bt601
  [[ "$space" == bt709 ]] && matrix=bt709
  [[ "$range" == pc || "$range" == unknown ]] && range=tv
  [[ "$space" == gbr ]] && matrix=auto range=auto
  rm -f "$work/raw"
  mkfifo "$work/raw"
  "$build/bench/capture/velmorra_capture_costs" --size="$size" --from="$from" --to="$to" \
    --raw="$work/raw" >/dev/null &
  ssim=$(ffmpeg -hide_banner -i "$output" \
    -f rawvideo -pix_fmt rgb24 -video_size "$size" -framerate 60 -i "$work/raw" \
    -lavfi "[0:v]scale=in_color_matrix=$matrix:in_range=$range,format=gbrp[coded];[1:v]vflip,format=gbrp[raw];[coded][raw]ssim" \
    -f null - 2>&1 | sed -n 's/.*All:\([0-9.]*\).*/\1/p' | tail -n 1)
  wait
  printf '  %-9s %-13s %8.1f %8.1f %10.1f %9.2f %9s\n' "$quality" "$(basename "$output")" "$wall" \
    "$(awk "BEGIN { print $user + $sys }")" "$(awk "BEGIN { print $bytes / 1e6 }")" \
    "$(awk "BEGIN { print $bytes * 8 / $seconds / 1e6 }")" "$ssim"
  rm -f "$output"
done
