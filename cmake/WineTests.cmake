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
