# Run by CTest: plays one replay script in two programs side by side, each on its own fresh save area: one headless
# and, when WINDOW_PREFIX is given, one in a real window (else a second headless one). Fails unless both reach the
# script's end with the same "replay:" lines and the same CfgTotPoints in the configuration file they saved, and saved
# byte-identical shots of the names in SAME_SHOTS (a window run's shots are the frame read back, drawn by the same
# renderer as a headless run's).
# Expects PROGRAM, DATA, SCRIPT, WORK (a folder of its own, emptied first) and SAME_SHOTS (a list of shot names,
# possibly empty); WINDOW_PREFIX is a command and its arguments, written with "|" between the items, that starts an X
# server around the window run. FIRST, written the same way, is a command that plays the headless run instead of
# PROGRAM (a test program that checks the game as it plays the same script): it is told its folder in REPLAY_RUN_FOLDER
# and leaves there what PROGRAM would (the "replay:" lines on its output, shots/ and save/).
file(REMOVE_RECURSE "${WORK}")
string(REPLACE "|" ";" WINDOW_PREFIX "${WINDOW_PREFIX}")
string(REPLACE "|" ";" FIRST "${FIRST}")
set(other second)
if(WINDOW_PREFIX)
  set(other window)
endif()
set(runs first ${other})
set(commands)
foreach(run IN LISTS runs)
  file(MAKE_DIRECTORY "${WORK}/${run}")
  set(prefix)
  set(options)
  if(run STREQUAL "window")
    set(prefix ${WINDOW_PREFIX})
    set(options --window)
  endif()
  # Each run writes its own log; the commands are started together (execute_process runs them as a pipeline,
  # and neither reads the other's output).
  set(play "${PROGRAM}" "${DATA}" "${SCRIPT}" --shots "${WORK}/${run}/shots" --keep-save "${WORK}/${run}/save")
  if(run STREQUAL "first" AND FIRST)
    set(play env "REPLAY_RUN_FOLDER=${WORK}/${run}" ${FIRST})
  endif()
  list(APPEND commands COMMAND sh -c "log=\"$1\" && shift && exec \"$@\" >\"$log\" 2>&1" sh "${WORK}/${run}/log.txt"
       ${prefix} ${play} ${options})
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
if(NOT lines_first STREQUAL lines_${other})
  string(REPLACE ";" "\n" first_lines "${lines_first}")
  string(REPLACE ";" "\n" other_lines "${lines_${other}}")
  list(APPEND faults "the first and ${other} runs' lines differ:\n${first_lines}\n---\n${other_lines}")
endif()
if(NOT points_first STREQUAL points_${other})
  list(APPEND faults "the first and ${other} runs saved different points: ${points_first} and ${points_${other}}")
endif()
foreach(shot IN LISTS SAME_SHOTS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/first/shots/${shot}.png"
                  "${WORK}/${other}/shots/${shot}.png" RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    list(APPEND faults "the runs' ${shot} shots differ (or one is missing)")
  endif()
endforeach()
if(faults)
  string(REPLACE ";" "\n" faults "${faults}")
  message(FATAL_ERROR "${faults}")
endif()
list(LENGTH lines_first count)
message(STATUS "runs ${runs}: ${count} replay lines, ${points_first}, the same shots: ${SAME_SHOTS}")
