# halvane::warnings: the warning set every target of ours compiles with, in the flags of its
# compiler's family: Visual C++'s (and clang-cl's), or GCC's and clang's.
add_library(halvane_warnings INTERFACE)
if(MSVC OR CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
    set(_halvane_warning_flags /W4 /permissive- /utf-8)
    set(_halvane_warnings_as_errors /WX)
else()
    set(_halvane_warning_flags
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
        -Wformat-security)
    set(_halvane_warnings_as_errors -Werror)
endif()
target_compile_options(halvane_warnings INTERFACE
    ${_halvane_warning_flags}
    "$<$<BOOL:${HALVANE_WARNINGS_AS_ERRORS}>:${_halvane_warnings_as_errors}>")
add_library(halvane::warnings ALIAS halvane_warnings)

# Shared libraries of ours resolve every symbol at link time; but clang's sanitizer runtimes are
# linked into the program alone, so a sanitized library leaves their symbols to it.
if(NOT WIN32 AND NOT (HALVANE_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    add_library(halvane_no_undefined INTERFACE)
    target_link_options(halvane_no_undefined INTERFACE LINKER:-z,defs)
else()
    add_library(halvane_no_undefined INTERFACE)
endif()
add_library(halvane::no_undefined ALIAS halvane_no_undefined)
