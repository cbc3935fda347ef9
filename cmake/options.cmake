# Compiler settings shared by every target of the project.
function(rodev_set_options target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow
    # Binary32 stores with binary64 intermediates only work when nothing fuses or reorders.
    -ffp-contract=off -fno-fast-math)
  if(RODEV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(RODEV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The C++ runtime: shared by default, as distributions link it (one copy to update, pages
# shared with every other C++ program); static on request, for a binary that runs on a machine
# without the same runtime.
function(rodev_link_runtime target)
  if(RODEV_STATIC_RUNTIME AND NOT RODEV_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# CMake takes CXXFLAGS and LDFLAGS from the environment at the first configure; CPPFLAGS it
# leaves alone, so it is kept here, the same way, for every compilation.
set(RODEV_CPPFLAGS "$ENV{CPPFLAGS}"
    CACHE STRING "Preprocessor flags for every compilation (CPPFLAGS at the first configure)")
if(RODEV_CPPFLAGS)
  separate_arguments(rodev_cppflags UNIX_COMMAND "${RODEV_CPPFLAGS}")
  add_compile_options(${rodev_cppflags})
endif()
