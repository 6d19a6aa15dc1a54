#!/usr/bin/env bash
# How far the demo's sound lies behind its pictures, played live and measured
# the way a viewer meets it: the demo (natively, as the page in Chromium or
# Firefox, or as the Windows build under Wine) on a screen of its own (Xvfb),
# its sound played into a PulseAudio server of our own with a null sink. An
# ffmpeg records the screen (x11grab, 120 frames/s, each frame stamped with
# the wall clock); the rig's ear (velmorra_rig_listen) records the sink's
# monitor and stamps each block with the wall clock as it arrives.
# Each cut is the first recorded frame that looks like the demo's own picture
# from the cut on rather than before it (the native build draws those), each
# hit an aubioonset onset in the recorded sound where the music, lined up
# with the recording, puts it. A control program that flashes a
# window and clicks at known moments, before the demo and after it, measures
# how late the rig itself sees and hears; the report takes that off. Run by
# hand, not in CI: it plays the whole demo (2.5 min).
#
#   bench/live-sync/live_sync.sh [--player native|chromium|firefox|wine]
#                                [--build DIR] [--binary PATH] [--page DIR]
#                                [--zip PATH] [--size WxH] [--runs N]
#                                [--load N] [--buffer FRAMES] [--compare]
#                                [--ear-block MS] [--keep] [-- DEMO_ARGUMENTS]
#
#   --player  what plays the demo (native): the Linux build; the page in
#             Chromium or Firefox ESR, kiosk windows served by a plain static
#             server on 127.0.0.1; the Windows zip under Wine, unpacked into
#             a fresh prefix
#   --build   the build tree with the rig's programs and the velmorra that
#             draws each cut's pictures (build-rig/ if it has them, else
#             build/)
#   --binary  the native demo (default: the build's velmorra); it finds its
#             media in data/ beside itself
#   --page    the page's directory for the browsers (build-web/)
#   --zip     the Windows zip (build-win/velmorra-*-win64.zip)
#   --size    the screen and the demo's size (320x240 natively, 640x480 for
#             the others, which do not keep up at that size otherwise)
#   --runs    plays of the demo after one calibration (1)
#   --load    N busy loops of our own running during the plays, on top of
#             whatever else the machine is doing (0)
#   --buffer  the sound buffer the native demo asks for, in frames (2048;
#             1024 for builds before the music clock); the control asks for
#             the same
#   --compare also report the sound timed two other ways: by PulseAudio's
#             account of when the monitor's blocks play, and by ffmpeg's pulse
#             input stamps
#   --ear-block  the block the rig's ear asks the monitor for, in ms (100;
#             less than the sink's players ask for makes the sink mix less
#             ahead and their sound come early: 5 shows it)
#   --keep    keep the recordings (the directory is printed)
#   --        the rest is handed to the native or Windows demo
#
# Prints per play: matched cuts, the median and quartiles of sound-after-
# picture, the median per third of the demo, the holes in the music as
# recorded (runs of zeros in the sink's monitor), PulseAudio's underruns of
# the player's streams (which also count a stream running dry before the
# music begins or after it ends), the demo's own --stats clock line where the
# player gives one, the load average, and the processor time the host of a
# virtual machine took (steal) during the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build=""
player=native
binary=""
page="$root/build-web"
zip=""
size=""
runs=1
load=0
demo_buffer_frames=2048
compare=0
ear_block=100
keep=0
demo_arguments=()
while (($#)); do
  case "$1" in
    --player) player="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --binary) binary="$2"; shift 2 ;;
    --page) page="$2"; shift 2 ;;
    --zip) zip="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --load) load="$2"; shift 2 ;;
    --buffer) demo_buffer_frames="$2"; shift 2 ;;
    --compare) compare=1; shift ;;
    --ear-block) ear_block="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    --) shift; demo_arguments=("$@"); break ;;
    *) echo "live_sync.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [[ -z "$build" ]]; then
  build="$root/build"
  [[ -x "$root/build-rig/bench/live-sync/velmorra_rig_listen" ]] && build="$root/build-rig"
