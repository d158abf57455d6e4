# Every test is named AREA.NAME, AREA being the layer or program it tests
# (forms, records, dvk, demo, fuzz, darvex for the whole package), and
# labelled by kind so `ctest -L KIND` runs just those: unit (the gtest
# programs), cli (a program run from a script), window (a real window under
# an X server of the test's own), db (records in a database), fuzz (the kept
# fuzz findings and the random events), install (the installed package).

# dvx_shell_tests(AREA PROGRAM): each tests/*.sh of the folder becomes the
# test AREA.NAME, run as `sh SCRIPT PROGRAM` with DVX_SOURCE_DIR set; exit
# status 77 skips it. A script named *window* is a window test, the others
# cli tests; records* ones are db tests as well.
function(dvx_shell_tests area program)
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.sh)
  foreach(script IN LISTS scripts)
    get_filename_component(name ${script} NAME_WE)
    if(name MATCHES "window")
      set(labels window)
    else()
      set(labels cli)
    endif()
    if(name MATCHES "^records")
      list(APPEND labels db)
    endif()
    add_test(NAME ${area}.${name} COMMAND sh ${script} $<TARGET_FILE:${program}>
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${area}.${name} PROPERTIES ENVIRONMENT "DVX_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
                                                    SKIP_RETURN_CODE 77 LABELS "${labels}")
  endforeach()
endfunction()
