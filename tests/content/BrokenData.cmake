# Copies the shipped data, breaks two files and runs the game on the copy:
# it must stop with a non-zero status, before opening anything, naming both
# faults (file and field) in one report.
file(REMOVE_RECURSE ${WORK})
file(COPY ${DATA}/ DESTINATION ${WORK}/data)
file(READ ${WORK}/data/world.json world)
string(REPLACE "\"seed\": 51277" "\"seed\": 1e400" world "${world}")
file(WRITE ${WORK}/data/world.json "${world}")
file(READ ${WORK}/data/planes.json planes)
string(REPLACE "\"gear\": \"fixed\"" "\"gear\": \"folding\"" planes "${planes}")
file(WRITE ${WORK}/data/planes.json "${planes}")
set(ENV{XDG_STATE_HOME} ${WORK}/state)
execute_process(COMMAND ${SKYHOP} --headless --frames 1 --data-dir ${WORK}/save --game-data ${WORK}/data
                RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 60)
if(status EQUAL 0)
  message(FATAL_ERROR "the game ran on broken data:\n${out}${err}")
endif()
foreach(want "data/world.json: seed: a number beyond" "data/planes.json: planes\\[0\\].gear: expected one of fixed, retractable")
  if(NOT err MATCHES "${want}")
    message(FATAL_ERROR "missing \"${want}\" in:\n${err}")
  endif()
endforeach()
