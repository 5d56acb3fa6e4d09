cmake_minimum_required(VERSION 3.25)
# Fails unless MODULE (an ELF or PE file, FORMAT, in the C++ ABI ABI) exports exactly what
# Halvane/exports.cmake, EXPORTS, lists for that ABI, and takes from the host's SDK library only the
# host operations of Halvane/host_operations.cmake, HOST_OPERATIONS: a DLL imports only system
# libraries, the Visual C++ runtime and, delay-loaded only, pluginsdk.dll, of which it delay-imports
# each host operation under the name of HOST_OPERATIONS, one of its spellings in HOST_SPELLINGS
# (the table the build wrote); an ELF file takes from SDK_LIBRARY no more than the host operations
# and the window calls. TOOL is nm for an ELF file and llvm-objdump for a PE file; READOBJ is
# llvm-readobj, which reads a PE file's delay-import tables.
include(${EXPORTS})
include(${HOST_OPERATIONS})
halvane_module_exports(${ABI} roles expected)

if(FORMAT STREQUAL "ELF")
    execute_process(COMMAND ${TOOL} -D --defined-only ${MODULE}
                    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
else()
    execute_process(COMMAND ${TOOL} -p ${MODULE} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} failed on ${MODULE}")
endif()

if(FORMAT STREQUAL "ELF")
    # What the module leaves undefined and the SDK library defines is what it takes from it.
    execute_process(COMMAND ${TOOL} -D --undefined-only ${MODULE} OUTPUT_VARIABLE undefined
                    RESULT_VARIABLE undefined_status)
    execute_process(COMMAND ${TOOL} -D --defined-only ${SDK_LIBRARY} OUTPUT_VARIABLE provided
                    RESULT_VARIABLE provided_status)
    if(NOT undefined_status EQUAL 0 OR NOT provided_status EQUAL 0)
        message(FATAL_ERROR "${TOOL} failed on ${MODULE} or ${SDK_LIBRARY}")
    endif()
    string(REGEX MATCHALL "[0-9a-fA-F]+ [A-Za-z] [^\n]+" provided_rows "${provided}")
    list(TRANSFORM provided_rows REPLACE "^[0-9a-fA-F]+ [A-Za-z] " "")
    string(REGEX MATCHALL "U [^\n]+" undefined_rows "${undefined}")
    list(TRANSFORM undefined_rows REPLACE "^U " "")
    halvane_host_operations(${ABI} host_operations)
    set(taken 0)
    foreach(name IN LISTS undefined_rows)
        if(NOT name IN_LIST provided_rows)
            continue()
        elseif(NOT name IN_LIST host_operations AND NOT name IN_LIST HALVANE_WINDOW_CALLS)
            message(FATAL_ERROR "the module takes ${name} from ${SDK_LIBRARY}, which is no host "
                                "operation the plugin relies on")
        endif()
        math(EXPR taken "${taken} + 1")
    endforeach()
    message(STATUS "host operations and window calls taken: ${taken}")
endif()

if(FORMAT STREQUAL "PE")
    set(allowed "kernel32|user32|imm32|advapi32|ntdll|vcruntime140|vcruntime140_1|msvcp140"
                "ucrtbase|api-ms-win-crt-[a-z0-9-]+|pluginsdk")
    list(JOIN allowed "|" allowed)
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${listing}")
    foreach(line IN LISTS imports)
        string(REPLACE "DLL Name: " "" dll "${line}")
        string(TOLOWER "${dll}" dll)
        if(NOT dll MATCHES "^(${allowed})\\.dll$")
            message(FATAL_ERROR "the module imports ${dll}")
        endif()
    endforeach()
    message(STATUS "imports: ${imports}")

    # What the module delay-loads: pluginsdk.dll alone, from which it takes each host operation it
    # calls once, under the name it was built with.
    if(listing MATCHES "DLL Name: pluginsdk\\.dll")
        message(FATAL_ERROR
                "the module imports pluginsdk.dll at load time instead of delay-loading it")
    endif()
    include(${CMAKE_CURRENT_LIST_DIR}/pe_delay_imports.cmake)
    include(${HOST_SPELLINGS})
    halvane_delay_imports(${READOBJ} ${MODULE} delayed)
    foreach(dll IN LISTS delayed_DLLS)
        if(NOT dll STREQUAL "pluginsdk.dll")
            message(FATAL_ERROR "the module delay-loads ${dll}; only pluginsdk.dll may be")
        endif()
    endforeach()
    halvane_abi_table(HALVANE_HOST_OPERATIONS ${ABI} roles host_operations)
    set(taken "")
    foreach(name IN LISTS delayed_pluginsdk.dll)
        list(FIND host_operations "${name}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "the module delay-imports ${name} from pluginsdk.dll, which is no "
                                "host operation the plugin relies on")
        endif()
        list(GET roles ${at} role)
        if(NOT name IN_LIST HALVANE_HOST_SPELLINGS_${role})
            message(FATAL_ERROR "the module delay-imports ${name} from pluginsdk.dll, which "
                                "${HOST_SPELLINGS} does not hold among the spellings of ${role}")
        elseif(role IN_LIST taken)
            message(FATAL_ERROR "the module delay-imports ${role} from pluginsdk.dll twice")
        endif()
        list(APPEND taken ${role})
    endforeach()
    list(LENGTH taken count)
    message(STATUS "host operations delay-imported: ${count}")
endif()

# One exported name a row: nm's "ADDRESS TYPE NAME", llvm-objdump's "ORDINAL RVA NAME" in its
# export table. The table ends at the first empty line: the relocations further on look alike.
if(FORMAT STREQUAL "ELF")
    string(REGEX MATCHALL "[0-9a-fA-F]+ [A-Za-z] [^\n]+" rows "${listing}")
    set(row_start "^[0-9a-fA-F]+ [A-Za-z] ")
else()
    string(REGEX MATCH "Ordinal +RVA +Name\n(([^\n]+\n)*)" table "${listing}")
    string(REGEX MATCHALL "\n +[0-9]+ +0x[0-9a-f]+ +[^\n]+" rows "\n${CMAKE_MATCH_1}")
    set(row_start "^\n +[0-9]+ +0x[0-9a-f]+ +")
endif()
set(seen "")
foreach(row IN LISTS rows)
    string(REGEX REPLACE "${row_start}" "" name "${row}")
    if(ABI STREQUAL "MICROSOFT" AND name MATCHES "^_Z")
        message(FATAL_ERROR "the module exports ${name}, a name of the Itanium C++ ABI")
    elseif(NOT name IN_LIST expected)
        message(FATAL_ERROR "the module exports ${name}")
    endif()
    list(APPEND seen "${name}")
endforeach()
foreach(name IN LISTS expected)
    if(NOT name IN_LIST seen)
        message(FATAL_ERROR "the module does not export ${name}")
    endif()
endforeach()
message(STATUS "exports: ${seen}")
