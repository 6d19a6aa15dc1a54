# The browser build: emscripten compiles the demo with the browser's window,
# GL layer, extension table and sound library, no offline capture, and the
# media packed into one file the page fetches.

include(cmake/library_prefix.cmake)
velmorra_library_prefix(web.sh)
set(VELMORRA_DATA_DIR "${PROJECT_SOURCE_DIR}/build/data" CACHE PATH
    "The media generator's output (the native build's data/)")
set(VELMORRA_FAVICON "${VELMORRA_DATA_DIR}/../icons/32x32/apps/velmorra.png" CACHE FILEPATH
    "The page's icon: the media generator's desktop icon at 32x32")
if(NOT EXISTS "${VELMORRA_DATA_DIR}/loading.jpg" OR NOT EXISTS "${VELMORRA_FAVICON}")
  message(FATAL_ERROR "VELMORRA_DATA_DIR must hold the generated media (build/data), "
                      "with the generated icons beside it (build/icons): "
                      "cmake --preset native && cmake --build --preset native --target media")
endif()

# SDL2 and libjpeg-turbo as scripts/web.sh built them.
set(SDL2_DIR "${VELMORRA_LIBRARIES}/lib/cmake/SDL2")
set(JPEG_INCLUDE_DIR "${VELMORRA_LIBRARIES}/include" CACHE PATH "" FORCE)
set(JPEG_LIBRARY "${VELMORRA_LIBRARIES}/lib/libjpeg.a" CACHE FILEPATH "" FORCE)
find_package(SDL2 REQUIRED CONFIG)
find_package(JPEG REQUIRED)
target_link_libraries(velmorra_core PUBLIC SDL2::SDL2-static JPEG::JPEG)

set(platform ${PROJECT_SOURCE_DIR}/src/platform)
target_compile_options(velmorra_core PUBLIC -include${platform}/cxx_compat_web.h)
# Every source sees the GL names routed to the layer, except the layer itself.
set(routed ${VELMORRA_CORE_SOURCES} ${VELMORRA_CORE_SOURCES_ENTRY})
list(REMOVE_ITEM routed ${platform}/gl_layer_web.cpp)
set_source_files_properties(${routed} PROPERTIES COMPILE_OPTIONS -include${platform}/gl_compat_web.h)
# The page has no installed tree: the media are always the data/ beside the
# program.
set_property(SOURCE src/platform/program_directory_posix.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             VELMORRA_INSTALLED_MEDIA="data/")

# -sASYNCIFY lets the blocking main loop yield to the browser every frame; it
# only instruments the direct calls down to presentFrame and to the sound
# library's wait for the browser's decode (no function pointer leads there),
# which keeps the scenes' code as fast as without it;
# SDL's audio needs the two library functions kept; the media are one package
# fetched before main runs, mounted at /data next to the program's ./data.
target_link_options(velmorra PRIVATE
  -sLEGACY_GL_EMULATION=1
  -sMAX_WEBGL_VERSION=1
  -sASYNCIFY=1
  -sASYNCIFY_IGNORE_INDIRECT=1
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['callMain']"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_funcs.json
  --preload-file "${VELMORRA_DATA_DIR}@/data")
set_target_properties(velmorra PROPERTIES SUFFIX ".js")

# The page, the loading picture it shows while the package downloads, its
# icon and the picture a shared link shows (the demo's title card), copied
# again whenever one of them changes. The page itself is written at configure
# time with the address it is published at, which link previews need in
# front of the picture's name.
set(VELMORRA_PAGE_URL "" CACHE STRING
    "The address the page is published at, ending in /, for link previews (empty: relative)")
if(VELMORRA_PAGE_URL AND NOT VELMORRA_PAGE_URL MATCHES "^https?://.*/$")
  message(FATAL_ERROR "VELMORRA_PAGE_URL must be an http:// or https:// address ending in /")
endif()
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html
               @ONLY)
set(page_files ${CMAKE_CURRENT_BINARY_DIR}/index.html)
foreach(pair IN ITEMS "${VELMORRA_DATA_DIR}/loading.jpg|loading.jpg"
                      "${VELMORRA_DATA_DIR}/pause1.jpg|preview.jpg"
                      "${VELMORRA_FAVICON}|favicon.png")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 name)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${CMAKE_CURRENT_BINARY_DIR}/${name}
    DEPENDS ${from} VERBATIM)
  list(APPEND page_files ${CMAKE_CURRENT_BINARY_DIR}/${name})
endforeach()
add_custom_target(page ALL DEPENDS ${page_files})
