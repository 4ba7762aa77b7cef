# Compiler launcher, linker and warning flags shared by every target.
find_program(VL_CCACHE ccache)
if(VL_CCACHE)
  # Precompiled headers need these sloppiness settings to hit the cache.
  set(_launcher ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" ${VL_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

find_program(VL_LLD ld.lld)
if(VL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# GCC 12 reports false maybe-uninitialized warnings in Qt and std::optional code at -O2.
set(VL_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-maybe-uninitialized)
if(VL_WERROR)
  list(APPEND VL_WARNINGS -Werror)
endif()

if(VL_SANITIZE)
  # Undefined behaviour stops the program like an address error does, so a test cannot pass over it.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
