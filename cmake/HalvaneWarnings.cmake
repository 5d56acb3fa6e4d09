# halvane::warnings: the warning set every target of ours compiles with.
add_library(halvane_warnings INTERFACE)
target_compile_options(halvane_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
    -Wformat-security
    $<$<BOOL:${HALVANE_WARNINGS_AS_ERRORS}>:-Werror>)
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