fi
report="$build/bench/live-sync/velmorra_live_sync_report"
control="$build/bench/live-sync/velmorra_rig_control"
listen="$build/bench/live-sync/velmorra_rig_listen"
drawer="$build/velmorra"
needs=(Xvfb pulseaudio pactl pacat ffmpeg ffprobe aubioonset)
case "$player" in
  native)
    binary="${binary:-$build/velmorra}"
    [[ -x "$binary" ]] || { echo "live_sync.sh: no $binary" >&2; exit 1; }
    size="${size:-320x240}" ;;
  chromium) needs+=(python3 chromium) ;;
  firefox) needs+=(python3 firefox-esr) ;;
  wine)
    needs+=(wine wineboot wineserver)
    if [[ -z "$zip" ]]; then
      zip="$(ls "$root"/build-win/velmorra-*-win64.zip 2>/dev/null | head -n 1 || true)"
    fi
    [[ -f "$zip" ]] || { echo "live_sync.sh: no Windows zip ${zip:-in $root/build-win} (scripts/windows.sh)" >&2; exit 1; }
    zip="$(realpath "$zip")" ;;
  *) echo "live_sync.sh: --player is native, chromium, firefox or wine, not $player" >&2; exit 2 ;;
esac
if [[ "$player" == chromium || "$player" == firefox ]]; then
  [[ -f "$page/index.html" ]] || { echo "live_sync.sh: no $page/index.html (scripts/web.sh)" >&2; exit 1; }
  page="$(realpath "$page")"
fi
size="${size:-640x480}"
for need in "${needs[@]}"; do
  command -v "$need" >/dev/null || { echo "live_sync.sh: $need is missing (scripts/setup-deps.sh)" >&2; exit 1; }
done
for file in "$report" "$control" "$listen" "$drawer"; do
  [[ -x "$file" ]] || { echo "live_sync.sh: no $file; build first (the control and the ear need libpulse-dev)" >&2; exit 1; }
done
[[ "$size" =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "live_sync.sh: --size is WxH, not $size" >&2; exit 2; }
width="${BASH_REMATCH[1]}"
height="${BASH_REMATCH[2]}"

work="$(mktemp -d /tmp/velmorra-live-sync.XXXXXX)"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  if [[ "$player" == wine && -d "$work/wine/prefix" ]]; then
    WINEPREFIX="$work/wine/prefix" wineserver -k 2>/dev/null || true
  fi
  wait 2>/dev/null || true
  if ((keep)); then echo "recordings kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# The music the player plays, for the report to follow: beside the native
# binary, in the unpacked zip, or the page's package (found by the file list
# its script holds).
case "$player" in
  native) music="$(dirname "$binary")/data/music.mp3" ;;
  chromium | firefox)
    music="$work/music.mp3"
    python3 - "$page" "$music" <<'PY' || true
import pathlib, re, sys
page = pathlib.Path(sys.argv[1])
script = (page / "velmorra.js").read_text(errors="replace")
for m in re.finditer(r'"filename":\s*"([^"]*music\.mp3)",\s*"start":\s*(\d+),\s*"end":\s*(\d+)', script):
    data = next(page.glob("*.data")).read_bytes()
    pathlib.Path(sys.argv[2]).write_bytes(data[int(m.group(2)):int(m.group(3))])
    break
PY
    ;;
  wine)
    mkdir -p "$work/wine"
    (cd "$work/wine" && cmake -E tar xf "$zip")
    app="$(echo "$work"/wine/velmorra-*-win64)"
    music="$app/data/music.mp3" ;;
esac
[[ -f "$music" ]] || { echo "live_sync.sh: no music for the $player player ($music)" >&2; exit 1; }

# A virtual screen the size of the demo's window, on a display nobody uses.
for n in $(seq 91 140); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 "${width}x${height}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"

# The recorders, the control program and the rig's PulseAudio run ahead of
# everything else where the system allows it (a desktop's PulseAudio takes
# real-time priority too): on a loaded machine a starved recorder drops sound
# and stamps frames late, a starved control or server underruns and
# misplaces the clicks, and the rig would measure itself.
recorder_priority=()
if chrt -r 20 true 2>/dev/null; then
  recorder_priority=(chrt -r 20)
