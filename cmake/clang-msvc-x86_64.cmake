# Cross toolchain: x86_64 Windows through clang's cl driver, lld-link and llvm-rc, so that CMake
# takes its Visual C++ path. It gives what a Visual Studio installation would: the compilers and
# tools, the target, and the headers (Microsoft's standard library from HALVANE_MSVC_STL_DIR, the
# stl/inc folder of microsoft/STL; the C runtime's and Windows' from Wine, behind the stand-in's
# wrappers); and Wine to run the test programs. What Visual C++ itself would add is built with the
# tree (vcruntime-standin/).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(HALVANE_MSVC_STL_DIR "" CACHE PATH "Microsoft's standard library headers (stl/inc at vs-2022-17.9)")
set(HALVANE_WINE_INCLUDE_DIR /usr/include/wine/wine CACHE PATH "Wine's msvcrt and windows headers")
# The configure step's compiler checks read this file again in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HALVANE_MSVC_STL_DIR HALVANE_WINE_INCLUDE_DIR)
if(NOT EXISTS "${HALVANE_MSVC_STL_DIR}/yvals_core.h")
  message(FATAL_ERROR "HALVANE_MSVC_STL_DIR (\"${HALVANE_MSVC_STL_DIR}\") is not Microsoft's STL "
                      "headers: set it to the stl/inc folder of microsoft/STL at tag vs-2022-17.9")
endif()

set(CMAKE_C_COMPILER clang-cl-16)
set(CMAKE_CXX_COMPILER clang-cl-16)
set(CMAKE_C_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_LINKER lld-link-16)
set(CMAKE_AR llvm-lib-16)
set(CMAKE_RC_COMPILER llvm-rc-16)
set(CMAKE_MT llvm-mt-16)

# The header folders, as Visual Studio's INCLUDE gives them: the standard library, the stand-in's
# (which wraps some of Wine's), then Wine's. The compiler's own come first, as with Visual Studio.
get_filename_component(_standin_includes ${CMAKE_CURRENT_LIST_DIR}/../vcruntime-standin/include
                       ABSOLUTE)
set(_system_includes
    ${HALVANE_MSVC_STL_DIR}
    ${_standin_includes}
    ${HALVANE_WINE_INCLUDE_DIR}/msvcrt
    ${HALVANE_WINE_INCLUDE_DIR}/windows)
list(TRANSFORM _system_includes PREPEND "/imsvc" OUTPUT_VARIABLE _imsvc_flags)
# The compiler version of Visual Studio 2022 17.8, whose standard library this is; a Visual Studio
# installation tells clang-cl its version itself.
string(JOIN " " _cl_flags ${_imsvc_flags} -fms-compatibility-version=19.38)
set(CMAKE_C_FLAGS_INIT "${_cl_flags}")
set(CMAKE_CXX_FLAGS_INIT "${_cl_flags}")
set(CMAKE_RC_STANDARD_INCLUDE_DIRECTORIES ${_system_includes})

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
