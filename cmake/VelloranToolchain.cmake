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
if(VL_ODR_CHECK)
  # A build for one check, not a program to run: GCC's LTO link sees every type and declaration of the
  # whole program, and two different ones under one name (two structs TrackRow in vl, say) stop it. Only
  # the bfd linker reads GCC's LTO objects; -O0 -g0 keep the whole-program link short.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "VL_ODR_CHECK needs GCC")
  endif()
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON) # -flto=auto -fno-fat-lto-objects, archives by gcc-ar
  set(_vl_odr_errors -Werror=odr -Werror=lto-type-mismatch)
  add_compile_options(-O0 -g0 ${_vl_odr_errors})
  add_link_options(-fuse-ld=bfd -O0 -g0 ${_vl_odr_errors})
elseif(VL_LLD)
  add_link_options(-fuse-ld=lld)
endif()
if(NOT VL_ODR_CHECK)
  # Compressed debug sections: every test binary carries the whole program's debug information, and the builds
  # of a full check together would otherwise need over 15 GB of disk.
  add_compile_options(-gz)
  add_link_options(-gz)
  # The presets ask for line tables only (-g1): enough for a backtrace, a sanitizer report and a profile, and a
  # third of an optimised file's compile time less than full debug information. The installed program is
  # stripped either way. A build of one's own may set VL_DEBUG_INFO=-g for a debugger's view of variables.
  set(VL_DEBUG_INFO "" CACHE STRING "Debug information level that replaces the build type's -g (for example -g1)")
  if(VL_DEBUG_INFO)
    add_compile_options(${VL_DEBUG_INFO})
  endif()
endif()

set(VL_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter
    -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false maybe-uninitialized warnings in Qt and std::optional code at -O2.
  list(APPEND VL_WARNINGS -Wno-maybe-uninitialized)
endif()
if(VL_WERROR)
  list(APPEND VL_WARNINGS -Werror)
endif()

# Every text conversion between bytes and QString names its encoding, no URL is parsed from a bare string, a
# concatenation builds one string and no Qt foreach, for the whole tree: the string builder changes what an inline
# function of a header returns, so every target must see the same definitions. A concatenation kept in `auto`
# holds references to its operands; name the type (QString, QByteArray) wherever one is stored or returned.
set(VL_STRICT_TEXT_DEFINITIONS QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER QT_NO_FOREACH)
add_compile_definitions(${VL_STRICT_TEXT_DEFINITIONS})

if(VL_FUZZ)
  # Every library the targets reach is instrumented for libFuzzer's coverage; the fuzzers run under the
  # sanitizers.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VL_FUZZ needs clang (libFuzzer)")
  endif()
  set(VL_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(VL_SANITIZE)
  # Undefined behaviour stops the program like an address error does, so a test cannot pass over it. GCC's
  # "undefined" leaves out a double converted to an integer it does not fit.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()