elif nice -n -10 true 2>/dev/null; then
  recorder_priority=(nice -n -10)
fi
echo "recorder and control priority: ${recorder_priority[*]:-none}"

# A desktop gives the players' audio threads real-time priority through
# RealtimeKit: Firefox asks it over the system bus (Chromium, run as root here,
# and the native build's mixer thread set it themselves). Where rtkit is
# installed and no system bus runs, the rig starts one and leaves it running,
# as a desktop's is. (Stopped at the end of one run, they were still going
# away when the next began: that run found no RealtimeKit, though Firefox's
# threads were real-time later, and its page stayed on the loading picture.)
realtime_kit() {
  busctl --system call org.freedesktop.RealtimeKit1 /org/freedesktop/RealtimeKit1 \
    org.freedesktop.DBus.Properties Get ss org.freedesktop.RealtimeKit1 MaxRealtimePriority \
    >/dev/null 2>&1
}
if command -v busctl >/dev/null && ! realtime_kit && [[ -x /usr/libexec/rtkit-daemon ]] &&
  command -v dbus-daemon >/dev/null && ! busctl --system status >/dev/null 2>&1; then
  # A socket left by a bus that was killed answers nobody.
  rm -f /run/dbus/system_bus_socket /run/dbus/pid
  mkdir -p /run/dbus
  dbus-daemon --system --fork
fi
if realtime_kit; then
  echo "the players' audio threads may take real-time priority through RealtimeKit, as on a desktop"
else
  echo "no RealtimeKit on the system bus (apt-get install rtkit): Firefox's audio thread runs at normal priority"
fi

# PulseAudio of our own: one null sink, reached through a socket in $work,
# logging at debug level, where each underrun of a stream leaves a line.
mkdir -p "$work/pulse"
cat >"$work/pulse/default.pa" <<EOF
load-module module-null-sink sink_name=rig rate=44100 channels=2
load-module module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1
set-default-sink rig
EOF
HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" "${recorder_priority[@]}" pulseaudio -n -F "$work/pulse/default.pa" \
  --daemonize=no --exit-idle-time=-1 --use-pid-file=false --log-level=debug --log-time=true \
  --log-target="file:$work/pulse/log.txt" >"$work/pulse/out.txt" 2>&1 &
pids+=($!)
export PULSE_SERVER="unix:$work/pulse/native"
for _ in $(seq 100); do
  [[ -e "/tmp/.X11-unix/X${display#:}" ]] && pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
pactl info >/dev/null || { echo "live_sync.sh: PulseAudio did not start" >&2; exit 1; }

# Wine makes its prefix before anything is recorded: a minute of work.
if [[ "$player" == wine ]]; then
  export WINEPREFIX="$work/wine/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot --init >"$work/wine/wineboot.log" 2>&1 || { echo "live_sync.sh: wineboot failed" >&2; exit 1; }
  wineserver -w
fi

recorder=""
listener=""
start_recording() {
  local sound=()
  if ((compare)); then
    sound=(-thread_queue_size 1024 -f pulse -sample_rate 44100 -channels 2 -i rig.monitor)
  fi
  "${recorder_priority[@]}" "$listen" rig.monitor "$1/ear.wav" "$1/ear-stamps.txt" "$ear_block" &
  listener=$!
  "${recorder_priority[@]}" ffmpeg -nostdin -loglevel error -y \
    -thread_queue_size 1024 -f x11grab -framerate 120 -video_size "${width}x${height}" -i "$display" \
    "${sound[@]}" -copyts -map 0:v $( ((compare)) && echo -map 1:a -c:a pcm_s16le) \
    -vf "scale=80:60:flags=area,format=gray" -fps_mode:v passthrough \
    -c:v rawvideo -f nut "$1/recording.nut" &
  recorder=$!
  sleep 1
}
stop_recording() {
  kill -INT "$recorder" "$listener"
  wait "$recorder" || true
  wait "$listener" || true
}
# The files live_sync_report reads: grey frames with their grab times, the
# ear's sound with its stamps and the onsets in it, found in steps of 64
# samples (1.5 ms) rather than aubioonset's 256; with --compare the same of
# ffmpeg's own recording of the sound.
extract() {
  local dir="$1"
  ffprobe -v error -select_streams v:0 -show_entries packet=pts_time -of csv=p=0 \
    "$dir/recording.nut" >"$dir/frames.txt"
  ffmpeg -nostdin -v error -i "$dir/recording.nut" -map 0:v -c copy -f rawvideo "$dir/frames.gray"
  aubioonset -H 64 -i "$dir/ear.wav" >"$dir/ear-onsets.txt"
  if ((compare)); then
    ffprobe -v error -select_streams a:0 -show_entries packet=pts_time,size -of csv=p=0 \
      "$dir/recording.nut" >"$dir/audio.csv"
    ffmpeg -nostdin -v error -i "$dir/recording.nut" -map 0:a -c:a pcm_s16le "$dir/audio.wav"
    aubioonset -H 64 -i "$dir/audio.wav" >"$dir/onsets.txt"
  fi
  rm -f "$dir/recording.nut"
}

