# A build tree first configured with the clang-cl toolchain while clang-cl-16 was not on PATH is
# refused, once the compiler is there, with the command that configures it afresh; and configured
# afresh it has the flags a fresh tree has. Each configure runs with a PATH of its own: a folder of
# links to the toolchain's tools, without the compiler and then with it.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DMAKE_PROGRAM=... -P check-fresh-cache.cmake
set(tools clang-cl-16 lld-link-16 llvm-lib-16 llvm-rc-16 llvm-mt-16)
foreach(tool IN LISTS tools)
    find_program(path_of_${tool} ${tool})
    if(NOT path_of_${tool})
        message("SKIPPED: ${tool} is not installed (scripts/install-deps installs it)")
        return()
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
foreach(tool IN LISTS tools)
    file(MAKE_DIRECTORY ${WORK_DIR}/with-compiler ${WORK_DIR}/without-compiler)
    file(CREATE_LINK ${path_of_${tool}} ${WORK_DIR}/with-compiler/${tool} SYMBOLIC)
    if(NOT tool STREQUAL "clang-cl-16")
        file(CREATE_LINK ${path_of_${tool}} ${WORK_DIR}/without-compiler/${tool} SYMBOLIC)
    endif()
endforeach()
# Only the file the toolchain looks for: the probe includes no header of the standard library.
file(WRITE ${WORK_DIR}/stl/yvals_core.h "")
file(WRITE ${WORK_DIR}/project/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
project(FreshCacheProbe LANGUAGES CXX)
include([==[${SOURCE_DIR}/cmake/HalvaneFreshCache.cmake]==])
file(WRITE \${CMAKE_BINARY_DIR}/flags.txt \"\${CMAKE_CXX_FLAGS}|\${CMAKE_CXX_FLAGS_RELWITHDEBINFO}\")
")

# configure(PATH_FOLDER RESULT [ARGS...]): configures the probe's tree; RESULT_status and
# RESULT_output hold the exit status and everything it printed.
function(configure path_folder result)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env PATH=${WORK_DIR}/${path_folder}
                ${CMAKE_COMMAND} -S ${WORK_DIR}/project -B ${WORK_DIR}/tree -G Ninja
                -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
                -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/clang-msvc-x86_64.cmake
                -DHALVANE_MSVC_STL_DIR=${WORK_DIR}/stl -DCMAKE_BUILD_TYPE=RelWithDebInfo ${ARGN}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${result}_status ${status} PARENT_SCOPE)
    set(${result}_output "${output}" PARENT_SCOPE)
endfunction()

function(fail what output)
    message(FATAL_ERROR "${what}; the configure printed:\n${output}")
endfunction()

configure(without-compiler first)
string(FIND "${first_output}" "clang-cl-16" named)
if(first_status EQUAL 0 OR named EQUAL -1)
    fail("without clang-cl-16 the configure should fail and name it" "${first_output}")
endif()

configure(with-compiler again)
# CMake wraps a message's lines: its words one space apart.
string(REGEX REPLACE "[ \n]+" " " again_words "${again_output}")
string(FIND "${again_words}" "was first configured when its compiler could not be found" said)
string(FIND "${again_words}" "--fresh" told)
if(again_status EQUAL 0 OR said EQUAL -1 OR told EQUAL -1)
    fail("with clang-cl-16 there, the failed configure's tree should be refused, saying how"
         "${again_output}")
endif()

configure(with-compiler afresh --fresh)
if(NOT afresh_status EQUAL 0)
    fail("configured afresh, the tree should configure" "${afresh_output}")
endif()
file(READ ${WORK_DIR}/tree/flags.txt flags)
string(FIND "${flags}" "/EHsc" exceptions)
string(FIND "${flags}" "|/O2 /Ob1 /DNDEBUG" optimised)
if(exceptions EQUAL -1 OR optimised EQUAL -1)
    fail("configured afresh, the tree should have the flags of a fresh one, not \"${flags}\""
         "${afresh_output}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
