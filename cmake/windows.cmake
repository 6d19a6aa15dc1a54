# The Windows build: mingw-w64 cross-compiles the demo with Windows' pieces of
# the platform floor (program directory, file reading, messages, ending
# cleanly, entry point) and without the video writer, everything linked
# statically; and the helper the Wine test ends the session with.

include(cmake/library_prefix.cmake)
velmorra_library_prefix(windows.sh)
# SDL2, SDL2_mixer, libjpeg-turbo, libpng and zlib as scripts/windows.sh built
# them: the toolchain file searches only under its find roots.
list(APPEND CMAKE_FIND_ROOT_PATH ${VELMORRA_LIBRARIES})
list(APPEND CMAKE_PREFIX_PATH ${VELMORRA_LIBRARIES})
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
target_link_libraries(velmorra_core PUBLIC SDL2::SDL2-static SDL2_mixer::SDL2_mixer-static
                                           JPEG::JPEG PNG::PNG ZLIB::ZLIB OpenGL::GL OpenGL::GLU ole32)

set_target_properties(velmorra PROPERTIES WIN32_EXECUTABLE ON)

# The program's icon as a resource, from the native media generator's .ico
# (scripts/windows.sh brings it up to date first). Compiled apart from the
# demo's sources, whose warning options windres does not take.
set(VELMORRA_WINDOWS_ICON "${PROJECT_SOURCE_DIR}/build/velmorra.ico" CACHE FILEPATH
    "The program's icon: the media generator's velmorra.ico")
if(NOT EXISTS "${VELMORRA_WINDOWS_ICON}")
  message(FATAL_ERROR "VELMORRA_WINDOWS_ICON must name the generated velmorra.ico: "
                      "cmake --preset native && cmake --build --preset native --target media")
endif()
enable_language(RC)
configure_file(win/velmorra.rc.in velmorra.rc @ONLY)
add_library(velmorra_resources OBJECT ${CMAKE_CURRENT_BINARY_DIR}/velmorra.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/velmorra.rc PROPERTIES OBJECT_DEPENDS
                            "${VELMORRA_WINDOWS_ICON}")
target_link_libraries(velmorra PRIVATE velmorra_resources)

# SDL_MAIN_HANDLED: the entry point is our own main (platform/main_win.cpp),
# which reads the command line as UTF-16. __USE_MINGW_ANSI_STDIO: mingw's own
# C99 printf family, which knows %zu and friends (msvcrt's does not).
target_compile_definitions(velmorra_core PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE
                                                SDL_MAIN_HANDLED __USE_MINGW_ANSI_STDIO=1)
# frame_stats.cpp checks its formats with the "printf" archetype, which GCC
# reads as msvcrt's on Windows (no %zu) although the C99 printf above is the
# one called; the Linux build checks those formats.
set_source_files_properties(src/frames/frame_stats.cpp PROPERTIES COMPILE_OPTIONS -Wno-format)
# Everything static, the C and C++ runtimes and winpthread included: the
# program imports only Windows' own DLLs. No symbols (-s): a third of the size.
target_link_options(velmorra PRIVATE -static -static-libgcc -static-libstdc++ -s)

# The Wine test's helper that ends the session under the running demo; it is
# not part of the zip.
add_executable(velmorra_end_session tests/win/end_session.cpp)
target_compile_options(velmorra_end_session PRIVATE ${VELMORRA_WARNINGS})
target_compile_definitions(velmorra_end_session PRIVATE WIN32_LEAN_AND_MEAN UNICODE _UNICODE)
target_link_options(velmorra_end_session PRIVATE -static -s)
