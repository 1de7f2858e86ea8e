# The demo pilot flies every level of a mode, one after another in one data
# folder as one player would: each completion must pay its level's reward,
# open the next level (checked in the store by a driver script), and take at
# most 3 s of wall time. Included from tests/e2e/CMakeLists.txt; also the
# runner of those tests when called with -P.
#
#   cmake -DSKYHOP=<program> -DMODE=<1..3> -DLEVELS=<n> -DWORK=<folder> -DCHECK_WALL=ON|OFF -DREWARDS=<data/rewards.json> -P Demo.cmake

# Coins paid for completing level N, the same in every mode: the game's own
# table, data/rewards.json, read here so the test and the game cannot differ.
function(demo_read_rewards file)
  file(READ ${file} json)
  string(JSON count LENGTH "${json}" levels)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON level GET "${json}" levels ${i} level)
    string(JSON coins GET "${json}" levels ${i} coins)
    set(demo_reward_${level} ${coins} PARENT_SCOPE)
  endforeach()
endfunction()
set(demo_wall_limit 3.0)

# Levels the pilot cannot fly to the end yet, each with the reason; they are
# still flown and reported, and one that starts completing says so. Take a
# level off its list as soon as it completes, so its checks apply again.
set(demo_pending_1)
set(demo_pending_2)
set(demo_pending_3)

if(CMAKE_SCRIPT_MODE_FILE)
  demo_read_rewards(${REWARDS})
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  set(data ${WORK}/data)
  set(coins 0)
  set(failures "")
  foreach(level RANGE 1 ${LEVELS})
    execute_process(COMMAND ${SKYHOP} --headless --demo --mode ${MODE} --level ${level} --data-dir ${data}
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    message(STATUS "mode ${MODE} level ${level}:\n${out}${err}")
    list(FIND demo_pending_${MODE} ${level} pending)
    if(NOT out MATCHES "Outcome: complete")
      string(REGEX MATCH "Outcome: [a-z]+" outcome "${out}")
      if(pending GREATER -1)
        message(STATUS "level ${level}: ${outcome}, as expected for now (see the pending list in Demo.cmake)")
      else()
        list(APPEND failures "level ${level}: ${outcome} (exit ${rc})")
      endif()
      continue()
    endif()
    if(pending GREATER -1)
      message(STATUS "level ${level} now completes: take it off the pending list in Demo.cmake")
    endif()
    math(EXPR coins "${coins} + ${demo_reward_${level}}")
    if(NOT out MATCHES "Coins: [0-9]+ -> ${coins} \\(\\+${demo_reward_${level}}\\)")
      string(REGEX MATCH "Coins: [^\n]*" seen "${out}")
      list(APPEND failures "level ${level}: paid ${seen}, expected +${demo_reward_${level}}")
    endif()
    string(REGEX MATCH "([0-9.]+) s of wall time" wall "${out}")
    if(CHECK_WALL AND CMAKE_MATCH_1 GREATER ${demo_wall_limit})
      list(APPEND failures "level ${level}: ${CMAKE_MATCH_1} s of wall time, more than ${demo_wall_limit}")
    endif()
    # The store after the run, read by the driver as the next run would.
    if(level LESS 10)
      math(EXPR open "${level} + 1")
    else()
      set(open 10)
    endif()
    set(script ${WORK}/store_${level}.txt)
    file(WRITE ${script} "# After the demo completed level ${level} of mode ${MODE}.\n"
                         "expect-store Coins ${coins}\n"
                         "expect-store Level${MODE} ${open}\n")
    execute_process(COMMAND ${SKYHOP} --headless --data-dir ${data} --script ${script}
                    OUTPUT_VARIABLE sout ERROR_VARIABLE serr RESULT_VARIABLE src)
    if(NOT src EQUAL 0)
      list(APPEND failures "level ${level}: the store is not as expected: ${serr}")
    endif()
  endforeach()
  if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "The demo pilot did not complete mode ${MODE} as expected:\n  ${text}")
  endif()
  return()
endif()

foreach(entry "Flight_Sim;1;10" "Crash_Sim;2;10" "Free_Mode;3;1")
  list(GET entry 0 name)
  list(GET entry 1 mode)
  list(GET entry 2 levels)
  list(LENGTH demo_pending_${mode} pending_count)
  if(pending_count EQUAL levels)
    # Every level of the mode is pending: a run would check nothing.
    message(STATUS "e2e.demo.${name}: no level of ${name} can be flown to the end yet; no test")
    continue()
  endif()
  # The wall-time limit is for the game as it ships, not for debug or sanitizer builds.
  if(SKYHOP_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(check_wall OFF)
  else()
    set(check_wall ON)
  endif()
  add_test(NAME e2e.demo.${name}
           COMMAND ${CMAKE_COMMAND} -DSKYHOP=$<TARGET_FILE:skyhop> -DMODE=${mode} -DLEVELS=${levels} -DCHECK_WALL=${check_wall}
                   -DREWARDS=${PROJECT_SOURCE_DIR}/data/rewards.json
                   -DWORK=${work}/demo_${name} -P ${CMAKE_CURRENT_LIST_FILE})
  e2e_env(e2e.demo.${name})
  # Wall time is part of the check: these run alone.
  set_tests_properties(e2e.demo.${name} PROPERTIES RUN_SERIAL ON TIMEOUT 900)
endforeach()

# Plain --demo flies Flight_Sim level 1.
set_tests_properties(e2e.demo PROPERTIES PASS_REGULAR_EXPRESSION "Demo: Flight_Sim level 1 in Gameplay.*Outcome: complete")
