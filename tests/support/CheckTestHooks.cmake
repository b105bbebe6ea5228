# Runs the game with every test hook's variable set: a build without BRACKENHOLT_TEST_HOOKS
# (what ships) must leave no file behind and must not kill itself; a build with them writes
# the journal and the status log, which shows the check can fail.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "BRACKENHOLT_COMMIT_JOURNAL=${WORK}/journal" "BRACKENHOLT_STATUS_LOG=${WORK}/status"
          BRACKENHOLT_KILL_IN_BATCH=before-commit
          "${EXE}" --headless --frames 60 --difficulty 1 --data-dir "${WORK}/data"
  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE said)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "the game ended with ${code}: ${said}")
endif()
foreach(left journal status)
  if(HOOKS AND NOT EXISTS "${WORK}/${left}")
    message(FATAL_ERROR "a build with the test hooks wrote no ${left}")
  elseif(NOT HOOKS AND EXISTS "${WORK}/${left}")
    message(FATAL_ERROR "a build without the test hooks wrote the ${left} it was asked for")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
