# Fails when the repository tracks a user's data: the "data_ram" folder that
# the program writes beside its working folder (the repository's root, or
# "data" by scripts/run.sh) holds one user's options, profiles and saved
# games. Both places must be ignored and hold no tracked file. Outside a git
# checkout there is nothing to check. Run by CTest as
# "repository.tracks_no_user_data".
#   cmake -DSOURCE_DIR=<source root> -P CheckNoUserData.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
find_program(GIT git)
if(NOT GIT)
  message(STATUS "no git: nothing to check")
  return()
endif()
execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --is-inside-work-tree
                RESULT_VARIABLE not_checkout OUTPUT_QUIET ERROR_QUIET)
if(not_checkout)
  message(STATUS "not a git checkout: nothing to check")
  return()
endif()
set(folders data_ram data/data_ram)
execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" ls-files -- ${folders}
                OUTPUT_VARIABLE tracked OUTPUT_STRIP_TRAILING_WHITESPACE)
if(tracked)
  string(REPLACE "\n" "\n  " tracked "${tracked}")
  message(FATAL_ERROR "a user's data is committed:\n  ${tracked}")
endif()
foreach(folder IN LISTS folders)
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" check-ignore -q --no-index "${folder}/options.v2"
                  RESULT_VARIABLE not_ignored)
  if(not_ignored)
    message(FATAL_ERROR "${folder}/ is not ignored: a run from its parent folder writes the user's data there")
  endif()
endforeach()
message(STATUS "no user's data tracked, and its folders ignored")
