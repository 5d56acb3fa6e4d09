cmake_minimum_required(VERSION 3.25)
# Fails unless the DLL's export table holds exactly the entry points, the record and the plugin
# base's members, and its only imports are system libraries and the host's SDK library.
execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${MODULE}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${listing}")
foreach(line IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll MATCHES "^(kernel32|user32|msvcrt|ucrtbase|advapi32|ntdll|pluginsdk)\\.dll$"
       AND NOT dll MATCHES "^api-ms-win-")
        message(FATAL_ERROR "the module imports ${dll}")
    endif()
endforeach()

string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(.*)" table "${listing}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" rows "${CMAKE_MATCH_1}")
set(seen "")
foreach(row IN LISTS rows)
    string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${row}")
    if(name MATCHES "^(getPlugin|deleteMe|exports)$"
       OR name MATCHES "^_ZN9BakkesMod6Plugin15BakkesModPlugin"
       OR name MATCHES "^_ZT[VIS]N9BakkesMod6Plugin15BakkesModPluginE$")
        list(APPEND seen "${name}")
    else()
        message(FATAL_ERROR "the module exports ${name}")
    endif()
endforeach()
foreach(name getPlugin deleteMe exports _ZTVN9BakkesMod6Plugin15BakkesModPluginE
             _ZN9BakkesMod6Plugin15BakkesModPlugin6onLoadEv)
    if(NOT name IN_LIST seen)
        message(FATAL_ERROR "the module does not export ${name}")
    endif()
endforeach()
message(STATUS "imports: ${imports}")
message(STATUS "exports: ${seen}")
