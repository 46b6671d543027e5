# Runs `koboru --headless --level` on a fresh data folder and checks how it ends.
#   cmake -DKOBORU=... -DLEVEL=KEY -DDATA=DIR -DCLOCK_URL=URL [-DSCRIPT=FILE] [-DSHOTS=a|b] [-DUNREADABLE=ON]
#         [-DNPC=ID] [-DRECORD=koboru-record [-DCLEARED=ON [-DWALLET=N] [-DMIN_MONEY=N]] [-DIMPORT=S=F|S=F]
#         [-DCONDITIONS=a|b] [-DDUMP_MATCH=S=REGEX|S=REGEX]] -P RunLevel.cmake
# A readable level must open and the run exit 0, leaving the SHOTS files (relative to the working folder);
# with UNREADABLE the run must exit 1 (a crash is not that) and say which map it could not read. With
# CLEARED the script plays the level to its end: it must finish, return to the scene it was opened over, and
# the save must hold "level-" + KEY = 1 and, with MIN_MONEY, at least that many coins. WALLET puts that many
# coins in the save before the run. Played levels step frames undrawn, drawing only the screenshots.
# NPC is the level point's NPC (--npc). IMPORT puts record sections in the save first (SECTION=FILE pairs, as in
# RunPreview.cmake); CONDITIONS must hold in the save afterwards, whether or not the level was finished, and each
# SECTION=REGEX of DUMP_MATCH: the section's dump matches REGEX (for exact counts, which a condition cannot state).
foreach(required KOBORU LEVEL DATA CLOCK_URL)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "RunLevel: ${required} is not set")
    endif()
endforeach()

set(script_args)
if(DEFINED SCRIPT)
    set(script_args --script ${SCRIPT})
    if(CLEARED OR DEFINED CONDITIONS OR DEFINED DUMP_MATCH)
        list(APPEND script_args --draw-only-shots)
    endif()
else()
    set(script_args --frames 30)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/LeakCheckerCrash.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SaveChecks.cmake)
# --seed 0: the shared generator draws the same trips, quests and moves on every run; --lang en: the scripts are
# timed to the English texts, whatever the machine's locale.
foreach(attempt 1 2)
    file(REMOVE_RECURSE ${DATA})
    file(MAKE_DIRECTORY ${DATA})
    string(REPLACE "|" ";" shot_list "${SHOTS}")
    if(shot_list)
        file(REMOVE ${shot_list})
    endif()
    if(DEFINED WALLET)
        file(WRITE ${DATA}/wallet.json "{\"money\": ${WALLET}}")
        execute_process(COMMAND ${RECORD} --store ${DATA}/UserDefault.sqlite import misc ${DATA}/wallet.json
                        RESULT_VARIABLE import_result)
        if(NOT import_result EQUAL 0)
            message(FATAL_ERROR "cannot put ${WALLET} coins in the save (${import_result})")
        endif()
    endif()
    import_sections("${RECORD}" ${DATA}/UserDefault.sqlite "${IMPORT}")
    set(npc_args)
    if(DEFINED NPC)
        set(npc_args --npc ${NPC})
    endif()
    execute_process(COMMAND ${KOBORU} --headless --level ${LEVEL} ${npc_args} ${script_args} --clock-url ${CLOCK_URL} --seed 0 --lang en --data ${DATA}/
                    RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_error)
    message("${run_output}${run_error}")
    leak_checker_crashed(retry "${run_result}" "${run_error}")
    if(NOT retry OR attempt EQUAL 2)
        break()
    endif()
    message("the leak checker crashed after the run; running it once more")
endforeach()

if(UNREADABLE)
    if(NOT run_result EQUAL 1)
        message(FATAL_ERROR "koboru --level ${LEVEL} ended with ${run_result}, not 1")
    endif()
    if(NOT run_error MATCHES "level/mirrowen/${LEVEL}\\.tmx cannot be read")
        message(FATAL_ERROR "koboru --level ${LEVEL} does not say which map it could not read")
    endif()
    return()
endif()

if(NOT run_result EQUAL 0)
    message(FATAL_ERROR "koboru --level ${LEVEL} failed (${run_result})")
endif()
if(NOT run_error MATCHES "level: \"${LEVEL}\" opened")
    message(FATAL_ERROR "koboru --level ${LEVEL} did not open the level")
endif()
foreach(shot IN LISTS shot_list)
    if(NOT EXISTS ${shot})
        message(FATAL_ERROR "koboru --level ${LEVEL} left no screenshot ${shot}")
    endif()
endforeach()

if(CLEARED)
    if(NOT run_error MATCHES "level: \"${LEVEL}\" finished, back to the empty scene")
        message(FATAL_ERROR "koboru --level ${LEVEL}: the script did not play the level to its end")
    endif()
    set(conditions "S:level-${LEVEL}:1")
    if(DEFINED MIN_MONEY)
        list(APPEND conditions "M:0:${MIN_MONEY}")
    endif()
    foreach(condition IN LISTS conditions)
        execute_process(COMMAND ${RECORD} --store ${DATA}/UserDefault.sqlite check ${condition}
                        RESULT_VARIABLE check_result OUTPUT_VARIABLE check_output ERROR_VARIABLE check_output)
        message("${check_output}")
        if(NOT check_result EQUAL 0)
            message(FATAL_ERROR "koboru --level ${LEVEL}: the save does not hold ${condition}")
        endif()
    endforeach()
endif()

check_save("${RECORD}" ${DATA}/UserDefault.sqlite "koboru --level ${LEVEL}" "${CONDITIONS}" "${DUMP_MATCH}")