# The browsers write the page's console to a log; the page prints the --stats
# line when the demo has ended, and the browser is closed a second later (or
# after 5 minutes, or when it has gone by itself).
wait_for_clock_line() {
  local browser="$1"
  shift
  for _ in $(seq 3000); do
    if grep -aqs 'velmorra: clock:' "$@"; then
      sleep 1
      break
    fi
    kill -0 "$browser" 2>/dev/null || break
    sleep 0.1
  done
  kill "$browser" 2>/dev/null || true
  wait "$browser" 2>/dev/null || true
}
# A plain static server for the page on a free loopback port; prints the port.
serve_page() {
  local dir="$1" port
  port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  python3 -m http.server "$port" --bind 127.0.0.1 -d "$page" >"$dir/server.log" 2>&1 &
  echo "$!" >"$dir/server.pid"
  for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
    sleep 0.1
  done
  echo "$port"
}
# One play of the demo by the chosen player, its messages in DIR/demo.err.
play_demo() {
  local dir="$1" status=0 port url profile browser
  case "$player" in
    native)
      SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=pulseaudio timeout 300 "$binary" --size="$size" w --stats \
        "${demo_arguments[@]}" >"$dir/demo.out" 2>"$dir/demo.err" || status=$? ;;
    chromium | firefox)
      port="$(serve_page "$dir")"
      url="http://127.0.0.1:$port/index.html?autoplay&size=$size&stats"
      profile="$dir/profile"
      mkdir -p "$profile"
      if [[ "$player" == chromium ]]; then
        # The project's software WebGL (as in web/chromium.mjs) in a kiosk
        # window over the whole screen, sound allowed without a click, the
        # console on stderr.
        chromium --kiosk --no-sandbox --disable-gpu --use-angle=swiftshader --enable-unsafe-swiftshader \
          --no-first-run --no-default-browser-check --disable-background-networking \
          --disable-component-update --disable-sync --disable-background-timer-throttling \
          --disable-renderer-backgrounding --autoplay-policy=no-user-gesture-required \
          --window-position=0,0 --window-size="$width,$height" --user-data-dir="$profile" \
          --enable-logging=stderr --v=0 "$url" >"$dir/demo.out" 2>"$dir/demo.err" &
      else
        # A fresh profile where sound starts without a click and console
        # lines go to stdout; nothing on start-up goes to the network.
        printf 'user_pref("%s", %s);\n' \
          media.autoplay.default 0 media.autoplay.blocking_policy 0 media.autoplay.block-webaudio false \
          devtools.console.stdout.content true browser.shell.checkDefaultBrowser false \
          browser.startup.homepage_override.mstone '"ignore"' \
          datareporting.policy.dataSubmissionEnabled false \
          toolkit.telemetry.reportingpolicy.firstRun false app.update.disabledForTesting true \
          network.captive-portal-service.enabled false browser.safebrowsing.update.enabled false \
          >"$profile/user.js"
        firefox-esr --kiosk --no-remote --new-instance --profile "$profile" \
          --width "$width" --height "$height" "$url" >"$dir/demo.out" 2>"$dir/demo.err" &
      fi
      browser=$!
      wait_for_clock_line "$browser" "$dir/demo.out" "$dir/demo.err"
      kill "$(cat "$dir/server.pid")" 2>/dev/null || true
      cat "$dir/demo.out" >>"$dir/demo.err"
      ;;
    wine)
      (cd "$app" && VELMORRA_NO_DIALOGS=1 timeout 300 wine velmorra.exe w --size="$size" --stats \
        "${demo_arguments[@]}" >"$dir/demo.out" 2>"$dir/demo.err") || status=$?
      wineserver -w ;;
  esac
  echo "$status" >"$dir/status.txt"
}

