# dvx_add_form_library(NAME OUTPUT lib.DVK SOURCES a.form.toml ... [DEPENDS files...])
# builds the form library OUTPUT from form sources at build time, with the
# dvk built in this tree, as target NAME (part of `all`). The library holds
# exactly the members the sources make: it is made anew, so a source taken
# out takes its members with it. DEPENDS names further files the sources
# use, such as base pictures, so that changing them rebuilds the library.
function(dvx_add_form_library name)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_OUTPUT OR NOT ARG_SOURCES)
    message(FATAL_ERROR "dvx_add_form_library(${name}) needs OUTPUT and SOURCES")
  endif()
  set(sources "")
  foreach(s IN LISTS ARG_SOURCES)
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${abs})
  endforeach()
  get_filename_component(output ${ARG_OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${output}
    COMMAND $<TARGET_FILE:dvk> build ${sources} -o ${output}
    DEPENDS dvk ${sources} ${ARG_DEPENDS}
    COMMENT "Building form library ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${output})
endfunction()
