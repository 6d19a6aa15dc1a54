# The demo's sources by the platforms that build them, relative to src/. A
# platform's build takes the lists that name it; nothing is globbed, so a new
# file goes into the one list of the platforms it serves. A file's suffix says
# which interface it needs: _posix (Linux, and the browser where emscripten
# has the calls), _native (SDL's desktop window, SDL_mixer, libpng: Linux and
# Windows), _win, _web; unmarked files build everywhere but where a list
# below leaves them to one platform.

# Every platform: the effects, the timeline, the scenes' GL, the sound's
# decoding, the frame loop, the shell and the capture's schedule.
set(VELMORRA_SOURCES_ALL
  base/render_config.cpp
  capture/capture_loop.cpp
  capture/capture_options.cpp
  capture/capture_progress.cpp
  capture/capture_schedule.cpp
  capture/frame_list.cpp
  capture/video_output.cpp
  effects/bitmap_environment.cpp
  effects/bitmap_environment_shots.cpp
  effects/box.cpp
  effects/box_shots.cpp
  effects/spheres.cpp
  effects/spheres_shots.cpp
  effects/spike.cpp
  effects/spike_shots.cpp
  effects/tunnel.cpp
  effects/tunnel_shots.cpp
  effects/twist.cpp
  effects/twist_shots.cpp
  frames/frame_loop.cpp
  frames/frame_stats.cpp
  gfx/fog.cpp
  gfx/gl_state.cpp
  gfx/projection.cpp
  gfx/sphere.cpp
  gfx/textured_box.cpp
  media/jpeg.cpp
  media/texture.cpp
  platform/clock.cpp
  platform/demo_clock.cpp
  platform/file_opening.cpp
  platform/gl_extension_pointers.cpp
  platform/library_warnings.cpp
  platform/message.cpp
  platform/program_paths.cpp
  platform/signal_name.cpp
  platform/wide_text.cpp
  platform/window_common.cpp
  presentation/overlay_catalogue.cpp
  presentation/overlay_scenes.cpp
  presentation/overlay_shots.cpp
  presentation/sprite.cpp
  sequence/cut_list.cpp
  sequence/effect_builds.cpp
  sequence/running_order.cpp
  sequence/timeline.cpp
  shell/cut_wait.cpp
  shell/demo_context.cpp
  shell/entry.cpp
  shell/frame_lead.cpp
  shell/heard_music_clock.cpp
  shell/live_clock.cpp
  shell/main_loop.cpp
  shell/music_clock.cpp
  shell/options.cpp
  shell/startup.cpp
  sound/mpeg_audio.cpp
  sound/music_stream.cpp
  sound/sound_checks.cpp
  sound/sound_errors.cpp)

# Linux and the browser: POSIX's program directory, files, signals, messages
# and memory, and SDL's audio latency (Windows has WASAPI's).
set(VELMORRA_SOURCES_POSIX
  media/file_reading_posix.cpp
  platform/audio_latency.cpp
  platform/file_opening_posix.cpp
  platform/frame_memory_posix.cpp
  platform/headless_posix.cpp
  platform/interrupt_posix.cpp
  platform/message_output_posix.cpp
  platform/program_directory_posix.cpp)

# Linux and Windows: SDL's window and GL extension lookup, SDL_mixer's sound
# library, and capture's frame writer with its PNG files.
set(VELMORRA_SOURCES_NATIVE
  capture/frame_writer_native.cpp
  capture/png_directory_writer_native.cpp
  media/png_file_native.cpp
  platform/gl_extensions_native.cpp
  platform/window_native.cpp
  sound/sound_library_native.cpp)

# Linux alone: ffmpeg started on a pipe and fed, its arguments and progress,
# output files put in place by rename and guarded by flock, the audio thread's
# POSIX priority, and the libraries' lines caught on glibc's stderr.
set(VELMORRA_SOURCES_LINUX
  capture/encoder_arguments.cpp
  capture/encoder_progress.cpp
  capture/pipe_feeder.cpp
  capture/video_container.cpp
  capture/video_writer_posix.cpp
  platform/library_lines_posix.cpp
  platform/output_files_posix.cpp
  platform/process_posix.cpp
  platform/thread_priority_posix.cpp)

# The browser alone: its window, GL layer and extension table, thread
# priority, Web Audio's sound library and a capture that says it is not
# offered.
set(VELMORRA_SOURCES_BROWSER
  capture/frame_writer_web.cpp
  platform/gl_extensions_web.cpp
  platform/gl_layer_web.cpp
  platform/thread_priority_web.cpp
  platform/window_web.cpp
  sound/sound_library_web.cpp)

# Windows alone: its program directory, files, console and messages, ending
# cleanly, WASAPI's latency, the PATH lookup, and a video capture that says
# it is not offered.
set(VELMORRA_SOURCES_WINDOWS
  capture/video_writer_win.cpp
  media/file_reading_win.cpp
  platform/audio_latency_win.cpp
  platform/console_win.cpp
  platform/file_opening_win.cpp
  platform/frame_memory_win.cpp
  platform/headless_win.cpp
  platform/interrupt_win.cpp
  platform/library_lines_win.cpp
  platform/message_win.cpp
  platform/output_files_win.cpp
  platform/process_win.cpp
  platform/program_directory_win.cpp
  platform/thread_priority_win.cpp)

# The entry points, outside the core library the tests link: Windows' reads
# its command line as UTF-16.
set(VELMORRA_ENTRY_POSIX platform/main.cpp)
set(VELMORRA_ENTRY_WINDOWS platform/main_win.cpp)

# Which lists each platform builds.
set(VELMORRA_LISTS_linux ALL POSIX NATIVE LINUX)
set(VELMORRA_LISTS_browser ALL POSIX BROWSER)
set(VELMORRA_LISTS_windows ALL NATIVE WINDOWS)

# Sets ${out} to the platform's core sources and ${out}_ENTRY to its entry
# point, both as absolute paths.
function(velmorra_platform_sources platform out)
  set(sources)
  foreach(list IN LISTS VELMORRA_LISTS_${platform})
    list(APPEND sources ${VELMORRA_SOURCES_${list}})
  endforeach()
  if(platform STREQUAL "windows")
    set(entry ${VELMORRA_ENTRY_WINDOWS})
  else()
    set(entry ${VELMORRA_ENTRY_POSIX})
  endif()
  list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/src/)
  list(TRANSFORM entry PREPEND ${PROJECT_SOURCE_DIR}/src/)
  set(${out} ${sources} PARENT_SCOPE)
  set(${out}_ENTRY ${entry} PARENT_SCOPE)
endfunction()

# A source file in no list would be built by no platform and fail at link
# time far from its cause: configuring names it instead.
function(velmorra_check_source_lists)
  set(listed ${VELMORRA_ENTRY_POSIX} ${VELMORRA_ENTRY_WINDOWS})
  foreach(list IN ITEMS ALL POSIX NATIVE LINUX BROWSER WINDOWS)
    list(APPEND listed ${VELMORRA_SOURCES_${list}})
  endforeach()
  file(GLOB_RECURSE present RELATIVE ${PROJECT_SOURCE_DIR}/src CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/*.cpp)
  list(REMOVE_ITEM present ${listed})
  if(present)
    list(JOIN present ", " unlisted)
    message(FATAL_ERROR "src/ has sources no platform builds (${unlisted}): "
                        "add each to its list in cmake/sources.cmake")
  endif()
endfunction()
