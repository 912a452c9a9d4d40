# Builds the Debian package of a build with CPack into a scratch folder and runs
# Debian's checker lintian on it: an error or a warning fails, informational tags
# are shown. Run with -DCPACK=, -DBUILD_DIR= and -DWORK_DIR=.
find_program(lintian lintian)
if(NOT lintian)
  message(FATAL_ERROR "lintian is missing; scripts/setup installs it (Debian package lintian)")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB debs ${WORK_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages instead of one: ${debs}")
endif()

execute_process(COMMAND ${lintian} --display-info --fail-on error,warning ${debs}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
string(REPLACE "\n" ";" lines "${out}")
set(objections "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[EW]: ")
    string(APPEND objections "\n  ${line}")
  endif()
endforeach()
if(NOT status EQUAL 0 OR objections)
  message(FATAL_ERROR "lintian objects to the package (status ${status}):${objections}\n${err}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
