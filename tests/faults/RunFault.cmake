# Runs `koboru --headless` once under one fault and checks that the game survived it the way a player would want.
#   cmake -DKOBORU=... -DRECORD=... -DASSETS=DIR -DWORK=DIR -DCLOCK_URL=URL -DARGS=a|b [-DSCRIPT=FILE]
#         [-DDAMAGE=missing:FILE|truncate:FILE] [-DIMPORT=S=F|S=F] [-DSQLITE3=... -DSECTION_TEXT=KEY=TEXT]
#         [-DDAMAGE_STORE=ON] [-DLIMIT=readonly|fsize] [-DENV=A=1|B=2]
#         [-DOUTPUT=REGEX|REGEX] [-DNOT_OUTPUT=REGEX] [-DCONDITIONS=a|b] [-DKEPT=KEY=TEXT]
#         [-DNEXT_SCRIPT=FILE -DNEXT_CONDITIONS=a|b] -P RunFault.cmake
# ARGS are the program's screen options. DAMAGE runs on a copy of the pack (ASSETS) with each FILE removed or cut
# to its first bytes. The save starts from IMPORT (koboru-record import); SECTION_TEXT stores a text that is no
# record section under KEY; DAMAGE_STORE writes over the store's second page. LIMIT runs the program on a data
# folder it cannot write (as "nobody", since CI runs as root) or with a file size limit of 1 KB (a full disk).
# The run must exit 0, its output match every OUTPUT and not NOT_OUTPUT, and the save hold every CONDITION
# afterwards (koboru-record check). KEPT: KEY's stored text is TEXT. With DAMAGE_STORE the damaged file must be
# kept aside unchanged. NEXT_SCRIPT then plays once more with no fault; NEXT_CONDITIONS must hold after it.
foreach(required KOBORU RECORD ASSETS WORK CLOCK_URL ARGS)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "RunFault: ${required} is not set")
    endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/../e2e/LeakCheckerCrash.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../e2e/SaveChecks.cmake)

set(data ${WORK}/data)
set(store ${data}/UserDefault.sqlite)
set(pack ${ASSETS})
string(REPLACE "|" ";" screen_args "${ARGS}")
string(REPLACE "|" ";" env_list "${ENV}")

# The pack, the save and the folder as the fault leaves them.
macro(prepare)
    file(REMOVE_RECURSE ${WORK})
    file(MAKE_DIRECTORY ${data})
    if(DAMAGE)
        set(pack ${WORK}/pack)
        file(COPY ${ASSETS}/ DESTINATION ${pack})
        string(REPLACE "|" ";" damage_list "${DAMAGE}")
        foreach(damage IN LISTS damage_list)
            string(REGEX MATCH "^(missing|truncate):(.+)$" matched "${damage}")
            if(NOT matched OR NOT EXISTS ${pack}/${CMAKE_MATCH_2})
                message(FATAL_ERROR "RunFault: cannot apply ${damage}")
            endif()
            if(CMAKE_MATCH_1 STREQUAL "missing")
                file(REMOVE ${pack}/${CMAKE_MATCH_2})
            else()
                # The first bytes only, as a copy or download cut short leaves it.
                set(cut ${pack}/${CMAKE_MATCH_2})
                execute_process(COMMAND head -c 37 ${cut} OUTPUT_FILE ${cut}.cut)
                file(RENAME ${cut}.cut ${cut})
                file(SIZE ${cut} cut_size)
                if(NOT cut_size EQUAL 37)
                    message(FATAL_ERROR "RunFault: ${cut} was not cut to 37 bytes")
                endif()
            endif()
        endforeach()
    endif()
    import_sections("${RECORD}" ${store} "${IMPORT}")
    if(DEFINED SECTION_TEXT)
        string(REGEX MATCH "^([^=]+)=(.+)$" matched "${SECTION_TEXT}")
        execute_process(COMMAND ${SQLITE3} ${store}
                        "INSERT OR REPLACE INTO data(key, value) VALUES('${CMAKE_MATCH_1}', '${CMAKE_MATCH_2}')"
                        RESULT_VARIABLE sql_result ERROR_VARIABLE sql_error)
        if(NOT sql_result EQUAL 0)
            message(FATAL_ERROR "cannot store ${SECTION_TEXT}: ${sql_error}")
        endif()
    endif()
    if(DAMAGE_STORE)
        # Eight bytes over the second page: a table page the quick check at open reads.
        execute_process(COMMAND sh -c "printf '\\015\\377\\377\\377\\377\\377\\377\\377' | dd of=\"$0\" bs=1 seek=4096 conv=notrunc 2>/dev/null"
                                ${store} RESULT_VARIABLE dd_result)
        file(SHA256 ${store} damaged_hash)
    endif()
    if(EXISTS ${store})
        file(SHA256 ${store} stored_hash)
    endif()
