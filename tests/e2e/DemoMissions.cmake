# The demo pilot flies the thirty missions of the mission flow in order, in
# one data folder as one player would: each must clear, and each clear must
# raise the record of cleared missions ("levelscleared") to its number (the
# last mission opens nothing and leaves it at 29). Included from
# tests/e2e/CMakeLists.txt; also the runner of the test when called with -P.
#
#   cmake -DSKYHOP=<program> -DWORK=<folder> -P DemoMissions.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  set(failures "")
  set(cleared 0)
  foreach(mission RANGE 1 30)
    execute_process(COMMAND ${SKYHOP} --headless --demo --mission ${mission} --data-dir ${WORK}/data
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    message(STATUS "mission ${mission}:\n${out}${err}")
    if(NOT out MATCHES "Outcome: complete")
      string(REGEX MATCH "Outcome: [a-z]+" outcome "${out}")
      list(APPEND failures "mission ${mission}: ${outcome} (exit ${rc})")
      continue()
    endif()
    set(before ${cleared})
    if(mission LESS 30)
      set(cleared ${mission})
    endif()
    if(NOT out MATCHES "Missions cleared: ${before} -> ${cleared}\n")
      string(REGEX MATCH "Missions cleared: [^\n]*" seen "${out}")
      list(APPEND failures "mission ${mission}: ${seen}, expected ${before} -> ${cleared}")
    endif()
  endforeach()
  if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "The demo pilot did not clear the missions as expected:\n  ${text}")
  endif()
  return()
endif()

add_test(NAME e2e.demo.Missions
         COMMAND ${CMAKE_COMMAND} -DSKYHOP=$<TARGET_FILE:skyhop> -DWORK=${work}/demo_missions -P ${CMAKE_CURRENT_LIST_FILE})
e2e_env(e2e.demo.Missions)
set_tests_properties(e2e.demo.Missions PROPERTIES TIMEOUT 600)
