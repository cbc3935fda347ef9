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
