# Shared by scripts/web.sh and scripts/windows.sh: the libraries the demo
# links, built for the other platform from Debian's sources into a cache keyed
# by their versions, and the native media both builds package. Sourced, not
# run. The caller sets
#   caller     its name in messages (velmorra-web)
#   platform   the platform in messages (the browser)
#   root, jobs the repository and the build's parallelism
#   configure  the command that configures a CMake project for the platform,
#              an array (emcmake cmake; cmake with the toolchain file)
# and defines build_libraries WORK PREFIX, which fills PREFIX.

# shellcheck source=scripts/lib/debian-sources.sh
source "$root/scripts/lib/debian-sources.sh"

# Fetches the named source packages at their pinned versions and unpacks each
# into WORK/<package>/src.
fetch_sources() {
  local work="$1" package
  shift
  for package in "$@"; do
    fetch_source "$package" "$work/$package" "$work/apt"
    unpack_source "$work/$package" "$work/$package/src"
  done
}

# Configures, builds and installs the CMake project in $2 (named $1 in
# messages) into the prefix $4, working in $3; the rest of the arguments are
# its options. The log stays in the work directory and its end is shown when
# a step fails.
cmake_library() {
  local name="$1" source="$2" work="$3" prefix="$4"
  shift 4
  local log="$work/$name.log"
  if ! {
    "${configure[@]}" -S "$source" -B "$work/$name-build" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
      cmake --build "$work/$name-build" -j "$jobs" &&
      cmake --install "$work/$name-build"
  } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "$caller: building $name failed; the log is $log" >&2
    exit 1
  fi
}

# SDL2, SDL2_mixer and libjpeg-turbo, which both platforms build, from the
# sources fetch_sources unpacked into WORK; the arguments after PREFIX are
# libjpeg-turbo's own options for the platform.
build_sdl_and_jpeg() {
  local work="$1" prefix="$2"
  shift 2
  echo "$caller: building SDL2 $(upstream_version libsdl2) for $platform" >&2
  cmake_library sdl2 "$work/libsdl2/src" "$work" "$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF

  # The music is MP3, decoded by the dr_mp3 that SDL2_mixer carries; every
  # other format is left out.
  echo "$caller: building SDL2_mixer $(upstream_version libsdl2-mixer) for $platform" >&2
  cmake_library mixer "$work/libsdl2-mixer/src" "$work" "$prefix" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON

  # Without its SIMD code libjpeg-turbo needs no assembler; the pictures are
  # decoded once, at start-up.
  echo "$caller: building libjpeg-turbo $(upstream_version libjpeg-turbo) for $platform" >&2
  cmake_library jpeg "$work/libjpeg-turbo/src" "$work" "$prefix" -DENABLE_SHARED=OFF \
    -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF "$@"
}

# Sets libs to the prefix of the libraries the cache $1 keeps under the key
# $2, building them with the caller's build_libraries first when they are
# missing or were left unfinished (only a finished build is marked .complete).
cached_libraries() {
  libs="$1/$2"
  if [[ ! -f "$libs/.complete" ]]; then
    local work="$libs.work"
    rm -rf "$work" "$libs"
    mkdir -p "$work" "$libs"
    build_libraries "$work" "$libs"
    rm -rf "$work"
    touch "$libs/.complete"
  fi
}

# Brings the native generator's media (build/data, with the icons in
# build/icons) up to date; it runs again whenever its sources changed.
native_media() {
  if [[ ! -f "$root/build/CMakeCache.txt" ]]; then
    bash "$root/scripts/setup-deps.sh"
    (cd "$root" && cmake --preset native >/dev/null)
  fi
  echo "$caller: bringing the generated media up to date" >&2
  cmake --build "$root/build" --target media -j "$jobs" >/dev/null
}

# Configures and builds the platform's preset into its build directory $2
# with the cached libraries $3; the rest of the arguments are further cache
# settings for the configure. A build directory configured from another
# source directory (an older checkout's web/ or win/ project) is configured
# afresh, since CMake refuses to reuse it.
build_preset() {
  local preset="$1" dir="$2" libraries="$3"
  shift 3
  if [[ -f "$dir/CMakeCache.txt" ]] &&
    ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cd "$root"
  cmake --preset "$preset" -DVELMORRA_LIBRARIES="$libraries" "$@" \
    ${CMAKE_C_COMPILER_LAUNCHER:+-DCMAKE_C_COMPILER_LAUNCHER=$CMAKE_C_COMPILER_LAUNCHER} \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} \
    >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
}
