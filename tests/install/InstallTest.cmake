# Installs the build into a scratch prefix, checks the installed files and runs the
# installed kuvtool on a fixture. Run with -DBUILD_DIR=, -DPREFIX=, -DEXPECTED_FILES=
# (separated by |), -DBINDIR=, -DFIXTURE=, -DVERSION= and -DVALIDATE_TREE=ON|OFF.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

string(REPLACE "|" ";" expected "${EXPECTED_FILES}")
foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    message(SEND_ERROR "not installed: ${file}")
  endif()
endforeach()

# The installed program runs from its new place.
set(kuvtool ${PREFIX}/${BINDIR}/kuvtool)
execute_process(COMMAND ${kuvtool} info ${FIXTURE} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected_info "version: 7\nStygien: 120 GF\nEldrien: 1 GF\nowners: 3\n")
if(NOT status EQUAL 0 OR NOT out STREQUAL expected_info OR NOT err STREQUAL "")
  message(SEND_ERROR "installed kuvtool info gave status ${status}\n${out}${err}")
endif()
execute_process(COMMAND ${kuvtool} --version RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "kuvtool ${VERSION}\n")
  message(SEND_ERROR "installed kuvtool --version gave status ${status}: ${out}")
endif()

# The metainfo finds its desktop entry in the installed tree.
if(VALIDATE_TREE)
  find_program(appstreamcli appstreamcli)
  if(NOT appstreamcli)
    message(SEND_ERROR "appstreamcli is missing; scripts/setup installs it (Debian package appstream)")
  else()
    execute_process(COMMAND ${appstreamcli} validate-tree --no-net ${PREFIX}
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
      message(SEND_ERROR "appstreamcli validate-tree failed:\n${out}")
    endif()
  endif()
endif()

file(REMOVE_RECURSE ${PREFIX})
