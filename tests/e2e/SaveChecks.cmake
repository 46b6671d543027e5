# What the e2e runners do to a save with koboru-record: put sections in before a run and check it after.
# Lists are separated by "|", since condition strings have commas of their own.

# IMPORTS: SECTION=FILE pairs, each imported into STORE.
function(import_sections record store imports)
    string(REPLACE "|" ";" import_list "${imports}")
    foreach(import IN LISTS import_list)
        string(REGEX MATCH "^([^=]+)=(.+)$" matched "${import}")
        execute_process(COMMAND ${record} --store ${store} import ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}
                        RESULT_VARIABLE import_result ERROR_VARIABLE import_error)
        if(NOT matched OR NOT import_result EQUAL 0)
            message(FATAL_ERROR "cannot import ${import} into the save (${import_result}): ${import_error}")
        endif()
    endforeach()
endfunction()

# Every condition of CONDITIONS must hold in STORE, and the dump of each SECTION=REGEX of DUMP_MATCH must match
# its REGEX; a failure names LABEL.
function(check_save record store label conditions dump_match)
    string(REPLACE "|" ";" condition_list "${conditions}")
    foreach(condition IN LISTS condition_list)
        execute_process(COMMAND ${record} --store ${store} check ${condition} RESULT_VARIABLE check_result
                        OUTPUT_VARIABLE check_output ERROR_VARIABLE check_output)
        if(NOT check_result EQUAL 0)
            message(FATAL_ERROR "${label}: ${condition} does not hold:\n${check_output}")
        endif()
    endforeach()
    string(REPLACE "|" ";" dump_list "${dump_match}")
    foreach(dump IN LISTS dump_list)
        string(REGEX MATCH "^([^=]+)=(.+)$" matched "${dump}")
        set(section ${CMAKE_MATCH_1})
        set(pattern "${CMAKE_MATCH_2}")
        execute_process(COMMAND ${record} --store ${store} dump ${section} RESULT_VARIABLE dump_result
                        OUTPUT_VARIABLE dumped ERROR_VARIABLE dump_error)
        if(NOT matched OR NOT dump_result EQUAL 0 OR NOT "${dumped}" MATCHES "${pattern}")
            message(FATAL_ERROR "${label}: the dump of ${section} does not match ${pattern}:\n${dumped}${dump_error}")
        endif()
    endforeach()
endfunction()
