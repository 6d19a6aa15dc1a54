#!/usr/bin/env bash
# Captures one stretch of the demo at each --quality with the real binary and
# prints, for each, the time taken, the file's size and bitrate, and its SSIM
# against the raw frames by ffmpeg's ssim filter, two ways: on the file's own
# YUV planes against the raw frames converted as its tags say (ssim_yuv, what
# bench/capture/encoders.sh measures), and on RGB, the file decoded as its tags
# say (ssim_rgb, which counts the colour subsampling too). Prints figures,
# asserts nothing.
#
#   bench/capture/qualities.sh [BUILD_DIR [WxH [FROM_MS TO_MS]]]
#
# Defaults: build/, 640x480, the whole demo (0 to 131000). The lossless capture
# is made first and checked against the raw frames, drawn by
# velmorra_capture_costs and streamed through a FIFO; being equal to them, it
# is the reference of the others, so the frames are drawn once more only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
size="${2:-640x480}"
from="${3:-0}"
to="${4:-131000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VELMORRA_NO_DIALOGS=1

# ssim FILE REFERENCE_INPUT...: "ssim_yuv ssim_rgb" of FILE against the
# reference, which the arguments open as ffmpeg's second input, bottom row first
# when raw.
ssim() {
  local file="$1" flip="$2"
  shift 2
  local space range matrix=bt601 planes=yuv420p
  IFS=, read -r space range < <(ffprobe -v error -select_streams v \
    -show_entries stream=color_space,color_range -of csv=p=0 "$file")
  [[ "$space" == bt709 ]] && matrix=bt709
  [[ "$space" == gbr ]] && planes=gbrp
  local decode="scale=in_color_matrix=$matrix:in_range=tv,format=gbrp"
  local encode="scale=out_color_matrix=$matrix:out_range=tv,format=$planes"
  [[ "$planes" == gbrp ]] && decode=format=gbrp encode=format=gbrp
  # Frame k of the file against frame k of the reference, whatever the
  # containers' time bases (Matroska keeps whole milliseconds).
  local step="settb=1/60,setpts=N"
  local log
  log=$(ffmpeg -hide_banner -i "$file" "$@" -lavfi \
    "[0:v]$step,split[c1][c2];[1:v]$step,$flip,split[r1][r2];[c1]format=$planes[cy];[r1]$encode[ry];[cy][ry]ssim@yuv;[c2]$decode[cr];[r2]format=gbrp[rr];[cr][rr]ssim@rgb" \
    -f null - 2>&1)
  for plane in yuv rgb; do
    sed -n "s/^\[ssim@$plane .*All:\([0-9.]*\).*/\1/p" <<<"$log" | tr '\n' ' '
  done
}

echo "each quality at $size, $from ms to $to ms, 60 fps (nproc $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)):"
printf '  %-9s %-13s %8s %8s %10s %9s %9s %9s\n' quality file wall_s cpu_s size_MB Mbit/s \
  ssim_yuv ssim_rgb
for quality in lossless archive share; do
  output="$work/$quality.mp4"
  [[ "$quality" == lossless ]] && output="$work/$quality.mkv"
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$build/velmorra" --capture="$output" \
    --quality="$quality" --size="$size" --from="$from" --to="$to" 2>"$work/log" ||
    { cat "$work/log" >&2; exit 1; }
  grep "^velmorra: captured" "$work/log" | sed 's/^/    /'
  read -r wall user sys <"$work/time"
  bytes=$(stat -c %s "$output")
  seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$output")
  if [[ "$quality" == lossless ]]; then
    mkfifo "$work/raw"
    "$build/bench/capture/velmorra_capture_costs" --size="$size" --from="$from" --to="$to" \
      --raw="$work/raw" >/dev/null &
    scores=$(ssim "$output" vflip -f rawvideo -pix_fmt rgb24 -video_size "$size" \
      -framerate 60 -i "$work/raw")
    wait
  else
    scores=$(ssim "$output" null -i "$work/lossless.mkv")
  fi
  read -r yuv rgb <<<"$scores"
  printf '  %-9s %-13s %8.1f %8.1f %10.1f %9.2f %9s %9s\n' "$quality" "$(basename "$output")" \
    "$wall" "$(awk "BEGIN { print $user + $sys }")" "$(awk "BEGIN { print $bytes / 1e6 }")" \
    "$(awk "BEGIN { print $bytes * 8 / $seconds / 1e6 }")" "$yuv" "$rgb"
  [[ "$quality" == lossless ]] || rm -f "$output"
done
