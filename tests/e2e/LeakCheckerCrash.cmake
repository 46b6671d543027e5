# LeakSanitizer's stop-the-world tracer can crash at exit after a headless run has done all its work. The known
# cause is switched off in scripts/test (intercept_tls_get_addr=0); should the tracer still crash, that is the
# checker failing, not the program, so the runners play such a run once more on a fresh data folder. Any
# other failure stands.
#   leak_checker_crashed(OUT RESULT ERROR_TEXT): OUT is TRUE when the run failed with that crash.
function(leak_checker_crashed out result error_text)
    if(NOT result EQUAL 0 AND error_text MATCHES "Tracer caught signal"
       AND error_text MATCHES "LeakSanitizer has encountered a fatal error")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()
