#!/usr/bin/env bash
# Installs the Debian packages velmorra needs, by group:
#
#   setup-deps.sh              everything to build, test and play (the test script's set)
#   setup-deps.sh --play       only what building and playing the demo need
#   setup-deps.sh --capture    ffmpeg, which a video capture hands its frames to
#   setup-deps.sh --packaging  with the default set, what checks the Debian package
#
# Groups combine (--play --capture). Idempotent: packages already present are
# not touched, and apt-get is only called when something is missing.
set -euo pipefail

# The compiler, the libraries the demo links and those its media generator
# links, the font it draws its text with, and the GL drivers it plays on.
PLAY=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev
  libjpeg62-turbo-dev libpng-dev
  libgl-dev libglu1-mesa-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libmp3lame-dev libmpg123-dev libfreetype-dev fonts-dejavu-core
)
CAPTURE=(ffmpeg)
# The tests, their X servers and checkers, the sanitizer and fuzzing builds.
TEST=(
  clang-format libjpeg-turbo-progs icoutils
  libgtest-dev libgmock-dev
  xvfb xauth xdotool
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  aubio-tools
  pulseaudio pulseaudio-utils libpulse-dev
  clang libclang-rt-14-dev python3
)
WEB=(emscripten chromium firefox-esr)
WINDOWS=(g++-mingw-w64-x86-64-posix wine)
PACKAGING=(dpkg-dev lintian desktop-file-utils appstream)

PACKAGES=()
chosen=0
for argument in "$@"; do
  case "$argument" in
    --play) PACKAGES+=("${PLAY[@]}"); chosen=1 ;;
    --capture) PACKAGES+=("${CAPTURE[@]}"); chosen=1 ;;
    --packaging) PACKAGES+=("${PACKAGING[@]}") ;;
    *) echo "usage: setup-deps.sh [--play] [--capture] [--packaging]" >&2; exit 2 ;;
  esac
done
if ((chosen == 0)); then
  PACKAGES+=("${PLAY[@]}" "${CAPTURE[@]}" "${TEST[@]}" "${WEB[@]}" "${WINDOWS[@]}" dpkg-dev)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "velmorra: installing ${#missing[@]} Debian package(s): ${missing[*]}" >&2
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
