# Runs a validator: fails when it is missing, exits non-zero, or prints a line that
# matches REFUSE. Run with -DTOOL=, -DPACKAGE= (its Debian package), -DARGS= (separated
# by |) and -DREFUSE= (a regular expression).
find_program(tool_path ${TOOL})
if(NOT tool_path)
  message(FATAL_ERROR "${TOOL} is missing; scripts/setup installs it (Debian package ${PACKAGE})")
endif()
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${tool_path} ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed with status ${status}")
endif()
string(REPLACE "\n" ";" lines "${out}")
foreach(line IN LISTS lines)
  if(line MATCHES "${REFUSE}")
    message(FATAL_ERROR "${TOOL} objects: ${line}")
  endif()
endforeach()
