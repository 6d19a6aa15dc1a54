# The Linux build: SDL2 and SDL2_mixer with the system's GL, the media
# generator, the tests, benchmarks and fuzz targets, and the install tree and
# Debian package.

find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(Threads REQUIRED)

target_link_libraries(velmorra_core PUBLIC
  SDL2::SDL2 SDL2_mixer::SDL2_mixer OpenGL::GL OpenGL::GLU JPEG::JPEG PNG::PNG
  Threads::Threads)

# Where an install puts the demo, relative to the prefix: Debian's places for
# games by default. The installed demo finds its media relative to its own
# directory, so the tree works under any prefix it is installed or moved to.
include(GNUInstallDirs)
set(VELMORRA_INSTALL_BINDIR games CACHE STRING "Directory of the executable, relative to the prefix")
set(VELMORRA_INSTALL_MEDIADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/velmorra
    CACHE STRING "Directory of the pictures and music, relative to the prefix")
foreach(dir IN ITEMS VELMORRA_INSTALL_BINDIR VELMORRA_INSTALL_MEDIADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the install prefix")
  endif()
endforeach()
file(RELATIVE_PATH VELMORRA_MEDIA_FROM_BINARY /prefix/${VELMORRA_INSTALL_BINDIR}
     /prefix/${VELMORRA_INSTALL_MEDIADIR})
set_property(SOURCE src/platform/program_directory_posix.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             VELMORRA_INSTALLED_MEDIA="${VELMORRA_MEDIA_FROM_BINARY}/")

# In the build tree the demo finds its media in data/ beside the executable;
# the media generator also paints the desktop icons, which only an install uses.
set(VELMORRA_DATA_DIR ${CMAKE_BINARY_DIR}/data)
set(VELMORRA_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
file(MAKE_DIRECTORY ${VELMORRA_DATA_DIR})

if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tools/CMakeLists.txt)
  add_subdirectory(tools)
endif()

# An install (and cpack, which installs) takes what the build made instead of
# building every target first: the package needs only the demo, its media and
# documents, which scripts/package.sh builds, not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
add_subdirectory(packaging)
add_subdirectory(bench/support)
add_subdirectory(bench/capture)
add_subdirectory(bench/frame-times)
add_subdirectory(bench/pictures)
add_subdirectory(bench/sphere-deform)
add_subdirectory(bench/sync)
add_subdirectory(bench/live-sync)
if(VELMORRA_FUZZ)
  add_subdirectory(tests/fuzz)
endif()

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests)
endif()
