# Warnings for our own code only; third-party headers come in as system includes.
add_library(skyhop_warnings INTERFACE)
target_compile_options(skyhop_warnings INTERFACE -Wall -Wextra -Wpedantic
  $<$<BOOL:${SKYHOP_WERROR}>:-Werror>
  # g++ 12 at -O2 reports impossible overlaps inside std::string's own
  # concatenation (a known false positive of that release), in any file that adds strings.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
if(SKYHOP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# skyhop_module(NAME [DEPS public-libs...] [PRIVATE_DEPS libs...])
# A static library from every .cpp in the calling folder (and its detail/).
function(skyhop_module name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp)
  if(NOT srcs)
    # A layer whose sources are still to come links as an empty library.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "")
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE skyhop_warnings ${M_PRIVATE_DEPS})
endfunction()

# skyhop_test(NAME LIBS libs... [SOURCES files...]) — one GoogleTest executable;
# with no SOURCES, every *Test.cpp in the calling folder.
function(skyhop_test name)
  cmake_parse_arguments(T "" "" "LIBS;SOURCES" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT T_SOURCES)
    return()  # tests still to be written
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock skyhop_warnings)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
