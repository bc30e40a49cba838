# Run by CTest: plays one replay script twice, the two programs side by side (each on its own fresh save area), and
# fails unless both reach the script's end with the same "replay:" lines, the same CfgTotPoints in the configuration
# file they saved and byte-identical shots of the names in SAME_SHOTS.
# Expects PROGRAM, DATA, SCRIPT, WORK (a folder of its own, emptied first) and SAME_SHOTS (a list of shot names,
# possibly empty). The second run may be started under SECOND_PREFIX (a command and its arguments) with
# SECOND_OPTIONS added to its own, both lists written with "|" between the items: a run in a window beside a
# headless one.
file(REMOVE_RECURSE "${WORK}")
string(REPLACE "|" ";" SECOND_PREFIX "${SECOND_PREFIX}")
string(REPLACE "|" ";" SECOND_OPTIONS "${SECOND_OPTIONS}")
set(runs first second)
set(commands)
foreach(run IN LISTS runs)
  file(MAKE_DIRECTORY "${WORK}/${run}")
  set(prefix)
  set(options)
  if(run STREQUAL "second")
    set(prefix ${SECOND_PREFIX})
    set(options ${SECOND_OPTIONS})
  endif()
  # Each run writes its own log; the two commands are started together (execute_process runs them as a pipeline,
  # and neither reads the other's output).
  list(APPEND commands COMMAND sh -c "log=\"$1\" && shift && exec \"$@\" >\"$log\" 2>&1" sh "${WORK}/${run}/log.txt"
       ${prefix} "${PROGRAM}" "${DATA}" "${SCRIPT}" --shots "${WORK}/${run}/shots" --keep-save "${WORK}/${run}/save"
       ${options})
endforeach()
execute_process(${commands} RESULTS_VARIABLE results)

set(faults)
foreach(run IN LISTS runs)
  list(POP_FRONT results result)
  file(STRINGS "${WORK}/${run}/log.txt" lines_${run} REGEX "^replay: ")
  if(NOT result EQUAL 0)
    file(READ "${WORK}/${run}/log.txt" log)
    list(APPEND faults "the ${run} run ended with ${result}:\n${log}")
  endif()
  file(GLOB_RECURSE configs "${WORK}/${run}/save/*.cfg")
  set(points_${run})
  if(configs)
    list(GET configs 0 config)
    file(STRINGS "${config}" points_${run} REGEX "^CfgTotPoints=")
  endif()
  if(NOT points_${run})
    list(APPEND faults "the ${run} run saved no CfgTotPoints")
  endif()
endforeach()
if(NOT lines_first STREQUAL lines_second)
  string(REPLACE ";" "\n" first "${lines_first}")
  string(REPLACE ";" "\n" second "${lines_second}")
  list(APPEND faults "the runs' lines differ:\n${first}\n---\n${second}")
endif()
if(NOT points_first STREQUAL points_second)
  list(APPEND faults "the runs saved different points: ${points_first} and ${points_second}")
endif()
foreach(shot IN LISTS SAME_SHOTS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/first/shots/${shot}.png"
                  "${WORK}/second/shots/${shot}.png" RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    list(APPEND faults "the runs' ${shot} shots differ (or one is missing)")
  endif()
endforeach()
if(faults)
  string(REPLACE ";" "\n" faults "${faults}")
  message(FATAL_ERROR "${faults}")
endif()
list(LENGTH lines_first count)
message(STATUS "both runs: ${count} replay lines, ${points_first}, the same shots: ${SAME_SHOTS}")
