# Installing libdarvex so that a program outside this tree can use it:
# headers under include/darvex/ (a host writes #include <darvex/context.h>),
# the static libraries, a CMake package (find_package(darvex) gives
# darvex::darvex) and a pkg-config file (pkg-config --cflags --libs darvex).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Every dvx_ library `target` links, found through the link lists, so that
# a layer added to libdarvex is installed without another list to keep.
function(dvx_linked_parts target out)
  set(parts ${target})
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^dvx_" AND TARGET ${link} AND NOT link IN_LIST parts)
        list(APPEND parts ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${parts} PARENT_SCOPE)
endfunction()

function(dvx_install_library target)
  dvx_linked_parts(${target} parts)
  # A library built with the sanitizers needs their run time in every
  # program that links it.
  if(DVX_SANITIZE)
    target_link_options(${target} INTERFACE -fsanitize=address,undefined)
    set(sanitize_flags "-fsanitize=address,undefined")
  endif()

  set(libraries "")
  foreach(part IN LISTS parts)
    get_target_property(type ${part} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND libraries "-l${part}")
    endif()
    # The part's own headers, without the tests' helpers.
    get_target_property(dir ${part} SOURCE_DIR)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${dir})
    file(GLOB headers ${dir}/*.h)
    list(FILTER headers EXCLUDE REGEX "_test_support\\.h$")
    # The window backend's other headers are SDL's business alone.
    if(folder STREQUAL "device/sdl")
      set(headers ${dir}/sdl_backend.h)
    endif()
    install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/darvex/${folder})
  endforeach()
  install(TARGETS ${parts} EXPORT darvexTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(EXPORT darvexTargets NAMESPACE darvex:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/darvex)

  set(config_dir ${CMAKE_BINARY_DIR}/darvex-package)
  configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/darvexConfig.cmake.in
                                ${config_dir}/darvexConfig.cmake
                                INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/darvex)
  write_basic_package_version_file(${config_dir}/darvexConfigVersion.cmake COMPATIBILITY SameMinorVersion)
  install(FILES ${config_dir}/darvexConfig.cmake ${config_dir}/darvexConfigVersion.cmake
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/darvex)

  # The libraries need each other in no fixed order, so the linker is told
  # to go round them until nothing is left open.
  list(JOIN libraries " " libraries)
  file(RELATIVE_PATH prefix_from_pc /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/darvex.pc.in ${config_dir}/darvex.pc @ONLY)
  install(FILES ${config_dir}/darvex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
