# Cross toolchain: x86_64 Windows in the Microsoft C++ ABI, with Debian's clang-16 in MSVC mode,
# lld-link and llvm-rc. Microsoft's standard library comes from HALVANE_MSVC_STL_DIR (the stl/inc
# folder of microsoft/STL), the C runtime and Windows headers and DLLs from Wine; what Visual C++
# itself would add comes from vcruntime-standin/. Test programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(HALVANE_MSVC_STL_DIR "" CACHE PATH "Microsoft's standard library headers (stl/inc at vs-2022-17.9)")
set(HALVANE_WINE_INCLUDE_DIR /usr/include/wine/wine CACHE PATH "Wine's msvcrt and windows headers")
set(HALVANE_WINE_DLL_DIR /usr/lib/x86_64-linux-gnu/wine/x86_64-windows
    CACHE PATH "Wine's PE DLLs: the Visual C++ runtime's exports when Microsoft's cannot be had")
set(HALVANE_MINGW_IMPORT_LIBRARY_DIR /usr/x86_64-w64-mingw32/lib
    CACHE PATH "mingw-w64's import libraries, made from Windows' own DLLs: the system DLLs' exports")
# The configure step's compiler checks read this file again in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
     HALVANE_MSVC_STL_DIR HALVANE_WINE_INCLUDE_DIR HALVANE_WINE_DLL_DIR
     HALVANE_MINGW_IMPORT_LIBRARY_DIR)
if(NOT EXISTS "${HALVANE_MSVC_STL_DIR}/yvals_core.h")
  message(FATAL_ERROR "HALVANE_MSVC_STL_DIR (\"${HALVANE_MSVC_STL_DIR}\") is not Microsoft's STL "
                      "headers: set it to the stl/inc folder of microsoft/STL at tag vs-2022-17.9")
endif()

set(CMAKE_C_COMPILER clang-16)
set(CMAKE_CXX_COMPILER clang++-16)
set(CMAKE_C_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_RC_COMPILER llvm-rc-16)
set(CMAKE_AR llvm-ar-16)
set(CMAKE_RANLIB llvm-ranlib-16)

# The compiler's own headers, then the stand-in's (which wrap some of Wine's), then Wine's.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-resource-dir
                OUTPUT_VARIABLE _clang_resource_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(_standin_includes ${CMAKE_CURRENT_LIST_DIR}/../vcruntime-standin/include
                       ABSOLUTE)
set(_system_includes
    ${HALVANE_MSVC_STL_DIR}
    ${_standin_includes}
    ${_clang_resource_dir}/include
    ${HALVANE_WINE_INCLUDE_DIR}/msvcrt
    ${HALVANE_WINE_INCLUDE_DIR}/windows)
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${_system_includes})
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${_system_includes})
set(CMAKE_RC_STANDARD_INCLUDE_DIRECTORIES ${_system_includes})
# Visual C++ 2022 17.8; wchar_t as Windows has it (Wine's headers would make WCHAR a char16_t);
# the standard library's vectorised algorithms live in its separately built part; stack protection
# as Visual C++ gives it by default (/GS), with the security cookie of the stand-in's start-up code.
set(_msvc_flags "-fms-compatibility -fms-extensions -fms-compatibility-version=19.38"
                "-DWINE_UNICODE_NATIVE -D_USE_STD_VECTOR_ALGORITHMS=0 -fstack-protector-strong")
string(JOIN " " CMAKE_C_FLAGS_INIT ${_msvc_flags})
string(JOIN " " CMAKE_CXX_FLAGS_INIT ${_msvc_flags})
# The debug directory names the PDB by its file name alone, as a Visual C++ release build of a
# player's DLL does, and no folder of the build machine.
foreach(_kind EXE SHARED MODULE)
  set(CMAKE_${_kind}_LINKER_FLAGS_INIT "-Xlinker /pdbaltpath:%_PDB%")
endforeach()
# Only the compiler is checked at configure time; the run-time libraries are built with the tree.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Windows threads need no library. Checks that would have to link to tell are answered here, or
# FindThreads would take a POSIX thread library for present.
foreach(check CMAKE_HAVE_LIBC_PTHREAD CMAKE_HAVE_PTHREADS_CREATE CMAKE_HAVE_PTHREAD_CREATE
              THREADS_HAVE_PTHREAD_ARG)
  set(${check} OFF CACHE INTERNAL "Answered by the toolchain file")
endforeach()
# Every module and program links the stand-in (see vcruntime-standin/), which names what else it
# needs; kernel32 is the one system library all of them use.
set(HALVANE_VCRUNTIME_STANDIN ON)
set(CMAKE_C_STANDARD_LIBRARIES "-lkernel32" CACHE STRING "Libraries linked by every C target")
set(CMAKE_CXX_STANDARD_LIBRARIES "-lkernel32" CACHE STRING "Libraries linked by every C++ target")

set(CMAKE_FIND_ROOT_PATH ${HALVANE_WINE_INCLUDE_DIR})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian ships wine64 outside PATH.
find_program(WINE64_EXECUTABLE NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(WINE64_EXECUTABLE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE64_EXECUTABLE})
endif()
