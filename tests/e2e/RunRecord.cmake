# Records a scripted headless level run, replays the record on a fresh data folder and checks that the replay
# ends where the run did: the same save sections and the same screenshots, byte for byte.
#   cmake -DKOBORU=... -DRECORD=koboru-record -DLEVEL=KEY -DSCRIPT=FILE -DDIR=DIR -DCLOCK_URL=URL
#         -DSHOTS=a.png|b.png -DSECTIONS=misc|bag -P RunRecord.cmake
# SHOTS are the script's screenshot paths, relative to each run's working folder.
foreach(required KOBORU RECORD LEVEL SCRIPT DIR CLOCK_URL SHOTS SECTIONS)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "RunRecord: ${required} is not set")
    endif()
endforeach()
string(REPLACE "|" ";" shot_list "${SHOTS}")
string(REPLACE "|" ";" section_list "${SECTIONS}")
file(REMOVE_RECURSE ${DIR})

function(run_level name script)
    file(MAKE_DIRECTORY ${DIR}/${name}/data)
    execute_process(COMMAND ${KOBORU} --headless --level ${LEVEL} --script ${script} ${ARGN} --clock-url ${CLOCK_URL}
                            --data ${DIR}/${name}/data/
                    WORKING_DIRECTORY ${DIR}/${name} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err
                    TIMEOUT 300)
    message("${out}${err}")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the ${name} run failed (${result})")
    endif()
endfunction()

run_level(original ${SCRIPT} --draw-only-shots --seed 0 --record ${DIR}/recorded.script)
file(READ ${DIR}/recorded.script recorded)
message("recorded:\n${recorded}")
if(NOT recorded MATCHES "--seed 0")
    message(FATAL_ERROR "the record does not say which seed replays it")
endif()
# The record names the seed; the replay takes it.
run_level(replay ${DIR}/recorded.script --draw-only-shots --seed 0)

foreach(shot IN LISTS shot_list)
    if(NOT EXISTS ${DIR}/original/${shot} OR NOT EXISTS ${DIR}/replay/${shot})
        message(FATAL_ERROR "screenshot ${shot} is missing from a run")
    endif()
    file(SHA256 ${DIR}/original/${shot} original_hash)
    file(SHA256 ${DIR}/replay/${shot} replay_hash)
    if(NOT original_hash STREQUAL replay_hash)
        message(FATAL_ERROR "screenshot ${shot} of the replay differs from the original's")
    endif()
endforeach()
foreach(section IN LISTS section_list)
    foreach(name original replay)
        execute_process(COMMAND ${RECORD} --store ${DIR}/${name}/data/UserDefault.sqlite dump ${section}
                        RESULT_VARIABLE result OUTPUT_VARIABLE dump_${name} ERROR_VARIABLE dump_error)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "cannot dump ${section} of the ${name} save: ${dump_error}")
        endif()
    endforeach()
    if(NOT dump_original STREQUAL dump_replay)
        message(FATAL_ERROR "section ${section} of the replay's save differs:\n${dump_original}\n---\n${dump_replay}")
    endif()
    message("section ${section} matches")
endforeach()
