# The browser and Windows builds are projects of their own: --version prints
# the version the main project names, read from its project() line.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt velmorra_project_line
     REGEX "^project\\(velmorra VERSION")
string(REGEX REPLACE ".*VERSION ([0-9.]+).*" "\\1" velmorra_version "${velmorra_project_line}")
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/../src/shell/options.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS VELMORRA_VERSION="${velmorra_version}")
