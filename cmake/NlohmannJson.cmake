# nlohmann-json, the parser the tests read halvane-host's JSON output with: Debian's
# nlohmann-json3-dev. It is header-only, so a cross build takes the same headers, copied into the
# build tree so that its include path holds them and none of the machine's other headers.
#
# Result: target nlohmann_json::nlohmann_json.
include_guard(GLOBAL)

if(NOT CMAKE_CROSSCOMPILING)
    find_package(nlohmann_json 3.11 REQUIRED)
    return()
endif()

set(_nlohmann_headers /usr/include/nlohmann)
if(NOT EXISTS ${_nlohmann_headers}/json.hpp)
    message(FATAL_ERROR "nlohmann-json is missing: ${_nlohmann_headers}/json.hpp (scripts/install-deps installs it)")
endif()
set(_nlohmann_include ${CMAKE_BINARY_DIR}/_deps/nlohmann-json/include)
file(COPY ${_nlohmann_headers} DESTINATION ${_nlohmann_include})
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${_nlohmann_include})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
