# Installing libdarvex so that a program outside this tree can use it:
# headers under include/darvex/ (a host writes #include <darvex/context.h>
# and <darvex/editor/editform.h>), the static libraries, a CMake package
# (find_package(darvex) gives darvex::darvex) and a pkg-config file
# (pkg-config --cflags --libs darvex). What a user needs comes from the
# targets themselves: their file sets, compile features and options.
include(DvxLinks)
include(CMakePackageConfigHelpers)

# A usage requirement of `target` as an installed user sees it: the
# $<INSTALL_INTERFACE:...> values, without the build tree's.
function(dvx_installed_property target property out)
  get_target_property(values ${target} ${property})
  if(NOT values)
    set(values "")
  endif()
  list(TRANSFORM values REPLACE "^\\$<INSTALL_INTERFACE:(.*)>$" "\\1")
  list(FILTER values EXCLUDE REGEX "^\\$<BUILD_INTERFACE:")
  list(JOIN values " " values)
  set(${out} "${values}" PARENT_SCOPE)
endfunction()

function(dvx_install_library target)
  # A library built with the sanitizers needs them in every program that
  # links it: their run time to link, and the same checks in its callers.
  if(DVX_SANITIZE)
    list(TRANSFORM DVX_SANITIZE_COMPILE REPLACE "(.+)" "$<INSTALL_INTERFACE:\\1>" OUTPUT_VARIABLE compile)
    list(TRANSFORM DVX_SANITIZE_LINK REPLACE "(.+)" "$<INSTALL_INTERFACE:\\1>" OUTPUT_VARIABLE link)
    target_compile_options(${target} INTERFACE ${compile})
    target_link_options(${target} INTERFACE ${link})
  endif()

  dvx_link_order(${target} parts)
  install(TARGETS ${parts} EXPORT darvexTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT darvexTargets NAMESPACE darvex:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/darvex)

  # The header every host starts with, also by the engine's name alone.
  set(config_dir ${CMAKE_BINARY_DIR}/darvex-package)
  file(CONFIGURE OUTPUT ${config_dir}/context.h CONTENT [[#pragma once
// The one Context a host creates: #include <darvex/context.h>.
#include "darvex/context.h"
]])
  install(FILES ${config_dir}/context.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/darvex)

  configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/darvexConfig.cmake.in
                                ${config_dir}/darvexConfig.cmake
                                INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/darvex)
  write_basic_package_version_file(${config_dir}/darvexConfigVersion.cmake COMPATIBILITY SameMinorVersion)
  install(FILES ${config_dir}/darvexConfig.cmake ${config_dir}/darvexConfigVersion.cmake
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/darvex)

  # pkg-config: the same requirements, the libraries in link order.
  set(libraries "")
  foreach(part IN LISTS parts)
    get_target_property(type ${part} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND libraries "-l${part}")
    endif()
  endforeach()
  list(JOIN libraries " " libraries)
  get_target_property(features ${target} INTERFACE_COMPILE_FEATURES)
  list(FILTER features INCLUDE REGEX "^cxx_std_")
  string(REGEX REPLACE "^cxx_std_" "-std=c++" standard "${features}")
  dvx_installed_property(${target} INTERFACE_COMPILE_OPTIONS compile_options)
  dvx_installed_property(${target} INTERFACE_LINK_OPTIONS link_options)
  file(RELATIVE_PATH prefix_from_pc /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/darvex.pc.in ${config_dir}/darvex.pc @ONLY)
  install(FILES ${config_dir}/darvex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
