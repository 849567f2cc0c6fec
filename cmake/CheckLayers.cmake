# Test of the layering, run with cmake -P: each probe, a target of one layer whose source
# includes a header of a higher layer, must fail to build, and fail because that header is
# not found. BUILD_DIR is the build tree; PROBES lists target=header pairs.
# A quoted include is first looked for beside the including file, so "../app/Unitmain.h" would
# reach any layer from any other: no source under SOURCE_DIR's FOLDERS may name a header with "..".
foreach(folder ${FOLDERS})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.rc)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.[/\\]")
    foreach(line ${lines})
      file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
      message(SEND_ERROR "${name} names a header through \"..\": ${line}")
    endforeach()
  endforeach()
endforeach()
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
