# Makes the damaged copy of the pack (lumora-soak damaged-pack), plays the script on it, and expects the run to
# end well with one log line for each picture that could not be shown.
execute_process(COMMAND ${SOAK} damaged-pack --pack ${PACK} --work ${WORK}/pack --damage ${DAMAGE}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot make the pack of ${DAMAGE} pictures")
endif()
file(REMOVE_RECURSE ${WORK}/data)
execute_process(COMMAND ${PLAYER} --headless --assets ${WORK}/pack --data-dir ${WORK}/data --script ${SCRIPT}
                        --trace ${WORK}/trace.jsonl
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the playthrough stopped on the pack of ${DAMAGE} pictures (status ${status}): ${error}")
endif()
file(STRINGS ${WORK}/trace.jsonl lines REGEX "\"ev\":\"log\",\"text\":\"[^\"]*\\.png: picture ")
set(files "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE ".*\"text\":\"([^\"]*\\.png): picture .*" "\\1" file "${line}")
  list(APPEND files "${file}")
endforeach()
list(LENGTH files said)
set(once ${files})
list(REMOVE_DUPLICATES once)
list(LENGTH once distinct)
if(distinct LESS 100 OR NOT said EQUAL distinct)
  message(FATAL_ERROR "${said} log lines for ${distinct} damaged pictures; one line for each was expected")
endif()
message(STATUS "${distinct} damaged pictures, each said once")
file(REMOVE_RECURSE ${WORK}/pack)
