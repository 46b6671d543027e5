# The game against a clock server that takes its request and never answers: the daily screen opens without the
# time and the run ends on its own frames. The server is koboru-clockd --hang on 127.0.0.1, stopped afterwards
# (and bounded by its own time regardless).
#   cmake -DKOBORU=... -DCLOCKD=... -DASSETS=DIR -DWORK=DIR -P RunHangingClock.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
set(port_file ${WORK}/clock-port)
execute_process(COMMAND sh -c "\"$0\" --port-file \"$1\" --hang --max-requests 4 --max-seconds 60 >/dev/null 2>&1 & echo $!"
                        ${CLOCKD} ${port_file}
                OUTPUT_VARIABLE clockd_pid OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(poll RANGE 100)
    if(EXISTS ${port_file})
        break()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
endforeach()
if(NOT EXISTS ${port_file})
    message(FATAL_ERROR "koboru-clockd did not start")
endif()
file(READ ${port_file} port)
string(STRIP "${port}" port)
execute_process(COMMAND ${KOBORU} --headless --preview daily --frames 400 --assets ${ASSETS} --data ${WORK}/data/
                        --clock-url http://127.0.0.1:${port}/ --seed 0 TIMEOUT 90
                RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_error)
execute_process(COMMAND kill ${clockd_pid} ERROR_QUIET)
message("${run_output}${run_error}")
if(NOT run_result EQUAL 0 OR NOT run_output MATCHES "koboru: ran 400 frames")
    message(FATAL_ERROR "the run did not play on (${run_result})")
endif()
if(NOT "${run_output}${run_error}" MATCHES "preview: daily opens without network time")
    message(FATAL_ERROR "the daily screen did not open without the time")
endif()
