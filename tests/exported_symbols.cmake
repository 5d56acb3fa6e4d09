cmake_minimum_required(VERSION 3.25)
# Fails unless MODULE's dynamic symbol table defines exactly the entry points, the record and the
# plugin base's members.
execute_process(COMMAND ${NM} -D --defined-only -C ${MODULE}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(required getPlugin deleteMe exports
    "BakkesMod::Plugin::BakkesModPlugin::onLoad()" "BakkesMod::Plugin::BakkesModPlugin::onUnload()"
    "vtable for BakkesMod::Plugin::BakkesModPlugin")
set(seen "")
foreach(line IN LISTS lines)
    if(line STREQUAL "")
        continue()
    endif()
    string(REGEX REPLACE "^[0-9a-fA-F]+ [A-Za-z] " "" name "${line}")
    if(name MATCHES "^(getPlugin|deleteMe|exports)$"
       OR name MATCHES "^BakkesMod::Plugin::BakkesModPlugin::"
       OR name MATCHES "^(vtable|typeinfo|typeinfo name) for BakkesMod::Plugin::BakkesModPlugin$")
        list(APPEND seen "${name}")
    else()
        message(FATAL_ERROR "the module exports ${name}")
    endif()
endforeach()
foreach(name IN LISTS required)
    if(NOT name IN_LIST seen)
        message(FATAL_ERROR "the module does not export ${name}")
    endif()
endforeach()
message(STATUS "exports: ${seen}")
