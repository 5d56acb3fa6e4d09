cmake_minimum_required(VERSION 3.25)
# Fails unless FILE, a PE file, names its program database in its debug directory by the file's
# name alone, with no folder of the build machine; and, with LOAD_CONFIG set, unless it has a
# load-configuration directory that names a security cookie, which the loader seeds. READOBJ is
# llvm-readobj.
get_filename_component(file_name ${FILE} NAME)
execute_process(COMMAND ${READOBJ} --coff-debug-directory --coff-load-config ${FILE}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READOBJ} failed on ${FILE}")
endif()
if(NOT listing MATCHES "PDBFileName: ([^\n]*)")
    message(FATAL_ERROR "${file_name} names no program database")
endif()
set(pdb "${CMAKE_MATCH_1}")
if(pdb MATCHES "[/\\\\:]")
    message(FATAL_ERROR "${file_name} names its program database by a path: ${pdb}")
endif()
message(STATUS "${file_name} names its program database ${pdb}")
if(LOAD_CONFIG)
    if(NOT listing MATCHES "LoadConfig \\[\n.*SecurityCookie: (0x[0-9A-Fa-f]+)")
        message(FATAL_ERROR "${file_name} has no load-configuration directory")
    endif()
    set(cookie "${CMAKE_MATCH_1}")
    if(cookie MATCHES "^0x0+$")
        message(FATAL_ERROR "${file_name}'s load-configuration directory names no security cookie")
    endif()
    message(STATUS "${file_name}'s security cookie at ${cookie}")
endif()
