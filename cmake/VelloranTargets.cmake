# One helper per kind of target, so that each folder's CMakeLists.txt stays a few lines.
#
#   vl_library(<name> [UI] SOURCES ... [DEPS ...])      static library of one subsystem
#   vl_executable(<name> SOURCES ... [DEPS ...])        program in the program folder
#   vl_test(<name> SOURCES ... [DEPS ...])              one GoogleTest executable, registered with CTest; its
#                                                       data/ folder is VL_TEST_DATA_DIR
#   vl_bench(<name> SOURCES ... [DEPS ...])             Google Benchmark executable, never run by CTest
#   vl_fuzz_target(<name> SOURCES ... [DEPS ...] CORPUS dir)
#                                                       libFuzzer target: the fuzzer itself with VL_FUZZ
#                                                       (clang), else a test that feeds it every corpus file
#
# Logic libraries link Qt Core/Gui only; UI libraries may link Qt Widgets. The compiler enforces the split
# because only UI targets see the Widgets include paths.

set(VL_PCH_HEADER ${CMAKE_SOURCE_DIR}/cmake/vl_pch.h)

# One precompiled header for every target: all of them see the same definitions.
function(vl_setup_pch)
  add_library(vl_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/vl_pch.cpp)
  target_link_libraries(vl_pch PUBLIC Qt6::Core)
  target_compile_options(vl_pch PRIVATE ${VL_WARNINGS})
  target_precompile_headers(vl_pch PRIVATE ${VL_PCH_HEADER})
endfunction()

# The test programs' own code is compiled without optimisation, with a header of its own: most of a test's
# compile time went to optimising the framework's expanded macros, which run once. The code under test keeps
# the build's optimisation.
set(VL_TEST_COMPILE_OPTIONS -O0)
function(vl_setup_test_pch)
  add_library(vl_test_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/vl_pch.cpp)
  target_link_libraries(vl_test_pch PUBLIC Qt6::Widgets GTest::gtest)
  target_compile_options(vl_test_pch PRIVATE ${VL_WARNINGS} ${VL_TEST_COMPILE_OPTIONS})
  target_precompile_headers(vl_test_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/vl_test_pch.h)
endfunction()

function(_vl_common target)
  target_compile_options(${target} PRIVATE ${VL_WARNINGS})
  target_precompile_headers(${target} REUSE_FROM vl_pch)
endfunction()

function(vl_library name)
  cmake_parse_arguments(ARG "UI" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  if(ARG_UI)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui)
  endif()
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  _vl_common(${name})
endfunction()

function(vl_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
  _vl_common(${name})
endfunction()

# A program that loads the embedded-browser module exports to it the few symbols it takes from the program.
function(vl_export_to_browser_module target)
  set(_list ${CMAKE_SOURCE_DIR}/app/browsermodule.dynlist)
  target_link_options(${target} PRIVATE "LINKER:--dynamic-list=${_list}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_list})
endfunction()

function(vl_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vl_testsupport ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE
      VL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
      VL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      VL_BIN_DIR="${VL_BIN_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${VL_WARNINGS} ${VL_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${name} REUSE_FROM vl_test_pch)
  # Every test may need the shipped program files (key names, resource library ...).
  add_dependencies(${name} vl_program_files vl_test_htmlread)
  if(VL_SANITIZE)
    # A failure of LeakSanitizer's own tracer is run again once (the script says why).
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/sanitizer-test.sh)
  endif()
  gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

function(vl_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  _vl_common(${name})
endfunction()

function(vl_fuzz_target name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_CORPUS)
    message(FATAL_ERROR "vl_fuzz_target(${name}) needs a CORPUS folder")
  endif()
  get_filename_component(_corpus ${ARG_CORPUS} ABSOLUTE)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE VL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  _vl_common(${name})
  add_dependencies(${name} vl_test_htmlread)
  if(VL_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(vl_fuzzers ${name})
    # Where a run keeps the inputs it finds, apart from the seeds in the tree.
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/corpus/${name})
    # -runs=0 reads the corpus once and stops, as the replay does.
    set(_command ${name} -runs=0 ${_corpus})
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/fuzzreplay.cpp)
    set(_command ${name} ${_corpus})
  endif()
  add_test(NAME ${name} COMMAND ${_command})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 LABELS fuzz)
endfunction()
