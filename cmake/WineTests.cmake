# Runs Windows test programs under Wine: HALVANE_WINE_SESSIONS Wine sessions (each a copy of one
# prepared prefix, its own wineserver and its own virtual X display when none is set), started
# before the first test and stopped after the last. Each test takes one session, as ctest's
# resource "wine" assigns them from the resource spec file wine-sessions.json that this writes
# (the test presets name it); one program at a time runs in a session, since its programs share
# its desktop. Without the spec file every test runs in session 1, one after the other.
include(GoogleTest)
set(HALVANE_WINE_SESSION ${CMAKE_BINARY_DIR}/wine)
set(HALVANE_WINE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/wine-test-env.sh)
set(HALVANE_WINE_SESSIONS 4 CACHE STRING "Wine sessions the tests run in side by side")
set(_halvane_wine_slots "")
foreach(slot RANGE 1 ${HALVANE_WINE_SESSIONS})
    list(APPEND _halvane_wine_slots "{\"id\": \"${slot}\", \"slots\": 1}")
endforeach()
list(JOIN _halvane_wine_slots ", " _halvane_wine_slots)
file(WRITE ${CMAKE_BINARY_DIR}/wine-sessions.json
     "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"wine\": [${_halvane_wine_slots}]}]}\n")

add_test(NAME wine_session_start
         COMMAND sh ${HALVANE_WINE_SCRIPT} start ${HALVANE_WINE_SESSION} ${HALVANE_WINE_SESSIONS})
add_test(NAME wine_session_stop COMMAND sh ${HALVANE_WINE_SCRIPT} stop ${HALVANE_WINE_SESSION})
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine)

# What every test in a session shares: the fixture, one session of its own while it runs.
set(_halvane_wine_test_properties FIXTURES_REQUIRED wine RESOURCE_GROUPS wine:1 TIMEOUT 600)

# halvane_add_wine_test(NAME TARGET [ARGS...]): runs TARGET with ARGS inside the session.
function(halvane_add_wine_test name target)
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
        sh ${HALVANE_WINE_SCRIPT} exec ${HALVANE_WINE_SESSION})
    add_test(NAME ${name} COMMAND ${target} ${ARGN} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES ${_halvane_wine_test_properties})
endfunction()

# halvane_add_wine_gtest(TARGET): each GoogleTest case of TARGET its own test inside the session,
# named as GoogleTest names it, so that a failure under Wine names its case. ctest lists the cases
# through Wine before it runs the tests, again only when TARGET changed; the list's names are in
# the variable TARGET_TESTS for the files in the folder's TEST_INCLUDE_FILES after it.
function(halvane_add_wine_gtest target)
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
        sh ${HALVANE_WINE_SCRIPT} exec ${HALVANE_WINE_SESSION})
    # A first listing also makes the Wine prefix, which takes far longer than the listing.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300 NO_PRETTY_VALUES
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES ${_halvane_wine_test_properties})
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
        _halvane_microsoft_runtime_missing(${name})
    endif()
    set_tests_properties(${name} PROPERTIES
        ${_halvane_wine_test_properties} SKIP_REGULAR_EXPRESSION "SKIPPED:")
endfunction()

function(_halvane_microsoft_runtime_missing name)
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: ${name}: Microsoft's runtime DLLs "
                     "(${HALVANE_MICROSOFT_RUNTIME_PACKAGE}) could not be had")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
endfunction()

# halvane_add_microsoft_runtime_gtest(PREFIX FOLDER TARGET): each case that
# halvane_add_wine_gtest(TARGET) listed, run again from TARGET's copy in FOLDER against Microsoft's
# runtime, as its own test named PREFIX followed by the case's name. Without the runtime's DLLs,
# one test named PREFIX reports itself skipped.
set(HALVANE_MICROSOFT_RUNTIME_CASES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/microsoft-runtime-cases.cmake)
function(halvane_add_microsoft_runtime_gtest prefix folder target)
    if(NOT HALVANE_MICROSOFT_RUNTIME_DIR)
        _halvane_microsoft_runtime_missing(${prefix})
        return()
    endif()
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_microsoft_runtime_cases.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT
"set(cases \"\${${target}_TESTS}\")
set(prefix [==[${prefix}]==])
set(run_script [==[${HALVANE_MICROSOFT_RUNTIME_SCRIPT}]==])
set(session [==[${HALVANE_WINE_SESSION}]==])
set(folder [==[${folder}]==])
set(program [==[${folder}/$<TARGET_FILE_NAME:${target}>]==])
set(properties [==[${_halvane_wine_test_properties}]==])
include([==[${HALVANE_MICROSOFT_RUNTIME_CASES_SCRIPT}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
