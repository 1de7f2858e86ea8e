# The folder-order check itself, on a small tree with one include of each
# kind: its own folder, a folder before it, a folder after it, a folder the
# order does not name, and a file in a folder the order does not name; the
# order also names a folder that is gone. It must fail and name exactly the
# last four, each with its file.
#
#   cmake -DCHECK=<FolderOrder.cmake> -DWORK=<folder> -P FolderOrderFixture.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/low/Low.hpp "#pragma once\n#include \"engine/core/Component.hpp\"\n")
file(WRITE ${WORK}/low/Low.cpp "#include \"game/low/Low.hpp\"\n")
file(WRITE ${WORK}/high/High.hpp "#pragma once\n#include \"game/low/Low.hpp\"\n")
file(WRITE ${WORK}/low/Wrong.cpp
     "#include \"game/low/Low.hpp\"\n// #include \"game/high/High.hpp\" in a comment is no include\n#include \"game/high/High.hpp\"\n")
file(WRITE ${WORK}/high/Stray.cpp "#  include <game/nowhere/Thing.hpp>\n")
file(WRITE ${WORK}/extra/Extra.cpp "#include \"game/low/Low.hpp\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DGAME=${WORK} -DORDER=low,high,gone -P ${CHECK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with includes against the order:\n${out}${err}")
endif()
set(report "${out}${err}")
foreach(want "4 fault\\(s\\) against"
             "game/low/Wrong.cpp: includes game/high/High.hpp, but high comes after low"
             "game/high/Stray.cpp: includes game/nowhere/Thing.hpp, and nowhere is not in the folder order"
             "game/extra/Extra.cpp: its folder extra is not in the folder order"
             "the folder order names gone, but game/ has no such folder")
  if(NOT report MATCHES "${want}")
    message(FATAL_ERROR "missing \"${want}\" in:\n${report}")
  endif()
endforeach()
foreach(clean "Low.cpp" "High.hpp")
  if(report MATCHES "${clean}:")
    message(FATAL_ERROR "an include the order allows was reported (${clean}):\n${report}")
  endif()
endforeach()
