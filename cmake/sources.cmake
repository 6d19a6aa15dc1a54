# The demo's sources by the platforms that build them, relative to src/. A
# platform's build takes the lists that name it; nothing is globbed, so a new
# file goes into the one list of the platforms it serves.

# Every platform: the effects, the timeline, the scenes' GL, the sound's
# decoding and the shell's loops.
set(VELMORRA_SOURCES_ALL
  base/render_config.cpp
  effects/bitmap_environment.cpp
  effects/box.cpp
  effects/spheres.cpp
  effects/spike.cpp
  effects/tunnel.cpp
  effects/twist.cpp
  gfx/fog.cpp
  gfx/gl_state.cpp
  gfx/projection.cpp
  gfx/sphere.cpp
  gfx/textured_box.cpp
  media/jpeg.cpp
  media/texture.cpp
  platform/clock.cpp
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
  presentation/sprite.cpp
  sequence/cut_list.cpp
  sequence/effect_builds.cpp
  sequence/timeline.cpp
  shell/capture_loop.cpp
  shell/capture_schedule.cpp
  shell/demo_clock.cpp
  shell/demo_context.cpp
  shell/entry.cpp
  shell/frame_lead.cpp
  shell/frame_stats.cpp
  shell/heard_music_clock.cpp
  shell/live_clock.cpp
  shell/main_loop.cpp
  shell/music_clock.cpp
  shell/options.cpp
  shell/startup.cpp
  shell/video_output.cpp
  sound/mpeg_audio.cpp
  sound/music_stream.cpp
  sound/sound_checks.cpp
  sound/sound_errors.cpp)

# Linux and the browser: POSIX's program directory, files, signals, messages
# and memory, and SDL's audio latency.
set(VELMORRA_SOURCES_POSIX
  media/file_reading.cpp
  platform/audio_latency.cpp
  platform/file_opening_posix.cpp
  platform/frame_memory.cpp
  platform/headless.cpp
  platform/interrupt.cpp
  platform/message_output.cpp
  platform/program_directory.cpp)

# Linux and Windows: SDL's window and GL extension lookup, SDL_mixer's sound
# library, and capture's frame writer with its PNG files.
set(VELMORRA_SOURCES_DESKTOP
  media/png_file.cpp
  platform/gl_extensions.cpp
  platform/window.cpp
  shell/frame_writer.cpp
  shell/png_directory_writer.cpp
  sound/sound_library.cpp)

# Linux alone: ffmpeg fed through a pipe, output files put in place by rename
# and guarded by flock, the audio thread's POSIX priority, and the libraries'
# lines caught on glibc's stderr.
set(VELMORRA_SOURCES_LINUX
  platform/library_lines_posix.cpp
  platform/output_files_posix.cpp
  platform/thread_priority_posix.cpp
  shell/encoder_arguments.cpp
  shell/encoder_progress.cpp
  shell/pipe_feeder.cpp
  shell/video_container.cpp
  shell/video_writer.cpp)

# The browser alone: its window, GL layer and extension table, Web Audio's
# sound library and a capture that says it is not offered.
set(VELMORRA_SOURCES_BROWSER
  platform/web/gl_extensions_web.cpp
  platform/web/gl_layer.cpp
  platform/web/thread_priority_web.cpp
  platform/web/window_web.cpp
  shell/web/frame_writer_web.cpp
  sound/web/sound_library_web.cpp)

# Windows alone: its program directory, files, console and messages, ending
# cleanly, WASAPI's latency, and the entry point that reads UTF-16.
set(VELMORRA_SOURCES_WINDOWS
  media/win/file_reading_win.cpp
  platform/win/audio_latency_win.cpp
  platform/win/console_win.cpp
  platform/win/file_opening_win.cpp
  platform/win/frame_memory_win.cpp
  platform/win/headless_win.cpp
  platform/win/interrupt_win.cpp
  platform/win/library_lines_win.cpp
  platform/win/message_win.cpp
  platform/win/output_files_win.cpp
  platform/win/program_directory_win.cpp
  platform/win/thread_priority_win.cpp
  shell/win/video_writer_win.cpp)

# The entry points, outside the core library the tests link.
set(VELMORRA_ENTRY_POSIX shell/main.cpp)
set(VELMORRA_ENTRY_WINDOWS shell/win/main_win.cpp)

# Which lists each platform builds.
set(VELMORRA_LISTS_linux ALL POSIX DESKTOP LINUX)
set(VELMORRA_LISTS_browser ALL POSIX BROWSER)
set(VELMORRA_LISTS_windows ALL DESKTOP WINDOWS)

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
  foreach(list IN ITEMS ALL POSIX DESKTOP LINUX BROWSER WINDOWS)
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
