# Included by CTest when it reads the tests of one GoogleTest program (see
# civ_add_test_suite): declares the program's tests in groups, one process
# per group of up to GROUP tests of one suite. Starting a test program costs
# far more than most of its tests take, so one process per test would spend
# most of a test run starting processes. Suites in ALONE, and the tests in
# FIRST (started before all others, with a cost that says so), run one test
# per process. The list of tests is read again whenever the program is newer
# than the declarations written from it.
#
# Set by the including file: EXE, EMULATOR (runs the program, may be empty),
# WORKDIR, OUT, GROUP, TIMEOUT (may be empty), ENVIRONMENT, FIRST, ALONE,
# INCLUDER (the including file itself).

cmake_policy(VERSION 3.25)

function(civ_bracket out text)
  set(eq "=")
  while(text MATCHES "]${eq}]")
    string(APPEND eq "=")
  endwhile()
  set(${out} "[${eq}[${text}]${eq}]" PARENT_SCOPE)
endfunction()

function(civ_write_test_groups)
  execute_process(COMMAND ${EMULATOR} "${EXE}" --gtest_list_tests WORKING_DIRECTORY "${WORKDIR}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    civ_bracket(exe "${EXE}")
    file(WRITE "${OUT}.part" "add_test([==[${EXE}_cannot_list_its_tests]==] ${exe} --gtest_list_tests)\n")
    file(RENAME "${OUT}.part" "${OUT}")
    return()
  endif()
  # Brackets would hold a list's elements together (they only occur in the
  # comments of parameterised tests, dropped below).
  string(REPLACE "[" "<" listing "${listing}")
  string(REPLACE "]" ">" listing "${listing}")
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    # Parameterised tests carry a comment after their names.
    string(REGEX REPLACE "  #.*$" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(tests_${suite} "")
    elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
      list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
    endif()
  endforeach()

  set(command "")
  foreach(word IN LISTS EMULATOR ITEMS "${EXE}")
    civ_bracket(b "${word}")
    string(APPEND command " ${b}")
  endforeach()
  civ_bracket(dir "${WORKDIR}")
  civ_bracket(env "${ENVIRONMENT}")
  set(props " ENVIRONMENT ${env}")
  if(TIMEOUT)
    string(APPEND props " TIMEOUT ${TIMEOUT}")
  endif()
  set(text "")
  macro(declare _name _filter _cost)
    civ_bracket(n "${_name}")
    civ_bracket(f "--gtest_filter=${_filter}")
    string(APPEND text "add_test(${n}${command} ${f})\n"
                       "set_tests_properties(${n} PROPERTIES WORKING_DIRECTORY ${dir}${props}${_cost})\n")
    # A test that skips itself shows as skipped when it runs alone; in a
    # group the others' failures must still fail it.
    if(NOT "${_filter}" MATCHES ":")
      string(APPEND text "set_tests_properties(${n} PROPERTIES SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    endif()
  endmacro()
  foreach(suite IN LISTS suites)
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    set(grouped "")
    foreach(test IN LISTS tests_${suite})
      if(test MATCHES "^DISABLED_")
        continue()
      endif()
      if("${suite}.${test}" IN_LIST FIRST)
        declare("${suite}.${test}" "${suite}.${test}" " COST 1000")
      elseif(suite IN_LIST ALONE)
        declare("${suite}.${test}" "${suite}.${test}" "")
      else()
        list(APPEND grouped "${test}")
      endif()
    endforeach()
    list(LENGTH grouped count)
    if(count EQUAL 0)
      continue()
    endif()
    # Parts as even as they can be, none above GROUP.
    math(EXPR parts "(${count} + ${GROUP} - 1) / ${GROUP}")
    math(EXPR size "(${count} + ${parts} - 1) / ${parts}")
    foreach(part RANGE 1 ${parts})
      math(EXPR start "(${part} - 1) * ${size}")
      if(start GREATER_EQUAL count)
        break()
      endif()
      list(SUBLIST grouped ${start} ${size} chunk)
      list(TRANSFORM chunk PREPEND "${suite}.")
      list(JOIN chunk ":" filter)
      if(parts EQUAL 1)
        declare("${suite}" "${filter}" "")
      else()
        declare("${suite}[${part}/${parts}]" "${filter}" "")
      endif()
    endforeach()
  endforeach()
  file(WRITE "${OUT}.part" "${text}")
  file(RENAME "${OUT}.part" "${OUT}")
endfunction()

if(NOT EXISTS "${EXE}")
  add_test("${EXE}_not_built" "${EXE}")
else()
  if(NOT EXISTS "${OUT}" OR "${EXE}" IS_NEWER_THAN "${OUT}" OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${OUT}"
     OR "${INCLUDER}" IS_NEWER_THAN "${OUT}")
    civ_write_test_groups()
  endif()
  include("${OUT}")
endif()