case "$player" in
  native) what="$binary" ;;
  chromium | firefox) what="$page" ;;
  wine) what="$zip" ;;
esac
echo "live sync of the $player player at $size: $what ${demo_arguments[*]}"
ffmpeg -nostdin -v error -i "$music" -c:a pcm_s16le "$work/music.wav"
aubioonset -H 64 -i "$work/music.wav" >"$work/music-onsets.txt"
# The demo's own pictures just before and from each cut, drawn by the native
# build at the player's size and reduced as the recording is: the report
# times each cut by which of them the recorded frames look like.
"$report" --cut-picture-times >"$work/cut-pictures.txt"
"$drawer" --capture="$work/cut-pictures" --size="$size" \
  --shots="$(paste -sd, "$work/cut-pictures.txt")" >"$work/cut-pictures.log" 2>&1 ||
  { echo "live_sync.sh: the cut pictures could not be drawn ($work/cut-pictures.log)" >&2; exit 1; }
ffmpeg -nostdin -v error -pattern_type glob -i "$work/cut-pictures/*.png" \
  -vf "scale=80:60:flags=area,format=gray" -f rawvideo "$work/cut-pictures.gray"
rm -r "$work/cut-pictures"

for ((i = 0; i < load; ++i)); do
  bash -c 'while :; do :; done' &
  pids+=($!)
done

