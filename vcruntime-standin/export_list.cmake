cmake_minimum_required(VERSION 3.25)
# Writes OUTPUT, the names a DLL exports, one a line, sorted, from SOURCE: either the DLL itself
# (its export table, read with READOBJ) or a GNU import archive of it, such as mingw-w64's lib*.a
# (the hint/name entry of each import, read with OBJDUMP). An archive's symbols are not enough:
# some of mingw-w64's are aliases that import another name.
if(SOURCE MATCHES "\\.a$")
    execute_process(COMMAND ${OBJDUMP} -s --section=.idata$6 ${SOURCE}
                    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
    # A hint/name entry: two bytes of hint, the name, a NUL. objdump's text column shows the bytes
    # that are not printable as dots; exported names hold none. A hint byte that CMake's lists
    # would take for a separator, an escape or a bracket becomes a dot too.
    string(REGEX REPLACE "[][;\\]" "." listing "${listing}")
    string(REGEX MATCHALL "Contents of section \\.idata\\$6:\n( [0-9a-f]+ [^\n]+\n)+" entries
           "${listing}")
    set(names "")
    foreach(entry IN LISTS entries)
        string(REGEX MATCHALL "\n [0-9a-f]+ [0-9a-f ]+  [^\n]+" rows "${entry}")
        set(text "")
        foreach(row IN LISTS rows)
            # After the offset: 16 bytes as four groups of hex digits (35 columns), two spaces,
            # the text.
            string(REGEX MATCH "^\n [0-9a-f]+ " offset "${row}")
            string(LENGTH "${offset}" start)
            math(EXPR start "${start} + 37")
            string(SUBSTRING "${row}" ${start} -1 row)
            string(APPEND text "${row}")
        endforeach()
        string(SUBSTRING "${text}" 2 -1 text)
        string(REGEX MATCH "^[^.]*" name "${text}")
        list(APPEND names "${name}")
    endforeach()
else()
    execute_process(COMMAND ${READOBJ} --coff-exports ${SOURCE}
                    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
    string(REGEX MATCHALL "\n  Name: [^\n]+" names "${listing}")
    list(TRANSFORM names REPLACE "^\n  Name: " "")
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot read the exports of ${SOURCE}")
endif()
foreach(name IN LISTS names)
    if(NOT name MATCHES "^[A-Za-z0-9_?@$]+$")
        message(FATAL_ERROR "${SOURCE}: \"${name}\" is not an exported name")
    endif()
endforeach()
list(LENGTH names count)
if(count EQUAL 0)
    message(FATAL_ERROR "${SOURCE} lists no export")
endif()
list(REMOVE_DUPLICATES names)
list(SORT names)
list(JOIN names "\n" text)
file(WRITE ${OUTPUT} "${text}\n")
