# The layers of src/, bottom to top. A layer's library sees only its own headers and those of
# the layers it links, because each library publishes its folder through an include root of
# its own (a folder in the build tree holding one link to the sources): an include that runs
# up the order names a folder no root holds, and fails to compile.
#
#   platform  (interfaces and pure helpers)      platform/real, platform/sim (backends)
#   state     (the clock's shared state record)
#   almanac
#   screen
#   sound
#   menu
#   core
#
# rodev_add_layer(<target> <folder> [LINKS <library>...] [HEADERS_ONLY <glob>])
#   <folder> is relative to src/. With HEADERS_ONLY, the root links each header matched by
#   <glob> (relative to the folder) instead of the whole folder, so that a folder's subfolders
#   (the platform's backends) stay out of sight of the layers above.
function(rodev_add_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "HEADERS_ONLY" "LINKS;SOURCES")
  set(source_dir ${PROJECT_SOURCE_DIR}/src/${folder})
  set(root ${PROJECT_BINARY_DIR}/include_roots/${target})
  if(NOT layer_SOURCES)
    file(GLOB layer_SOURCES CONFIGURE_DEPENDS ${source_dir}/*.cpp)
  endif()
  add_library(${target} STATIC ${layer_SOURCES})
  rodev_set_options(${target})
  file(REMOVE_RECURSE ${root})
  if(layer_HEADERS_ONLY)
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS ${source_dir}/${layer_HEADERS_ONLY})
    foreach(header ${headers})
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${source_dir} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
  if(layer_LINKS)
    target_link_libraries(${target} PUBLIC ${layer_LINKS})
  endif()
endfunction()
