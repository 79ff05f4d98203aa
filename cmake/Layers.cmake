# A layer's files compiled a few at a time: alone, each spends most of its
# time on the same headers. A unit is one translation unit, so names in the
# files' anonymous namespaces, file-static names, `using` declarations and
# macros must be unique among neighbours. A file that cannot share a unit is
# listed under its layer's NO_UNITY, with the reason.
set(CIV_UNITY_LAYERS 16 CACHE STRING "Layer files compiled together in one unit (0: each file alone)")

# civ_add_layer(<name> DIRS <dir>... DEPS <target>... [EXCLUDE <file>...] [PCH <header>...]
#               [NO_UNITY <file>...])
# PCH: headers most of the layer's files include, compiled once.
# NO_UNITY: files compiled alone even in a unity build.
# Sources are globbed so that new files join their layer without editing this file.
function(civ_add_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;EXCLUDE;PCH;NO_UNITY" ${ARGN})
  set(srcs)
  foreach(d IN LISTS L_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${d}/*.cpp ${PROJECT_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${s})
  endforeach()
  foreach(f IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/${f})
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// empty layer\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  # The product builds clean; the tests may keep warnings.
  target_compile_options(${name} PRIVATE -Werror)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  if(L_PCH)
    set(pch)
    foreach(h IN LISTS L_PCH)
      if(h MATCHES "^<")
        list(APPEND pch ${h})
      else()
        list(APPEND pch ${PROJECT_SOURCE_DIR}/${h})
      endif()
    endforeach()
    target_precompile_headers(${name} PRIVATE ${pch})
  endif()
  if(CIV_UNITY_LAYERS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CIV_UNITY_LAYERS})
  endif()
  civ_compile_alone(${L_NO_UNITY})
endfunction()

# civ_compile_alone(<file>...): layer files that stay out of the unity units,
# set from the directory that made the layers.
function(civ_compile_alone)
  if(CIV_UNITY_LAYERS)
    foreach(f IN LISTS ARGN)
      set_source_files_properties(${PROJECT_SOURCE_DIR}/${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
endfunction()

# Tests build quicker than the program: light optimisation, and a
# precompiled header of the test framework, the standard library and the
# headers most of a test program's files include.
# -Wno-subobject-linkage: in a unit of several test files, a fixture in one
# file's anonymous namespace is taken for one from a header.
set(CIV_TEST_OPTIONS -Og -fpch-preprocess -Wno-subobject-linkage)
set(CIV_TEST_PCH <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <functional> <map> <memory>
    <sstream> <string> <vector>)

# Test files compiled a few at a time: alone, each spends most of its time on
# the same headers. Names at a test file's top level must then be unique
# among its neighbours (a clash is a compile error, never a silent mix-up
# of same-named helpers: give a file's helpers names of their own).
set(CIV_UNITY_TESTS 16 CACHE STRING "Test files compiled together in one unit (0: each file alone)")

# civ_add_test_suite(<name> DIRS <dir>... LIBS <target>... [PCH <header>...] [TIMEOUT <s>]
#                    [FIRST <test>...] [ALONE <suite>...])
# Tests run in groups of up to CIV_TEST_GROUP tests of one suite per process
# (cmake/TestGroups.cmake); a failing group names the test that failed.
# TIMEOUT: each group's own limit, above the test command's default.
# FIRST: the suite's longest tests, each run alone and started before all
# others while CTest has no timings of its own yet (a fresh build); run last,
# one of them kept a core busy alone at the end.
# ALONE: suites whose tests take many seconds each, run one test per process
# so that they spread over the cores.
set(CIV_TEST_GROUP 12 CACHE STRING "Tests of one suite run in one process (1: each test alone)")
function(civ_add_test_suite name)
  cmake_parse_arguments(T "" "TIMEOUT" "DIRS;LIBS;PCH;FIRST;ALONE" ${ARGN})
  set(srcs)
  foreach(d IN LISTS T_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} civ_test_support civ_test_loopback_names GTest::gmock
                        GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${CIV_TEST_OPTIONS})
  set(pch ${CIV_TEST_PCH})
  foreach(h IN LISTS T_PCH)
    list(APPEND pch ${PROJECT_SOURCE_DIR}/${h})
  endforeach()
  target_precompile_headers(${name} PRIVATE ${pch})
  if(CIV_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CIV_UNITY_TESTS})
  endif()
  set(environment "CIV_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${CIV_TEST_ENVIRONMENT})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_groups_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(EXE [==[$<TARGET_FILE:${name}>]==])
set(EMULATOR [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==])
set(WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(OUT [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_groups.cmake]==])
set(INCLUDER [==[${include_file}]==])
set(GROUP ${CIV_TEST_GROUP})
set(TIMEOUT [==[${T_TIMEOUT}]==])
set(ENVIRONMENT [==[${environment}]==])
set(FIRST [==[${T_FIRST}]==])
set(ALONE [==[${T_ALONE}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/TestGroups.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
