#!/usr/bin/env bash
# Builds the browser version of the demo into build-web/: index.html and the
# files it loads. Needs only Debian's packages: emscripten compiles the same
# sources (the browser preset of CMakePresets.json), and SDL2, SDL2_mixer and
# libjpeg-turbo are built for the browser from Debian's source packages, at
# the versions scripts/lib/debian-sources.sh pins, and kept in
# ~/.cache/velmorra-web/ (keyed by their versions and emscripten's), so later
# builds only compile the demo.
#
#   scripts/web.sh                    then: python3 -m http.server -d build-web
#   scripts/web.sh --libraries-only   builds the cached libraries, prints where
#
# The media come from the native build's generator (build/data), brought up
# to date first. VELMORRA_WEB_CACHE moves the library cache; VELMORRA_JOBS
# sets the build's parallelism (default 2); VELMORRA_PAGE_URL, the address the
# page is published at (ending in /), gives link previews the picture's full
# address.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${VELMORRA_JOBS:-2}"
caller=velmorra-web
platform="the browser"
configure=(emcmake cmake)
# shellcheck source=scripts/lib/cross-libraries.sh
source "$root/scripts/lib/cross-libraries.sh"

# Debian's emscripten 3.1.6 runs its JavaScript optimiser under the system's
# node, which may be newer than it expects and then misses its own modules.
# (The browser preset sets the same for the demo's own build.)
export NODE_PATH=/usr/share/nodejs
export EM_NODE_JS=/usr/bin/node

emscripten_version() { emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p'; }

build_libraries() {
  local work="$1" prefix="$2"
  fetch_sources "$work" libsdl2 libsdl2-mixer libjpeg-turbo
  # libjpeg-turbo's type-size check reads 64-bit answers under emscripten;
  # wasm32's size_t is 4 bytes.
  build_sdl_and_jpeg "$work" "$prefix" -DSIZE_T=4 -DUNSIGNED_LONG=4
}

install_missing_packages "$caller" emscripten dpkg-dev chromium python3 cmake make
key="emscripten-$(emscripten_version)_sdl2-$(upstream_version libsdl2)"
key+="_mixer-$(upstream_version libsdl2-mixer)_jpeg-$(upstream_version libjpeg-turbo)"
cached_libraries "${VELMORRA_WEB_CACHE:-$HOME/.cache/velmorra-web}" "$key"
if [[ "${1:-}" == "--libraries-only" ]]; then
  echo "$libs"
  exit 0
fi

native_media
cmake_dir="$root/build-web-cmake"
build_preset browser "$cmake_dir" "$libs" ${VELMORRA_PAGE_URL:+"-DVELMORRA_PAGE_URL=$VELMORRA_PAGE_URL"}

out="$root/build-web"
rm -rf "$out"
mkdir -p "$out"
cp "$cmake_dir"/{index.html,loading.jpg,preview.jpg,favicon.png,velmorra.js,velmorra.wasm,velmorra.data} "$out/"
echo "velmorra-web: the page is in $out"
echo "velmorra-web: serve it with: python3 -m http.server -d $out   (then open http://localhost:8000/)"
