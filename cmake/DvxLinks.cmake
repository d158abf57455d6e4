# What the targets of the tree link, read from their link lists: the one
# declaration of how the layers stand on each other (each folder's
# dvx_layer DEPENDS), which the installed libraries and the layer test
# both follow.

# The tree's own targets (not imported ones) that `target` links directly,
# as its LINK_LIBRARIES or, for what a user of it gets, its
# INTERFACE_LINK_LIBRARIES list them. PUBLIC_ONLY leaves
# out a static library's private ones, which its users link but never see.
function(dvx_direct_links target property out)
  cmake_parse_arguments(ARG "PUBLIC_ONLY" "" "" ${ARGN})
  get_target_property(links ${target} ${property})
  set(found "")
  foreach(link IN LISTS links)
    if(link MATCHES "^\\$<LINK_ONLY:(.*)>$")
      if(ARG_PUBLIC_ONLY)
        continue()
      endif()
      set(link ${CMAKE_MATCH_1})
    endif()
    if(TARGET "${link}")
      get_target_property(imported ${link} IMPORTED)
      if(NOT imported)
        list(APPEND found ${link})
      endif()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# `target` and every library it links, each before those it links (a
# depth-first walk, each target put in front once its links are in), so
# that a linker reading them once in this order finds every symbol.
function(dvx_link_order target out)
  dvx_link_order_visit(${target})
  set(${out} ${dvx_order} PARENT_SCOPE)
endfunction()
function(dvx_link_order_visit target)
  if(target IN_LIST dvx_seen)
    return()
  endif()
  list(APPEND dvx_seen ${target})
  dvx_direct_links(${target} INTERFACE_LINK_LIBRARIES links)
  foreach(link IN LISTS links)
    dvx_link_order_visit(${link})
  endforeach()
  list(PREPEND dvx_order ${target})
  set(dvx_seen ${dvx_seen} PARENT_SCOPE)
  set(dvx_order ${dvx_order} PARENT_SCOPE)
endfunction()
