# Runs one headless preview script on a fresh data folder, then checks the save it left with koboru-record.
#   cmake -DKOBORU=... -DRECORD=... -DPREVIEW=NAME -DSCRIPT=FILE -DDATA=DIR -DCLOCK_URL=URL
#         [-DCLOCKD=FILE -DCLOCK_DATE="Fri, 25 Dec 2026 10:00:00 GMT"]
#         [-DCONDITIONS=a|b] [-DKEY=K -DEXPECT=VALUE] [-DDUMP_MATCH=S=REGEX|S=REGEX] [-DOUTPUT=REGEX]
#         [-DUNDRAWN=ON] [-DIMPORT=S=F|S=F] [-DLANG=cht|en] [-DFROM=DIR] -P RunPreview.cmake
# FROM starts the run from a copy of that data folder (the one an earlier run left) in place of an empty one.
# LANG plays in that language (--lang), from the folder lang-LANG, so its screenshots do not overwrite another's.
# IMPORT puts record sections in the save first: SECTION=FILE pairs separated by "|" (koboru-record import).
# PREVIEW "title" plays the game itself from its title. UNDRAWN steps the frames between screenshots undrawn
# (for long plays).
# CONDITIONS are condition strings that must hold (koboru-record check); KEY's stored text must equal EXPECT;
# the program's output must match OUTPUT; each SECTION=REGEX of DUMP_MATCH: the section's dump matches REGEX.
# CLOCK_DATE serves that date for the run from a koboru-clockd (CLOCKD) on 127.0.0.1 in place of CLOCK_URL, so the
# daily rules run on a known day; it is stopped after the run (and ends by itself after a few minutes regardless).
foreach(required KOBORU RECORD PREVIEW SCRIPT DATA CLOCK_URL)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "RunPreview: ${required} is not set")
    endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/LeakCheckerCrash.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SaveChecks.cmake)
set(clockd_pid)
if(DEFINED CLOCK_DATE)
    if(NOT DEFINED CLOCKD)
        message(FATAL_ERROR "RunPreview: CLOCK_DATE needs CLOCKD")
    endif()
    get_filename_component(data_parent ${DATA} DIRECTORY)
    file(MAKE_DIRECTORY ${data_parent})
    set(port_file ${DATA}.clock-port)
    file(REMOVE ${port_file})
    # One request a run (the start-up's), and the run may be repeated once.
    execute_process(COMMAND sh -c "\"$0\" --port-file \"$1\" --date \"$2\" --max-requests 4 --max-seconds 300 \
                                   >/dev/null 2>&1 & echo $!" ${CLOCKD} ${port_file} ${CLOCK_DATE}
                    OUTPUT_VARIABLE clockd_pid OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE clockd_result)
    foreach(poll RANGE 100)
        if(EXISTS ${port_file})
            break()
        endif()
        execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
    endforeach()
    if(NOT clockd_result EQUAL 0 OR NOT EXISTS ${port_file})
        message(FATAL_ERROR "koboru-clockd did not start (${clockd_result})")
    endif()
    file(READ ${port_file} clock_port)
    string(STRIP "${clock_port}" clock_port)
    set(CLOCK_URL http://127.0.0.1:${clock_port}/)
endif()
set(screen_args --preview ${PREVIEW})
if(PREVIEW STREQUAL "title")
    set(screen_args)
endif()
if(UNDRAWN)
    list(APPEND screen_args --draw-only-shots)
endif()
set(run_dir ${CMAKE_CURRENT_BINARY_DIR})
if(LANG)
    list(APPEND screen_args --lang ${LANG})
    set(run_dir ${CMAKE_CURRENT_BINARY_DIR}/lang-${LANG})
    file(MAKE_DIRECTORY ${run_dir})
else()
    # The scripts are timed to the English texts: the machine's locale must not choose another language.
    list(APPEND screen_args --lang en)
endif()
# --seed 0: the shared generator draws the same trips, quests and moves on every run.
foreach(attempt 1 2)
    file(REMOVE_RECURSE ${DATA})
    file(MAKE_DIRECTORY ${DATA})
    if(DEFINED FROM)
        if(NOT EXISTS ${FROM}/UserDefault.sqlite)
            message(FATAL_ERROR "RunPreview: ${FROM} holds no save to start from")
        endif()
        file(COPY ${FROM}/ DESTINATION ${DATA})
    endif()
    import_sections("${RECORD}" ${DATA}/UserDefault.sqlite "${IMPORT}")
    execute_process(COMMAND ${KOBORU} --headless ${screen_args} --script ${SCRIPT} --clock-url ${CLOCK_URL} --seed 0 --data ${DATA}/
                    WORKING_DIRECTORY ${run_dir} RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_error)
    message("${run_output}")
    leak_checker_crashed(retry "${run_result}" "${run_error}")
    if(NOT retry OR attempt EQUAL 2)
        break()
    endif()
    message("the leak checker crashed after the run; running it once more")
endforeach()
if(clockd_pid)
    execute_process(COMMAND kill ${clockd_pid} ERROR_QUIET)
    file(REMOVE ${port_file})
endif()
if(NOT run_result EQUAL 0)
    message(FATAL_ERROR "koboru --preview ${PREVIEW} failed (${run_result}):\n${run_error}")
endif()
if(DEFINED OUTPUT AND NOT "${run_output}${run_error}" MATCHES "${OUTPUT}")
    message(FATAL_ERROR "koboru --preview ${PREVIEW}: the output does not match ${OUTPUT}:\n${run_error}")
endif()

set(store ${DATA}/UserDefault.sqlite)
check_save("${RECORD}" ${store} "after ${PREVIEW}" "${CONDITIONS}" "${DUMP_MATCH}")

if(DEFINED KEY)
    execute_process(COMMAND ${RECORD} --store ${store} dump ${KEY} RESULT_VARIABLE dump_result
                    OUTPUT_VARIABLE stored ERROR_VARIABLE dump_error OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT dump_result EQUAL 0 OR NOT stored STREQUAL EXPECT)
        message(FATAL_ERROR "after ${PREVIEW}: ${KEY} is \"${stored}\", not \"${EXPECT}\" ${dump_error}")
    endif()
endif()

