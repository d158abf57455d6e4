# Helpers shared by every folder: warning flags, one library per folder,
# its tests and its benchmarks, found by file name so that adding a unit
# never means editing a list.

function(dvx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12's optimiser reports string concatenation inside libstdc++ as an
  # overlapping memcpy: a known false positive, fixed in GCC 13.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
  endif()
endfunction()

# The headers of the layers as a host of the installed engine names them,
# <darvex/editor/editform.h>: the base of their file sets is a folder whose
# "darvex" is the source tree, so that installed under include/ they keep
# their folders behind the one name, and only include/ goes on a host's
# include path (never include/darvex, where another package's calc/ or
# forms/ could meet ours).
set(DVX_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${DVX_INCLUDE_ROOT})
file(CREATE_LINK ${CMAKE_SOURCE_DIR} ${DVX_INCLUDE_ROOT}/darvex SYMBOLIC)

# dvx_layer(NAME DEPENDS lib... [PROGRAMS file.cpp...] [HEADERS file.h...]
#           [TEST_LABELS label...])
# builds the folder's *.cpp (not *_test.cpp, *_bench.cpp, main.cpp or the
# PROGRAMS, the files holding a program's main) into library NAME, its
# *_test.cpp into NAME_tests and, with DVX_BENCH, its *_bench.cpp into
# NAME_bench. The library carries what its users need: C++20, the source
# tree as include directory, and its headers (HEADERS, or every *.h but the
# tests' *_test_support.h) as the file set installed with it. Its tests are
# named LAYER.Suite.Case (LAYER is NAME without dvx_) and labelled unit and
# the TEST_LABELS.
function(dvx_layer name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS;TEST_DEPENDS;PROGRAMS;HEADERS;TEST_LABELS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(sources "")
  set(tests "")
  set(benches "")
  list(TRANSFORM ARG_PROGRAMS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  foreach(f IN LISTS all)
    get_filename_component(base ${f} NAME)
    if(base STREQUAL "main.cpp" OR f IN_LIST ARG_PROGRAMS)
      continue()
    elseif(f MATCHES "_test\\.cpp$")
      list(APPEND tests ${f})
    elseif(f MATCHES "_bench\\.cpp$")
      list(APPEND benches ${f})
    else()
      list(APPEND sources ${f})
    endif()
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    dvx_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
  target_compile_features(${name} ${scope} cxx_std_20)
  target_include_directories(${name} ${scope} $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>)
  if(ARG_HEADERS)
    list(TRANSFORM ARG_HEADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE headers)
  else()
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER headers EXCLUDE REGEX "_test_support\\.h$")
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  list(TRANSFORM headers REPLACE ".*/" "${DVX_INCLUDE_ROOT}/darvex/${folder}/")
  if(headers)
    target_sources(${name} ${scope} FILE_SET HEADERS BASE_DIRS ${DVX_INCLUDE_ROOT} FILES ${headers})
  endif()
  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPENDS} GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name}_tests PRIVATE
      DVX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" DVX_BINARY_DIR="${CMAKE_BINARY_DIR}")
    dvx_warnings(${name}_tests)
    # GCC 12's optimiser reports std::vector<uint8_t>::insert, which the
    # tests use to assemble byte fixtures, as writing out of bounds: its
    # known false positives inside libstdc++'s inlined memmove.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${name}_tests PRIVATE
        $<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread>)
    endif()
    # A parameterised case is named by its index or its name generator, not
    # by gtest's print of its value (bytes of the heap, hundreds long).
    string(REGEX REPLACE "^dvx_" "" area ${name})
    gtest_discover_tests(${name}_tests WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         TEST_PREFIX ${area}. NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60)
    # Labelled once they are found: discovery's own PROPERTIES would split a
    # list of labels into properties of their own.
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests_labels.cmake)
    string(JOIN ";" labels unit ${ARG_TEST_LABELS})
    file(WRITE ${labels_file} "if(DEFINED ${name}_tests_TESTS)\n"
         "  set_tests_properties(\${${name}_tests_TESTS} PROPERTIES LABELS \"${labels}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
  endif()
  if(DVX_BENCH AND benches)
    add_executable(${name}_bench ${benches})
    target_link_libraries(${name}_bench PRIVATE ${name} ${ARG_TEST_DEPENDS} benchmark::benchmark_main GTest::gtest)
    target_compile_definitions(${name}_bench PRIVATE
      DVX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" DVX_BINARY_DIR="${CMAKE_BINARY_DIR}")
    dvx_warnings(${name}_bench)
    set_property(GLOBAL APPEND PROPERTY DVX_BENCHMARKS ${name}_bench)
  endif()
endfunction()
