# The layer order as the targets declare it: for every folder of the tree,
# the folders its sources may include besides their own, which are those of
# the targets its own targets link, directly or through what those pass on
# to their users. dvx_write_layers runs once every folder is read and
# writes them, a folder a line ("calc: device forms"), into
# darvex/layers.txt of the build, which darvex/layers_test.cpp checks every
# include of the tree against. Tests and benchmarks (*_tests, *_bench) are
# left out: they link what they run on, and the test grants them backends.
include(DvxLinks)

# Every target defined in `dir` and the folders below it.
function(dvx_tree_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    dvx_tree_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The folders of the tree, relative to its root, that hold `target`'s own
# files: first the folder defining it, then those of its sources (not what
# the build makes).
function(dvx_target_folders target out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(paths ${dir}/.)
  foreach(source IN LISTS sources)
    if(source AND NOT source MATCHES "^\\$<")
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      list(APPEND paths ${path})
    endif()
  endforeach()
  set(folders "")
  foreach(path IN LISTS paths)
    get_filename_component(folder ${path} DIRECTORY)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${folder})
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE generated)
    if(folder AND NOT folder MATCHES "^\\.\\./" AND NOT generated)
      list(APPEND folders ${folder})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

function(dvx_write_layers)
  dvx_tree_targets(${CMAKE_SOURCE_DIR} targets)
  set(all_folders "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY" OR target MATCHES "_(tests|bench)$")
      continue()
    endif()
    # What it links itself, and then what each of those passes on.
    dvx_direct_links(${target} LINK_LIBRARIES queue)
    dvx_direct_links(${target} INTERFACE_LINK_LIBRARIES interface)
    list(APPEND queue ${interface})
    set(reached "")
    while(queue)
      list(POP_FRONT queue next)
      if(NOT next IN_LIST reached)
        list(APPEND reached ${next})
        dvx_direct_links(${next} INTERFACE_LINK_LIBRARIES more PUBLIC_ONLY)
        list(APPEND queue ${more})
      endif()
    endwhile()
    # Its folder may also include the folders of its own sources elsewhere
    # (dvx_fontgen compiles a file of device/ into the converter device/
    # needs).
    dvx_target_folders(${target} may)
    list(POP_FRONT may home)
    foreach(linked IN LISTS reached)
      dvx_target_folders(${linked} folders)
      list(APPEND may ${folders})
    endforeach()
    list(APPEND all_folders ${home})
    list(APPEND "may_${home}" ${may})
  endforeach()
  list(REMOVE_DUPLICATES all_folders)
  list(SORT all_folders)
  set(content "")
  foreach(folder IN LISTS all_folders)
    set(may ${may_${folder}})
    list(REMOVE_DUPLICATES may)
    list(REMOVE_ITEM may ${folder})
    list(SORT may)
    list(JOIN may " " may)
    string(APPEND content "${folder}: ${may}\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/darvex/layers.txt CONTENT "${content}")
endfunction()
