# halvane_host_spelling_table(<name> <folder> [ANY_OWN] [DEFINES <definitions>...]): the target
# <name>, which writes into <folder> the table of the host operations' spellings
# (host_spelling_table.cmake), from Halvane/host_spellings.cpp compiled once for every combination
# of its details, with DEFINES added to each. Windows builds only.
include_guard(GLOBAL)
find_program(HALVANE_LLVM_OBJDUMP NAMES llvm-objdump-16 llvm-objdump REQUIRED)
find_program(HALVANE_LLVM_NM NAMES llvm-nm-16 llvm-nm REQUIRED)

function(halvane_host_spelling_table name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "ANY_OWN" "" "DEFINES")
    set(_halvane_spellings_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    set(sources "")
    set(details NAMESPACE STRUCT LONG VIRTUAL)
    set(shifts 0 1 2 3)
    foreach(combination RANGE 15)
        set(defines "")
        foreach(detail shift IN ZIP_LISTS details shifts)
            math(EXPR on "(${combination} >> ${shift}) & 1")
            string(APPEND defines "#define HOST_SPELLING_${detail} ${on}\n")
        endforeach()
        set(source ${folder}/spelling_${combination}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT
             "${defines}#include \"${_halvane_spellings_dir}/host_spellings.cpp\"\n" @ONLY)
        list(APPEND sources ${source})
    endforeach()
    add_library(${name}_objects OBJECT ${sources})
    target_link_libraries(${name}_objects PRIVATE halvane::defaults)
    # Unoptimised, so that every address taken stays in the object.
    target_compile_options(${name}_objects PRIVATE /Od)
    target_compile_definitions(${name}_objects PRIVATE ${arg_DEFINES})
    set(outputs ${folder}/host_spellings.inc ${folder}/host_spellings.cmake
                ${folder}/host-spellings.txt)
    set(script ${_halvane_spellings_dir}/host_spelling_table.cmake)
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND} "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${name}_objects>,|>"
                -DOBJDUMP=${HALVANE_LLVM_OBJDUMP} -DNM=${HALVANE_LLVM_NM}
                -DHOST_OPERATIONS=${_halvane_spellings_dir}/host_operations.cmake
                -DFOLDER=${folder} -DANY_OWN=${arg_ANY_OWN} -P ${script}
        DEPENDS ${name}_objects $<TARGET_OBJECTS:${name}_objects> ${script}
                ${_halvane_spellings_dir}/host_operations.cmake
        COMMENT "The host operations' spellings, from the compiler (${name})"
        VERBATIM)
    add_custom_target(${name} DEPENDS ${outputs})
endfunction()
