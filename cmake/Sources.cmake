# Sources are found by folder: a new file in a subsystem folder joins the build without editing a list.
# Files ending in _test.cpp are tests and go to the folder's test program.

function(runner_glob_sources out root)
  cmake_parse_arguments(ARG "" "" "EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.c)
  set(result "")
  foreach(f ${found})
    if(f MATCHES "_test\\.cpp$" OR f MATCHES "/testing/")
      continue()
    endif()
    set(skip FALSE)
    foreach(d ${ARG_EXCLUDE_DIRS})
      if(f MATCHES "^${root}/${d}/")
        set(skip TRUE)
      endif()
    endforeach()
    if(NOT skip)
      list(APPEND result ${f})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Test files are mostly test-framework macros: compiling them is most of the build. They are compiled a few to a
# unit, parse the framework once per program and are not optimised (the code under test still is).
function(runner_speed_up_test_build target)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <string> <vector>)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# One test program per folder. Test helpers shared by several programs live in src/<folder>/testing/ and form the
# test_support library, which also holds the programs' main (it pins time zone, locale and SDL drivers).
function(runner_add_folder_tests dir)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${dir})
  string(REPLACE "/" "_" target ${rel})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${target}_tests ${tests})
  target_link_libraries(${target}_tests PRIVATE test_support game runtime GTest::gtest GTest::gmock)
  runner_speed_up_test_build(${target}_tests)
  if(TARGET datafile_writer)
    target_link_libraries(${target}_tests PRIVATE datafile_writer)
  endif()
  set(properties "")
  if(target MATCHES "^(actions|graphics|input|shell|sprites)$" OR target MATCHES "^game_")
    # These programs open an OpenGL context (the game's through the headless harness). The software GL driver
    # leaves a few blocks allocated from a library that is unloaded before the leak check runs, so they cannot be
    # told apart from ours: no leak check here.
    set(properties PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  gtest_discover_tests(${target}_tests DISCOVERY_MODE PRE_TEST ${properties})
endfunction()
