# The demo without --data-dir flies in a throwaway save: the player's save
# folder stays untouched, and the temporary folder it used is gone after.
#
#   cmake -DSKYHOP=<program> -DWORK=<folder> -P DemoSave.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/xdg-data ${WORK}/tmp ${WORK}/state)
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/xdg-data TMPDIR=${WORK}/tmp
                        XDG_STATE_HOME=${WORK}/state ${SKYHOP} --headless --demo
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the demo ended with ${rc}:\n${out}${err}")
endif()
file(GLOB_RECURSE player RELATIVE ${WORK}/xdg-data ${WORK}/xdg-data/*)
if(player)
  message(FATAL_ERROR "the demo wrote into the player's save: ${player}")
endif()
file(GLOB left RELATIVE ${WORK}/tmp ${WORK}/tmp/*)
if(left)
  message(FATAL_ERROR "the demo's throwaway save was left behind: ${left}")
endif()
