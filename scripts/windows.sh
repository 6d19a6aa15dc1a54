#!/usr/bin/env bash
# Cross-builds the Windows version of the demo into build-win/ and packs
# build-win/velmorra-<version>-win64.zip: velmorra.exe, data/ and README.txt.
# Needs only Debian's packages: mingw-w64 compiles the same sources (the
# windows preset of CMakePresets.json), and SDL2, SDL2_mixer, libjpeg-turbo,
# libpng and zlib are built for Windows from Debian's source packages, at the
# versions scripts/lib/debian-sources.sh pins, and kept in
# ~/.cache/velmorra-win/ (keyed by their versions and the compiler's), so
# later builds only compile the demo. Every library is linked statically: the
# program needs no DLL beyond Windows' own.
#
#   scripts/windows.sh                    then: unzip build-win/velmorra-*-win64.zip
#   scripts/windows.sh --libraries-only   builds the cached libraries, prints where
#
# The media come from the native build's generator (build/data), brought up
# to date first. VELMORRA_WIN_CACHE moves the library cache; VELMORRA_JOBS
# sets the build's parallelism (default 2).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${VELMORRA_JOBS:-2}"
caller=velmorra-win
platform=Windows
toolchain="$root/win/mingw-w64-x86_64.cmake"
triple=x86_64-w64-mingw32
# shellcheck source=scripts/lib/cross-libraries.sh
source "$root/scripts/lib/cross-libraries.sh"

compiler_version() { "$triple-g++-posix" -dumpfullversion; }

build_libraries() {
  local work="$1" prefix="$2"
  configure=(cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_FIND_ROOT_PATH="$prefix")
  mkdir -p "$prefix/include" "$prefix/lib"
  fetch_sources "$work" libsdl2 libsdl2-mixer libjpeg-turbo libpng1.6 zlib

  # zlib is fifteen C files: compiled straight into a static libz.a (Debian's
  # source leaves out the win32 makefile, and its CMake build adds DLLs and
  # examples nothing here needs).
  echo "$caller: building zlib $(upstream_version zlib) for Windows" >&2
  local file objects=()
  for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
    inflate inftrees trees uncompr zutil; do
    "$triple-gcc-posix" -O2 -c "$work/zlib/src/$file.c" -o "$work/zlib/$file.o"
    objects+=("$work/zlib/$file.o")
  done
  "$triple-ar" rcs "$prefix/lib/libz.a" "${objects[@]}"
  cp "$work/zlib/src/zlib.h" "$work/zlib/src/zconf.h" "$prefix/include/"

  echo "$caller: building libpng $(upstream_version libpng1.6) for Windows" >&2
  cmake_library png "$work/libpng1.6/src" "$work" "$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include"

  build_sdl_and_jpeg "$work" "$prefix"
}

install_missing_packages "$caller" g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev \
  cmake make
key="mingw-$(compiler_version)_sdl2-$(upstream_version libsdl2)"
key+="_mixer-$(upstream_version libsdl2-mixer)_jpeg-$(upstream_version libjpeg-turbo)"
key+="_png-$(upstream_version libpng1.6)_zlib-$(upstream_version zlib)"
cached_libraries "${VELMORRA_WIN_CACHE:-$HOME/.cache/velmorra-win}" "$key"
if [[ "${1:-}" == "--libraries-only" ]]; then
  echo "$libs"
  exit 0
fi

native_media
cmake_dir="$root/build-win-cmake"
build_preset windows "$cmake_dir" "$libs"

# The zip: one folder named like the zip, holding the program, its media and
# the short README.
out="$root/build-win"
data="$root/build/data"
version="$(sed -n 's/^project(velmorra VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
name="velmorra-$version-win64"
rm -rf "$out"
mkdir -p "$out/$name"
cp "$cmake_dir/velmorra.exe" "$out/$name/"
mkdir -p "$out/$name/data"
# The window's icon too, which the program sets as it opens the window.
cp "$data"/*.jpg "$data"/*.mp3 "$data"/icon.bmp "$out/$name/data/"
# CRLF line ends, which every Notepad shows as lines.
sed -e "s/@VERSION@/$version/" -e "s/$/\r/" "$root/win/README.txt" >"$out/$name/README.txt"
(cd "$out" && cmake -E tar cf "$name.zip" --format=zip "$name")
rm -rf "${out:?}/$name"
echo "velmorra-win: the program is in $out/$name.zip"
