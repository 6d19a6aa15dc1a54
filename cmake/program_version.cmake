# The browser and Windows builds are projects of their own: --version prints
# the version the main project names, read from its project() line.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt velmorra_project_line
     REGEX "^project\\(velmorra VERSION")
string(REGEX REPLACE ".*VERSION ([0-9.]+).*" "\\1" velmorra_version "${velmorra_project_line}")
get_filename_component(velmorra_options_source ${CMAKE_CURRENT_LIST_DIR}/../src/shell/options.cpp
                       ABSOLUTE)
set_property(SOURCE ${velmorra_options_source} APPEND PROPERTY
             COMPILE_DEFINITIONS VELMORRA_VERSION="${velmorra_version}")
