# Run by CTest before any test runs (see runner_add_suite_tests): adds the whole program as one test, named after the
# program, which shows that no suite depends on what another left behind, and lists the program's suites to add one
# test per suite, labelled "suite", for a developer who wants one suite in a fresh process
# (`ctest -L suite -R program/Suite`). The test command leaves the suite tests out: they repeat the whole run's checks.
# The whole program writes its files into a folder of its own, so that it may run beside its suites (its temporary
# files already take names of their own, and every test program makes a save area of its own).
# Expects TEST_PROGRAM, TEST_NAME_PREFIX, TEST_WHOLE_DIR and TEST_COST (the whole program's seconds, 0 for a short one).
execute_process(COMMAND "${TEST_PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_error RESULT_VARIABLE listing_result)
if(NOT listing_result EQUAL 0)
  # A program that cannot even list its tests fails as one test, with what it said.
  add_test("${TEST_NAME_PREFIX}listing" "${TEST_PROGRAM}" --gtest_list_tests)
  return()
endif()
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in the first column ("Suite.", "Instance/Suite.", "Suite/0.  # TypeParam = ...").
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${TEST_NAME_PREFIX}${suite}" "${TEST_PROGRAM}" "--gtest_filter=${suite}.*")
    set_tests_properties("${TEST_NAME_PREFIX}${suite}" PROPERTIES LABELS suite)
  endif()
endforeach()
string(REGEX REPLACE "/$" "" whole_name "${TEST_NAME_PREFIX}")
file(MAKE_DIRECTORY "${TEST_WHOLE_DIR}")
add_test("${whole_name}" "${TEST_PROGRAM}")
# The whole program takes as long as all its suites together: it gets the time of a whole run, not of a suite.
set_tests_properties("${whole_name}" PROPERTIES TIMEOUT 1500 WORKING_DIRECTORY "${TEST_WHOLE_DIR}" COST ${TEST_COST})
