# Runs one script test (see CMakeLists.txt): numora on a file, on the text of
# a .e file, or reading a .in file as its standard input, then compares standard output, standard error and the exit status.
if(MODE STREQUAL "stdin")
  set(args -p ${LIBDIR})
  set(input INPUT_FILE ${SCRIPT})
elseif(MODE STREQUAL "code")
  file(READ ${SCRIPT} code)
  string(REGEX REPLACE "\n$" "" code "${code}")
  # Keep the text one argument: semicolons would split a CMake list.
  string(REPLACE ";" "\\;" code "${code}")
  set(args -p ${LIBDIR} -e "${code}")
else()
  set(args -p ${LIBDIR} ${SCRIPT})
endif()
execute_process(COMMAND ${NUMORA} ${args}
  ${input}
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
file(READ ${EXPECTED} expected_out)
if(NOT out STREQUAL expected_out)
  message(FATAL_ERROR "standard output differs.\n--- expected\n${expected_out}--- got\n${out}--- stderr\n${err}")
endif()
# Standard error is always compared: with NAME.err it must equal that file,
# without one it must be empty (every warning and error goes there).
set(expected_err "")
if(EXISTS ${EXPECTED_ERR})
  file(READ ${EXPECTED_ERR} expected_err)
endif()
if(NOT err STREQUAL expected_err)
  message(FATAL_ERROR "standard error differs.\n--- expected\n${expected_err}--- got\n${err}")
endif()
if(EXISTS ${EXPECTED_STATUS})
  file(STRINGS ${EXPECTED_STATUS} expected_status LIMIT_COUNT 1)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "exit status ${status}, expected ${expected_status}\n--- stderr\n${err}")
  endif()
elseif(EXISTS ${EXPECTED_ERR})
  if(status EQUAL 0)
    message(FATAL_ERROR "the run should fail but exited with status 0")
  endif()
else()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "exit status ${status}\n--- stderr\n${err}")
  endif()
endif()
