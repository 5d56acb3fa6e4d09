# Checks that a second build of the same commit in the same tree gives the same release, byte for
# byte: links the module again by the build's own command (from Ninja, run in a POSIX shell), which
# gives its file a new time, and packages again into WORK_DIR; the module and the zip must be the
# build's. A module that comes out different is put back as it was, so that the tree stays whole.
#
#   cmake -DBUILD_DIR=<tree> -DNINJA=<ninja> -DMODULE=<Halvane.dll> -DZIP=<zip> -DCPACK=<cpack>
#         -DWORK_DIR=<.../release-reproduction> -P check-reproducible-release.cmake
cmake_minimum_required(VERSION 3.25)

foreach(required BUILD_DIR NINJA MODULE ZIP CPACK WORK_DIR)
    if(NOT ${required})
        message(FATAL_ERROR "${required} is not given")
    endif()
endforeach()
# The folder is emptied first: it must be this check's own.
if(NOT WORK_DIR MATCHES "/release-reproduction$")
    message(FATAL_ERROR "WORK_DIR (${WORK_DIR}) is not a folder named release-reproduction")
endif()
if(NOT EXISTS ${ZIP})
    message(FATAL_ERROR "${ZIP} is missing: make the package first (cpack --preset windows-msvc)")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/first)
get_filename_component(module_name ${MODULE} NAME)
get_filename_component(zip_name ${ZIP} NAME)

# The link writes the module, its program database and its import library.
file(RELATIVE_PATH module_output ${BUILD_DIR} ${MODULE})
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands -s ${module_output}
                OUTPUT_VARIABLE link OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(written "")
foreach(option "/out:" "/pdb:" "/implib:")
    if(NOT link MATCHES " ${option}([^ ]+)")
        message(FATAL_ERROR "the link of ${module_output} names no ${option}:\n${link}")
    endif()
    list(APPEND written ${CMAKE_MATCH_1})
endforeach()
set(kept "")
foreach(file IN LISTS written)
    string(MAKE_C_IDENTIFIER ${file} name)
    file(COPY_FILE ${BUILD_DIR}/${file} ${WORK_DIR}/first/${name})
    list(APPEND kept ${name})
endforeach()

execute_process(COMMAND sh -c "${link}" WORKING_DIRECTORY ${BUILD_DIR}
                RESULT_VARIABLE linked OUTPUT_VARIABLE link_output ERROR_VARIABLE link_output)
list(GET kept 0 first_module)
file(SHA256 ${WORK_DIR}/first/${first_module} first_hash)
set(again_hash "")
if(linked EQUAL 0)
    file(SHA256 ${MODULE} again_hash)
endif()
if(NOT again_hash STREQUAL first_hash)
    foreach(file name IN ZIP_LISTS written kept)
        file(COPY_FILE ${WORK_DIR}/first/${name} ${BUILD_DIR}/${file})
    endforeach()
    message(FATAL_ERROR "${module_name} linked again (${linked}) differs from the first link: "
                        "SHA-256 ${again_hash}, not ${first_hash}\n${link_output}")
endif()

execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/release
                WORKING_DIRECTORY ${BUILD_DIR}
                OUTPUT_VARIABLE packaged ERROR_VARIABLE packaged COMMAND_ERROR_IS_FATAL ANY)
set(zip_again ${WORK_DIR}/release/${zip_name})
if(NOT EXISTS ${zip_again})
    message(FATAL_ERROR "packaging again made no ${zip_name}:\n${packaged}")
endif()
file(SHA256 ${ZIP} zip_hash)
file(SHA256 ${zip_again} zip_again_hash)
if(NOT zip_hash STREQUAL zip_again_hash)
    # Its entries carry the time of the commit packaged: a commit since then needs a new package.
    message(FATAL_ERROR "${zip_name} made again differs from the build's: SHA-256 "
                        "${zip_again_hash}, not ${zip_hash} (after a commit or a build, make "
                        "the package again first: cpack --preset windows-msvc)")
endif()
message(STATUS "${module_name} and ${zip_name} made again byte for byte: SHA-256 ${zip_hash}")
