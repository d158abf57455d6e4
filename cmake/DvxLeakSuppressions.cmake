# The leak checker's suppressions of system libraries (scripts/lsan.supp, the
# one list) compiled into every sanitized program through the checker's
# default-suppressions hook, so a program started by hand behaves as it does
# under the tests and as the optimised build does.
set(dvx_lsan_list ${CMAKE_SOURCE_DIR}/scripts/lsan.supp)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dvx_lsan_list})
file(STRINGS ${dvx_lsan_list} dvx_lsan_lines REGEX "^[a-z_]+:")
list(JOIN dvx_lsan_lines "\\n" DVX_LSAN_SUPPRESSIONS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/lsan_suppressions.cpp.in ${CMAKE_BINARY_DIR}/lsan_suppressions.cpp @ONLY)
add_library(dvx_lsan_suppressions OBJECT ${CMAKE_BINARY_DIR}/lsan_suppressions.cpp)
# Every executable made after this in the build tree, none of the libraries,
# and nothing an installed library asks its users to link.
link_libraries($<BUILD_INTERFACE:$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:dvx_lsan_suppressions>>)
