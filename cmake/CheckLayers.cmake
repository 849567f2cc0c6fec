# Test of the layering, run with cmake -P: each probe, a target of one layer whose source
# includes a header of a higher layer, must fail to build, and fail because that header is
# not found. BUILD_DIR is the build tree; PROBES lists target=header pairs.
foreach(probe ${PROBES})
  string(REPLACE "=" ";" parts "${probe}")
  list(GET parts 0 target)
  list(GET parts 1 header)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(FIND "${out}" "${header}: No such file" found)
  if(rc EQUAL 0)
    message(SEND_ERROR "${target} builds: its layer sees ${header}")
  elseif(found EQUAL -1)
    message(SEND_ERROR "${target} failed, but not for want of ${header}:\n${out}")
  else()
    message(STATUS "${target}: ${header} not visible, as it should be")
  endif()
endforeach()
