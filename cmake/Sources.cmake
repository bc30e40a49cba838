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

# The libraries are compiled several files to a unit, which parses the common headers once per unit instead of once
# per file. The files listed here keep file-local helpers under names another file of their unit also uses, so they
# are compiled on their own. When a new file makes a unit fail with a redefinition of a file-local name, share what
# is the same through a header, give what differs a more specific name, or list the file here. A file that includes
# X11's headers is listed too: their macros (None, Bool, Status) would reach the files after it.
set(RUNNER_COMPILED_ALONE
  src/audio/media_commands.cpp
  src/audio/ogg_sync_groups.cpp
  src/collision/oriented_box.cpp
  src/core/builtin_variables.cpp
  src/core/code.cpp
  src/core/code_constants.cpp
  src/core/string_builtins.cpp
  src/core/value_operators.cpp
  src/core/variable_builtins.cpp
  src/ds/ds_list_builtins.cpp
  src/ds/ds_map_builtins.cpp
  src/ds/ds_priority_builtins.cpp
  src/ds/ds_queue_builtins.cpp
  src/ds/ds_stack_builtins.cpp
  src/files/text_files.cpp
  src/game/storage/protected_ini.cpp
  src/game/utility/grid_geometry.cpp
  src/game/utility/random_helpers.cpp
  src/graphics/draw_builtins.cpp
  src/graphics/legacy3d_builtins.cpp
  src/graphics/neuquant.cpp
  src/graphics/vertex_format_builtins.cpp
  src/input/input_builtins.cpp
  src/motion/motion_planning.cpp
  src/particles/particle_builtins.cpp
  src/physics/physics_joint.cpp
  src/physics/physics_joint_builtins.cpp
  src/physics/physics_particle_builtins.cpp
  src/platform/file_chooser.cpp
  src/platform/window_drawable.cpp
  src/services/platform_builtins.cpp
  src/shell/profiler.cpp
  src/shell/run_step.cpp
  src/world/background_builtins.cpp
  src/world/background_table.cpp
  src/world/layer_element_builtins.cpp
  src/world/layer_tile_builtins.cpp
  src/world/tilemap_draw.cpp
  src/world/timeline.cpp
)

function(runner_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(f ${RUNNER_COMPILED_ALONE})
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${f} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# Test files are mostly test-framework macros: compiling them is most of the build. They are compiled a few to a
# unit, share one precompiled framework header (made with the test helpers' library) and are neither optimised nor
# instrumented by the sanitizers: the code under test, in the runtime and game libraries, still is both.
set(RUNNER_TEST_COMPILE_OPTIONS -O0)
if(RUNNER_SANITIZE)
  list(APPEND RUNNER_TEST_COMPILE_OPTIONS -fno-sanitize=all)
endif()

function(runner_speed_up_test_build target)
  target_compile_options(${target} PRIVATE ${RUNNER_TEST_COMPILE_OPTIONS})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  if(target STREQUAL "test_support" OR NOT TARGET test_support)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <string> <vector>)
  else()
    target_precompile_headers(${target} REUSE_FROM test_support)
  endif()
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
  if(target MATCHES "^game_")
    # The game's programs run the game on the data file the build writes (game_testing::GameDataFile).
    target_compile_definitions(${target}_tests PRIVATE GAME_DATA_FILE="${CMAKE_BINARY_DIR}/data.win")
    add_dependencies(${target}_tests game_data)
  endif()
  if(target MATCHES "^(actions|buffers|graphics|input|shell|sprites|world)$" OR target MATCHES "^game_")
    # These programs open an OpenGL context: the game's through the headless harness, the buffers' surface tests and
    # the world's camera tests through the device.
    runner_opens_gl(${target}_tests)
  endif()
  runner_add_suite_tests(${target}_tests)
endfunction()

# A program that opens an OpenGL context takes the sanitizer's defaults of such programs, which leave out the leak
# check at exit (src/graphics/testing/driver_leak_defaults.cpp says why), whoever starts it.
if(RUNNER_SANITIZE)
  add_library(driver_leak_defaults OBJECT ${CMAKE_SOURCE_DIR}/src/graphics/testing/driver_leak_defaults.cpp)
endif()
function(runner_opens_gl target)
  if(RUNNER_SANITIZE)
    target_link_libraries(${target} PRIVATE driver_leak_defaults)
  endif()
endfunction()

# The seconds the longest test programs take whole in the test command's build, on two quiet cores. CTest starts
# tests in descending order of cost, and a fresh build has no timings of its own: without these a long program
# could start last and end the run alone. The scripted runs beside CMakeLists.txt's add_test lines are on the same
# scale.
set(RUNNER_WHOLE_PROGRAM_SECONDS
  game_levels_tests=310 game_menus_tests=145 game_species_tests=135 game_hud_tests=50 game_shell_tests=45
  game_units_tests=45 shell_tests=40 game_tutorial_tests=30 game_effects_tests=30 game_widgets_tests=25)

# One CTest test per suite of a test program, found when CTest starts (so a new suite needs no configure step). The
# test is named program/suite, e.g. "core_tests/ValueArray"; run one test of it with the program's --gtest_filter.
# One more test, named after the program, runs it whole, in one process.
function(runner_add_suite_tests target)
  set(seconds 0)
  foreach(entry IN LISTS RUNNER_WHOLE_PROGRAM_SECONDS)
    if(entry MATCHES "^${target}=([0-9]+)$")
      set(seconds ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${script} CONTENT
"set(TEST_PROGRAM \"$<TARGET_FILE:${target}>\")
set(TEST_NAME_PREFIX \"${target}/\")
set(TEST_COST ${seconds})
set(TEST_WHOLE_DIR \"${CMAKE_CURRENT_BINARY_DIR}/whole/${target}\")
include(\"${CMAKE_SOURCE_DIR}/cmake/AddSuiteTests.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