for ((run = 1; run <= runs; ++run)); do
  dir="$work/play$run"
  mkdir -p "$dir"
  log_lines="$(wc -l <"$work/pulse/log.txt")"
  # A virtual machine's host may take the processors for tens of ms at a time,
  # which starves every player alike; the kernel counts that time as steal.
  steal_from="$(awk '/^cpu / { print $9 }' /proc/stat)"
  steal_since="$(date +%s.%N)"
  (while :; do cut -d' ' -f1 /proc/loadavg; sleep 5; done) >"$dir/load.txt" &
  sampler=$!
  # PulseAudio's account of each stream's latency, once a second: what the
  # player's own allowance can be held against.
  # (A moment with nothing to list must not end the loop: errexit holds here.)
  (while :; do pactl list sink-inputs 2>/dev/null | grep -E 'Sink Input #|Latency|media.name' || true; sleep 1; done) \
    >"$dir/stream-latency.txt" &
  latency_sampler=$!
  # A silent stream keeps the sink playing between the control and the demo,
  # so the recorded sound runs on without a gap. It asks for more latency than
  # the control and the demo, which ask for the same, so the sink runs at one
  # latency while either plays.
  pacat --raw --latency-msec=200 --stream-name="rig keeper" </dev/zero &
  keeper=$!
  start_recording "$dir"
  # The control program flashes and clicks 16 times before the demo and 16
  # times after it; one recording holds all three, so the rig's delays, drawn
  # as a line between the two, apply to the demo as measured.
  SDL_VIDEODRIVER=x11 "${recorder_priority[@]}" "$control" "$width" "$height" 16 "$demo_buffer_frames" >"$dir/control.log"
  demo_start="$(date +%s%6N)"
  echo "$demo_start" >"$dir/demo-start.txt"
  # One picture of the screen 40 s in, to see that the player's picture
  # fills what is recorded (kept with --keep).
  (sleep 40; ffmpeg -nostdin -v error -f x11grab -video_size "${width}x${height}" -i "$display" \
    -frames:v 1 "$dir/screen.png") &
  shot=$!
  play_demo "$dir"
  wait "$shot" || true
  SDL_VIDEODRIVER=x11 "${recorder_priority[@]}" "$control" "$width" "$height" 16 "$demo_buffer_frames" >>"$dir/control.log"
  stop_recording
  kill "$sampler" "$keeper" "$latency_sampler"
  wait "$sampler" "$keeper" "$latency_sampler" 2>/dev/null || true
  echo "play $run of $runs (demo exit code $(cat "$dir/status.txt"), $load busy loops of our own)"
  extract "$dir"
  "$report" "$dir" "$dir/control.log" "$work/music.wav" "$work/music-onsets.txt" "$work/cut-pictures" \
    "$demo_start" arrival ||
    true
  if ((compare)); then
    for way in heard ffmpeg; do
      echo "-- the same play, the sound timed by $way:"
      "$report" "$dir" "$dir/control.log" "$work/music.wav" "$work/music-onsets.txt" \
        "$work/cut-pictures" "$demo_start" "$way" ||
        true
    done
  fi
  # PulseAudio logs each underrun of a stream with the seconds since it
  # started, naming the stream; the player's are all but the rig's own (the
  # keeper, the control's clicks). A stream that is closed runs dry on its
  # way out, so those of its last half second before it is freed are its
  # end, not underruns.
  underruns="$(tail -n "+$((log_lines + 1))" "$work/pulse/log.txt" | awk '
    function named(text) { return match(text, /["\047][^"\047]*["\047]/) ? substr(text, RSTART + 1, RLENGTH - 2) : "" }
    { seconds = substr($0, 2, index($0, "|") - 2) + 0 }
    /underrun of ["\047]/ {
      name = named(substr($0, index($0, "underrun of")))
      if (name != "clicks" && name != "rig keeper") { at[n] = seconds; of[n++] = name }
    }
    /Freeing input [0-9]+ "/ { end[named($0)] = seconds }
    END { for (i = 0; i < n; ++i) if (!(of[i] in end) || at[i] < end[of[i]] - 0.5) ++count; print count + 0 }')"
  echo "PulseAudio underruns of the player's streams: $underruns"
  # The player's streams are all but the rig's own, as above.
  awk '
    function median(list, count,   i, j, t) {
      for (i = 2; i <= count; ++i) for (j = i; j > 1 && list[j - 1] > list[j]; --j) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
      return count % 2 ? list[(count + 1) / 2] : (list[count / 2] + list[count / 2 + 1]) / 2
    }
    function keep() { if (name != "" && name != "clicks" && name != "rig keeper" && buffer != "") { ++n; b[n] = buffer / 1000; s[n] = sink / 1000 } }
    /Sink Input #/ { keep(); name = ""; buffer = "" }
    /Buffer Latency:/ { buffer = $3 }
    /Sink Latency:/ { sink = $3 }
    /media.name = / { name = $0; sub(/.*media.name = "/, "", name); sub(/"$/, "", name) }
    END { keep(); if (n) printf "PulseAudio'"'"'s account of the player'"'"'s stream: buffer %.1f ms + sink %.1f ms (medians of %d samples)\n", median(b, n), median(s, n), n }' \
    "$dir/stream-latency.txt"
  clock="$(grep -a -o 'velmorra: clock:.*' "$dir/demo.err" | head -n 1 | sed 's/", source: .*//; s/"$//' || true)"
  [[ -n "$clock" ]] || clock="the demo's clock: no --stats line from the $player player"
  echo "$clock"
  awk '{ s += $1; if (NR == 1 || $1 > hi) hi = $1; if (NR == 1 || $1 < lo) lo = $1 }
       END { if (NR) printf "load average during the play: mean %.2f (%.2f to %.2f, %d samples)\n", s / NR, lo, hi, NR }' \
    "$dir/load.txt"
  awk -v from="$steal_from" -v since="$steal_since" -v now="$(date +%s.%N)" -v tick="$(getconf CLK_TCK)" \
    -v cpus="$(nproc)" '/^cpu / {
      taken = ($9 - from) / tick
      printf "time the host took from this machine during the run: %.2f s of %d processors over %.0f s (%.2f%%)\n", taken, cpus, now - since, 100 * taken / (cpus * (now - since))
    }' /proc/stat
done
