# Checks the player's release zip as a player gets it: unpacked into a folder of its own, the
# exact file list, the checksum beside it, one version in the zip's name, the module's version
# resource and the version the host reads, the texts that INSTALL.txt quotes on the page the
# unpacked module shows, and the notices; the unpacked module is loaded by halvane-host.
#
#   cmake -DZIP=<zip> -DFILES=<name>|<name>... -DVERSION=<x.y.z> -DBUILT_MODULE=<module>
#         -DHOST=<halvane-host> [-DRUNNER=<program>|<arg>...] -DWORK_DIR=<.../release-zip-check>
#         -P check-release-zip.cmake
#
# RUNNER runs the host (sh wine-test-env.sh exec <session> under Wine); empty on Windows.
cmake_minimum_required(VERSION 3.25)

foreach(required ZIP FILES VERSION BUILT_MODULE HOST WORK_DIR)
    if(NOT ${required})
        message(FATAL_ERROR "${required} is not given")
    endif()
endforeach()
# The folder is emptied first: it must be this check's own.
if(NOT WORK_DIR MATCHES "/release-zip-check$")
    message(FATAL_ERROR "WORK_DIR (${WORK_DIR}) is not a folder named release-zip-check")
endif()
string(REPLACE "|" ";" FILES "${FILES}")
string(REPLACE "|" ";" RUNNER "${RUNNER}")
string(REPLACE "." "\\." version_pattern "${VERSION}")

function(fail)
    string(JOIN "" text ${ARGN})
    message(FATAL_ERROR "${text}")
endfunction()

# Fails unless every line of the text file ends in a carriage return and a line feed.
function(require_windows_line_ends file)
    file(READ ${file} bytes HEX)
    string(REGEX MATCHALL "[0-9a-f][0-9a-f]" bytes "${bytes}")
    set(previous "")
    set(line_ends 0)
    foreach(byte IN LISTS bytes)
        if(byte STREQUAL "0a")
            if(NOT previous STREQUAL "0d")
                fail("${file} has a line that does not end in Windows' line end")
            endif()
            math(EXPR line_ends "${line_ends} + 1")
        endif()
        set(previous ${byte})
    endforeach()
    if(line_ends EQUAL 0 OR NOT previous STREQUAL "0a")
        fail("${file} does not end in Windows' line end")
    endif()
endfunction()

get_filename_component(zip_name ${ZIP} NAME)
if(NOT EXISTS ${ZIP} OR NOT EXISTS ${ZIP}.sha256)
    fail("${ZIP} or its .sha256 is missing: make the package first (cpack --preset windows-msvc)")
endif()
if(NOT zip_name STREQUAL "Halvane-${VERSION}-win64.zip")
    fail("the zip is named ${zip_name}, not by the module's version ${VERSION}")
endif()

# The checksum file as sha256sum writes and checks it: the hash, two spaces, the file's name.
file(READ ${ZIP}.sha256 checksum_line)
file(SHA256 ${ZIP} zip_hash)
if(NOT checksum_line STREQUAL "${zip_hash}  ${zip_name}\n")
    fail("${zip_name}.sha256 holds \"${checksum_line}\", the zip's SHA-256 is ${zip_hash}")
endif()

set(unpacked ${WORK_DIR}/unpacked)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${unpacked})
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${unpacked})
file(GLOB_RECURSE found RELATIVE ${unpacked} LIST_DIRECTORIES true ${unpacked}/*)
list(SORT found)
list(SORT FILES)
if(NOT found STREQUAL FILES)
    fail("the zip holds [${found}], expected exactly [${FILES}]")
endif()

set(module ${unpacked}/Halvane.dll)
file(SHA256 ${module} module_hash)
file(SHA256 ${BUILT_MODULE} built_hash)
if(NOT module_hash STREQUAL built_hash)
    fail("the zip's Halvane.dll is not the one built (${BUILT_MODULE}): make the package again")
endif()

# FileVersion and ProductVersion in the version resource: the zip's version and a build number.
file(STRINGS ${module} resource_versions ENCODING UTF-16LE
     REGEX "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
list(LENGTH resource_versions resource_version_count)
list(FILTER resource_versions EXCLUDE REGEX "^${version_pattern}\\.[0-9]+$")
if(NOT resource_version_count EQUAL 2 OR resource_versions)
    fail("the version resource's FileVersion and ProductVersion do not both begin with ${VERSION}")
endif()

set(host_script ${WORK_DIR}/page.txt)
file(WRITE ${host_script} "page\nhover Set Window-Focus\n")
execute_process(
    COMMAND ${RUNNER} ${HOST} --module ${module} --no-config ${host_script}
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE host_status OUTPUT_VARIABLE shown ERROR_VARIABLE host_errors TIMEOUT 120)
if(NOT host_status EQUAL 0)
    fail("halvane-host did not load the unpacked module (${host_status}):\n${shown}${host_errors}")
endif()
# The first line says that no settings file is in use (--no-config).
if(NOT shown MATCHES "^no settings file\nloaded [^\n]+ ${version_pattern} from [^\n]*release-zip-check[/\\]unpacked[/\\]Halvane.dll\n")
    fail("halvane-host did not report the unpacked module at version ${VERSION}:\n${shown}")
endif()

foreach(text INSTALL.txt LICENSE.txt THIRD-PARTY-NOTICES.txt)
    require_windows_line_ends(${unpacked}/${text})
endforeach()

# INSTALL.txt: the version, the load command by the module's name, and each quoted text as the
# host shows it (the page's name and its labels). file(READ) leaves out carriage returns.
file(READ ${unpacked}/INSTALL.txt install_text)
foreach(needed "${VERSION}" "plugin load halvane" "%APPDATA%\\bakkesmod\\bakkesmod\\plugins")
    string(FIND "${install_text}" "${needed}" at)
    if(at LESS 0)
        fail("INSTALL.txt does not say ${needed}")
    endif()
endforeach()
string(REGEX MATCHALL "\"[^\"\n]+\"" quoted "${install_text}")
if(NOT quoted)
    fail("INSTALL.txt quotes nothing the host shows")
endif()
foreach(text IN LISTS quoted)
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" text "${text}")
    string(FIND "${shown}" "${text}" at)
    if(at LESS 0)
        fail("INSTALL.txt quotes \"${text}\", which the host does not show:\n${shown}")
    endif()
endforeach()

file(READ ${unpacked}/THIRD-PARTY-NOTICES.txt notices)
foreach(needed "Copyright (c) 2014-2021 Omar Cornut" "Copyright (c) 2017 Sean Barrett"
               "Copyright (c) Microsoft Corporation" "---- LLVM Exceptions to the Apache 2.0 License ----"
               "TERMS AND CONDITIONS FOR USE, REPRODUCTION, AND DISTRIBUTION")
    string(FIND "${notices}" "${needed}" at)
    if(at LESS 0)
        fail("THIRD-PARTY-NOTICES.txt lacks \"${needed}\"")
    endif()
endforeach()
file(READ ${unpacked}/LICENSE.txt licence)
if(NOT licence MATCHES "^MIT License\n\nCopyright \\(c\\) [0-9]+ The Halvane developers\n")
    fail("LICENSE.txt is not the project's MIT licence")
endif()
message(STATUS "${zip_name}: ${found}, checksum ${zip_hash}, loads as ${VERSION}")
