# CLI11, the command-line parser of halvane-host and halvane-validate. It is header-only: on Linux
# Debian's libcli11-dev; a cross build takes the same headers, copied into the build tree so that
# its include path holds them and none of the machine's other headers; on Windows an installed
# CLI11, else the release Debian packages, fetched.
#
# Result: target CLI11::CLI11, seen by every folder of the build.
include_guard(GLOBAL)

set(HALVANE_CLI11_RELEASE 2.1.2)

# CLI11::CLI11 for the headers under `include_dir` (which holds CLI/CLI.hpp).
function(_halvane_cli11_target include_dir)
    add_library(halvane_cli11 INTERFACE)
    target_include_directories(halvane_cli11 SYSTEM INTERFACE ${include_dir})
    add_library(CLI11::CLI11 ALIAS halvane_cli11)
endfunction()

if(CMAKE_CROSSCOMPILING)
    set(_cli11_headers /usr/include/CLI)
    if(NOT EXISTS ${_cli11_headers}/CLI.hpp)
        message(FATAL_ERROR "CLI11 is missing: ${_cli11_headers}/CLI.hpp (scripts/install-deps installs it)")
    endif()
    set(_cli11_include ${CMAKE_BINARY_DIR}/_deps/cli11/include)
    file(COPY ${_cli11_headers} DESTINATION ${_cli11_include})
    _halvane_cli11_target(${_cli11_include})
elseif(NOT WIN32)
    find_package(CLI11 ${HALVANE_CLI11_RELEASE} REQUIRED GLOBAL)
else()
    include(FetchContent)
    # The release's tree holds a CMake project with tests and examples; only its headers are
    # taken (include/ has no CMakeLists.txt, so making it available only fetches it).
    FetchContent_Declare(cli11
        URL https://github.com/CLIUtils/CLI11/archive/refs/tags/v${HALVANE_CLI11_RELEASE}.tar.gz
        URL_HASH SHA256=26291377e892ba0e5b4972cdfd4a2ab3bf53af8dac1f4ea8fe0d1376b625c8cb
        SOURCE_SUBDIR include
        FIND_PACKAGE_ARGS ${HALVANE_CLI11_RELEASE} NAMES CLI11 GLOBAL)
    FetchContent_MakeAvailable(cli11)
    if(NOT TARGET CLI11::CLI11)
        _halvane_cli11_target(${cli11_SOURCE_DIR}/include)
    endif()
endif()
