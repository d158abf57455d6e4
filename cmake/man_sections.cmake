# cmake -DPROGRAM=path -DCOMMANDS=0|1 -DSEE_ALSO=name -DOUTPUT=file -P man_sections.cmake
# writes the sections help2man adds to PROGRAM's manual page (--include):
# SEE ALSO the page name(1), and with COMMANDS=1 a COMMANDS section holding
# the --help of each command PROGRAM --help lists under Subcommands, word
# for word.
get_filename_component(name ${PROGRAM} NAME)

# Text as roff shows it as it is: backslashes escaped, minus signs kept
# (not hyphens), no line taken for a request.
function(roff_text text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(sections "[SEE ALSO]\n.BR ${SEE_ALSO} (1)\n")
if(COMMANDS)
  execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed")
  endif()
  string(REGEX REPLACE ".*\nSubcommands:\n" "" listed "${help}")
  string(REGEX MATCHALL "(^|\n)  [a-z]+" commands "${listed}")
  if(NOT commands)
    message(FATAL_ERROR "${PROGRAM} --help lists no commands")
  endif()
  string(APPEND sections "[COMMANDS]\nEach command's own --help.\n")
  foreach(command IN LISTS commands)
    string(STRIP "${command}" command)
    execute_process(COMMAND ${PROGRAM} ${command} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${PROGRAM} ${command} --help failed")
    endif()
    string(REPLACE "${PROGRAM}" "${name}" text "${text}")  # the usage names the program, not the build's path
    roff_text("${text}" text)
    string(APPEND sections ".SS \"${name} ${command}\"\n.nf\n${text}.fi\n")
  endforeach()
endif()
file(WRITE ${OUTPUT} "${sections}")
