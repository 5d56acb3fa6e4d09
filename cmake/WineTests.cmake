# Runs Windows test programs under Wine: one Wine session (prefix and wineserver in the build tree,
# a virtual X display when none is set) shared by every test, started before the first and stopped
# after the last.
set(HALVANE_WINE_SESSION ${CMAKE_BINARY_DIR}/wine)
set(HALVANE_WINE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/wine-test-env.sh)

add_test(NAME wine_session_start COMMAND sh ${HALVANE_WINE_SCRIPT} start ${HALVANE_WINE_SESSION})
add_test(NAME wine_session_stop COMMAND sh ${HALVANE_WINE_SCRIPT} stop ${HALVANE_WINE_SESSION})
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine)

# halvane_add_wine_test(NAME TARGET [ARGS...]): runs TARGET with ARGS inside the session. The
# session has one display, so these tests run one at a time.
function(halvane_add_wine_test name target)
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
        sh ${HALVANE_WINE_SCRIPT} exec ${HALVANE_WINE_SESSION})
    add_test(NAME ${name} COMMAND ${target} ${ARGN} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED wine RESOURCE_LOCK wine_display TIMEOUT 600)
endfunction()

# halvane_add_microsoft_runtime_test(NAME FOLDER TARGET [ARGS...]): runs TARGET's copy in FOLDER,
# beside Microsoft's own Visual C++ runtime DLLs, which Wine must load in place of its builtin ones
# (wine-microsoft-runtime.sh checks that it did). Without those DLLs the entry reports itself
# skipped.
set(HALVANE_MICROSOFT_RUNTIME_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/wine-microsoft-runtime.sh)
function(halvane_add_microsoft_runtime_test name folder target)
    if(HALVANE_MICROSOFT_RUNTIME_DIR)
        add_test(NAME ${name}
                 COMMAND sh ${HALVANE_MICROSOFT_RUNTIME_SCRIPT} ${HALVANE_WINE_SESSION}
                         ${folder}/${name}.loaddll.log ${folder}/$<TARGET_FILE_NAME:${target}> ${ARGN}
                 WORKING_DIRECTORY ${folder})
    else()
        add_test(NAME ${name}
                 COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: ${name}: Microsoft's runtime DLLs "
                         "(${HALVANE_MICROSOFT_RUNTIME_PACKAGE}) could not be had")
    endif()
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED wine RESOURCE_LOCK wine_display TIMEOUT 600
        SKIP_REGULAR_EXPRESSION "SKIPPED:")
endfunction()
