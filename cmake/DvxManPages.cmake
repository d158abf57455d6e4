# dvx_man_page(PROGRAM SUMMARY "what it is" SEE_ALSO other [COMMANDS])
# makes the manual page PROGRAM(1) at build time from the program's own
# --help, with help2man, and installs it in share/man/man1. It points to
# the page other(1); with COMMANDS it also holds, under COMMANDS, the
# --help of every command the program's --help lists, so that `man dvk`
# shows them all.
find_program(DVX_HELP2MAN help2man REQUIRED)

function(dvx_man_page program)
  cmake_parse_arguments(ARG "COMMANDS" "SUMMARY;SEE_ALSO" "" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/man)
  set(page ${dir}/${program}.1)
  set(sections ${dir}/${program}.h2m)
  set(commands 0)
  if(ARG_COMMANDS)
    set(commands 1)
  endif()
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DCOMMANDS=${commands}
            -DSEE_ALSO=${ARG_SEE_ALSO} -DOUTPUT=${sections}
            -P ${CMAKE_SOURCE_DIR}/cmake/man_sections.cmake
    COMMAND ${DVX_HELP2MAN} --no-info --no-discard-stderr --name ${ARG_SUMMARY}
            --version-string ${PROJECT_VERSION} --include ${sections} --output ${page} $<TARGET_FILE:${program}>
    DEPENDS ${program} ${CMAKE_SOURCE_DIR}/cmake/man_sections.cmake
    COMMENT "Making the manual page ${program}(1)"
    VERBATIM)
  add_custom_target(${program}_man ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