endmacro()

set(wrapper)
if(LIMIT STREQUAL "readonly")
    # Root writes through permission bits: the run drops to "nobody", who must reach the program and the pack.
    set(wrapper setpriv --reuid=nobody --regid=nogroup --clear-groups --)
elseif(LIMIT STREQUAL "fsize")
    # A write past the limit fails with EFBIG (the signal it would raise is ignored): a disk with no room left.
    # (Lines, not semicolons: the command is a CMake list.)
    set(wrapper sh -c "trap '' XFSZ\nulimit -f 2\nexec \"$@\"" sh)
endif()

foreach(attempt 1 2)
    prepare()
    if(LIMIT STREQUAL "readonly")
        execute_process(COMMAND chmod -R a+rX ${WORK})
        execute_process(COMMAND chmod 0555 ${data})
    endif()
    set(script_args)
    if(DEFINED SCRIPT)
        set(script_args --script ${SCRIPT})
    else()
        set(script_args --frames 120)
    endif()
    # --lang cht: the cases damage the pack root's files, which the Chinese game reads.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env_list} ${wrapper} ${KOBORU} --headless ${screen_args}
                            ${script_args} --assets ${pack} --data ${data}/ --clock-url ${CLOCK_URL} --seed 0 --lang cht
                    RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_error)
    execute_process(COMMAND chmod 0755 ${data})
    leak_checker_crashed(retry "${run_result}" "${run_error}")
    if(NOT retry OR attempt EQUAL 2)
        break()
    endif()
    message("the leak checker crashed after the run; running it once more")
endforeach()
message("${run_output}${run_error}")
if(NOT run_result EQUAL 0)
    message(FATAL_ERROR "the run failed (${run_result})")
endif()
if(NOT run_output MATCHES "koboru: ran [0-9]+ frames")
    message(FATAL_ERROR "the run did not play its frames")
endif()
string(REPLACE "|" ";" output_list "${OUTPUT}")
foreach(pattern IN LISTS output_list)
    if(NOT "${run_output}${run_error}" MATCHES "${pattern}")
        message(FATAL_ERROR "the output does not match ${pattern}")
    endif()
endforeach()
if(DEFINED NOT_OUTPUT AND "${run_output}${run_error}" MATCHES "${NOT_OUTPUT}")
    message(FATAL_ERROR "the output matches ${NOT_OUTPUT}")
endif()

if(LIMIT AND DEFINED stored_hash)
    # Nothing already stored is lost: the save the fault met is the file it was.
    file(SHA256 ${store} after_hash)
    if(NOT after_hash STREQUAL stored_hash)
        message(FATAL_ERROR "the save changed under ${LIMIT}")
    endif()
endif()
if(DAMAGE_STORE)
    file(GLOB aside ${store}.unreadable-*)
    list(FILTER aside EXCLUDE REGEX "-(wal|shm)$")
    list(LENGTH aside aside_count)
    if(NOT aside_count EQUAL 1)
        message(FATAL_ERROR "the damaged save is not kept aside once: ${aside}")
    endif()
    file(SHA256 ${aside} aside_hash)
    if(NOT aside_hash STREQUAL damaged_hash)
        message(FATAL_ERROR "the save kept aside is not the damaged file")
    endif()
endif()
check_save("${RECORD}" ${store} "after the fault" "${CONDITIONS}" "")
if(DEFINED KEPT)
    string(REGEX MATCH "^([^=]+)=(.+)$" matched "${KEPT}")
    execute_process(COMMAND ${SQLITE3} ${store} "SELECT value FROM data WHERE key = '${CMAKE_MATCH_1}'"
                    OUTPUT_VARIABLE kept OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT kept STREQUAL CMAKE_MATCH_2)
        message(FATAL_ERROR "${CMAKE_MATCH_1} holds \"${kept}\", not \"${CMAKE_MATCH_2}\"")
    endif()
endif()

if(DEFINED NEXT_SCRIPT)
    # The next save the player can make lands.
    execute_process(COMMAND ${KOBORU} --headless ${screen_args} --script ${NEXT_SCRIPT} --assets ${ASSETS}
                            --data ${data}/ --clock-url ${CLOCK_URL} --seed 0 --lang cht
                    RESULT_VARIABLE next_result OUTPUT_VARIABLE next_output ERROR_VARIABLE next_error)
    leak_checker_crashed(retry "${next_result}" "${next_error}")
    if(NOT next_result EQUAL 0 AND NOT retry)
        message(FATAL_ERROR "the next run failed (${next_result}):\n${next_error}")
    endif()
    check_save("${RECORD}" ${store} "after the next run" "${NEXT_CONDITIONS}" "")
endif()
