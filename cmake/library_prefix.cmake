# The browser and Windows builds link libraries cross-built from Debian's
# sources into a cache by scripts/web.sh and scripts/windows.sh, which pass the
# cache's prefix as VELMORRA_LIBRARIES. Configured without it (cmake --preset
# by hand), the build asks the script for the prefix, which builds the
# libraries first when the cache lacks them.
function(velmorra_library_prefix script)
  set(VELMORRA_LIBRARIES "" CACHE PATH
      "Prefix of the libraries built for this platform (scripts/${script} --libraries-only prints it)")
  if(NOT VELMORRA_LIBRARIES)
    message(STATUS "Asking scripts/${script} --libraries-only for the libraries")
    execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/${script} --libraries-only
                    OUTPUT_VARIABLE output OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "scripts/${script} --libraries-only failed (${result})")
    endif()
    # The prefix is the script's last line of output.
    string(REGEX REPLACE ".*\n" "" output "${output}")
    set_property(CACHE VELMORRA_LIBRARIES PROPERTY VALUE "${output}")
  endif()
  if(NOT EXISTS "${VELMORRA_LIBRARIES}/.complete")
    message(FATAL_ERROR "VELMORRA_LIBRARIES (${VELMORRA_LIBRARIES}) holds no finished library "
                        "build: scripts/${script} --libraries-only makes one and prints its prefix")
  endif()
endfunction()
