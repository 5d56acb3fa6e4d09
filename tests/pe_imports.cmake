cmake_minimum_required(VERSION 3.25)
# Fails unless every name that FILE, a PE file, imports is in the export list of the DLL it imports
# it from: LIST_DIR/DLL.txt (one name a line) for each DLL of LISTED, or the file given for DLL in
# OVERRIDES (DLL=FILE pairs, separated by commas). A failure names the file, the DLL and the name.
# DLLs in NOT_INDEPENDENT have lists that were made from Wine's DLLs: the entry then reports itself
# skipped. The delay-import tables (READOBJ, llvm-readobj, reads them) are held against the same
# lists; a DLL of DELAY_LOADED (separated by commas) must be in no ordinary import table. OBJDUMP is
# llvm-objdump.
include(${CMAKE_CURRENT_LIST_DIR}/pe_delay_imports.cmake)
execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${FILE}")
endif()
get_filename_component(file_name ${FILE} NAME)
string(REPLACE "," ";" listed "${LISTED}")
string(REPLACE "," ";" overrides "${OVERRIDES}")
string(REPLACE "," ";" not_independent "${NOT_INDEPENDENT}")
string(REPLACE "," ";" delay_loaded "${DELAY_LOADED}")

# The export list that the imports from `dll` are held against, or "".
function(list_file_of dll out)
    string(REGEX REPLACE "\\.dll$" "" stem "${dll}")
    set(list_file "")
    foreach(entry IN LISTS overrides)
        if(entry MATCHES "^${stem}=(.+)$")
            set(list_file ${CMAKE_MATCH_1})
        endif()
    endforeach()
    if(NOT list_file AND stem IN_LIST listed)
        set(list_file ${LIST_DIR}/${stem}.txt)
    endif()
    set(${out} "${list_file}" PARENT_SCOPE)
endfunction()

# Adds to `failures` every name of `names` (imported from `dll`, as `kind`) that its list lacks,
# and to `checked` the DLL with its count.
function(check_imports dll kind names)
    list_file_of(${dll} list_file)
    if(NOT list_file)
        list(APPEND failures "${file_name} ${kind}s from ${dll}, of which no export list is kept")
        set(failures "${failures}" PARENT_SCOPE)
        return()
    endif()
    file(STRINGS ${list_file} exported)
    set(count 0)
    foreach(name IN LISTS names)
        if(name STREQUAL "")
            list(APPEND failures "${file_name} ${kind}s an ordinal from ${dll}")
        elseif(NOT name IN_LIST exported)
            list(APPEND failures
                 "${file_name} ${kind}s ${name} from ${dll}, which ${list_file} lacks")
        endif()
        math(EXPR count "${count} + 1")
    endforeach()
    if(kind STREQUAL "delay-import")
        list(APPEND checked "${dll} (${count}, delay-loaded)")
    else()
        list(APPEND checked "${dll} (${count})")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
    set(checked "${checked}" PARENT_SCOPE)
endfunction()

# One import table a DLL: its name, the column heads, then one "HINT NAME" row an import (an
# import by ordinal has no name, and no list can hold it).
string(REGEX MATCHALL "DLL Name: [^\n]+\n +Hint/Ord +Name\n( +[0-9]+ +[^\n]*\n)*" tables
       "${listing}")
set(failures "")
set(checked "")
foreach(table IN LISTS tables)
    string(REGEX MATCH "^DLL Name: ([^\n]+)" _ "${table}")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    string(REGEX REPLACE "\\.dll$" "" stem "${dll}")
    if(stem IN_LIST delay_loaded)
        list(APPEND failures
             "${file_name} imports from ${dll} at load time instead of delay-loading it")
        continue()
    endif()
    string(REGEX MATCHALL "\n +[0-9]+ +[^\n]*" rows "${table}")
    list(TRANSFORM rows REPLACE "^\n +[0-9]+ +" "")
    check_imports(${dll} import "${rows}")
endforeach()
halvane_delay_imports(${READOBJ} ${FILE} delayed)
foreach(dll IN LISTS delayed_DLLS)
    check_imports(${dll} delay-import "${delayed_${dll}}")
endforeach()
if(failures)
    list(JOIN failures "\n  " failures)
    message(FATAL_ERROR "\n  ${failures}")
endif()
list(JOIN checked ", " checked)
message(STATUS "${file_name}: every import is listed: ${checked}")
foreach(dll IN LISTS not_independent)
    if(listing MATCHES "DLL Name: ${dll}\\.dll")
        message(STATUS "SKIPPED: ${file_name}'s imports from ${dll}.dll were held against Wine's "
                       "own exports, Microsoft's DLL could not be had")
    endif()
endforeach()
