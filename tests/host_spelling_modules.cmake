# Halvane as built against other host SDKs: the module's own sources, compiled against the stand-in
# headers of fixtures/host_spellings/ in one spelling each (some of which pass arguments otherwise,
# met through the module's adapters), linked against an import library that
# names what that spelling imports, and run against the one reference pluginsdk.dll, whose
# spellings are the module's own. Each is HOST_SPELLINGS_DIR/ROW/Halvane.dll.
include(${PROJECT_SOURCE_DIR}/Halvane/host_spellings.cmake)
set(HOST_SPELLINGS_DIR ${CMAKE_BINARY_DIR}/host-spellings)
find_program(HALVANE_LLVM_NM NAMES llvm-nm-16 llvm-nm REQUIRED)
find_program(HALVANE_LLVM_DLLTOOL NAMES llvm-dlltool-16 llvm-dlltool REQUIRED)
get_target_property(product_spellings Halvane HALVANE_HOST_SPELLINGS)
get_filename_component(product_spellings_dir ${product_spellings} DIRECTORY)

# A table of spellings in which the host operation IsInOnlineGame has another name: the host lacks
# it in every spelling.
halvane_host_spelling_table(host_spellings_missing ${HOST_SPELLINGS_DIR}/missing-table ANY_OWN
                            DEFINES IsInOnlineGame=IsInOnlineMatch)

# halvane_spelling_module(<row> <folder of its table> <definitions>...)
function(halvane_spelling_module row table_dir)
    set(objects host_spelling_${row}_objects)
    add_library(${objects} OBJECT
        ${PROJECT_SOURCE_DIR}/Halvane/Halvane.cpp ${PROJECT_SOURCE_DIR}/Halvane/host_binding_pe.cpp
        ${PROJECT_SOURCE_DIR}/Halvane/delay_load_helper.cpp
        ${PROJECT_SOURCE_DIR}/sdk/src/plugin_base.cpp)
    target_include_directories(${objects} BEFORE PRIVATE
        ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/host_spellings)
    target_include_directories(${objects} PRIVATE ${PROJECT_SOURCE_DIR}/sdk/include ${table_dir})
    target_compile_definitions(${objects} PRIVATE PLUGINSDK_BUILDING_MODULE ${ARGN})
    target_link_libraries(${objects} PRIVATE
        halvane::imgui halvane::defaults)
    add_dependencies(${objects} halvane_host_spellings host_spellings_missing)

    set(library ${HOST_SPELLINGS_DIR}/${row}/pluginsdk-${row}.lib)
    set(script ${CMAKE_CURRENT_SOURCE_DIR}/host_spelling_import_library.cmake)
    add_custom_command(
        OUTPUT ${library}
        COMMAND ${CMAKE_COMMAND} "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${objects}>,|>"
                -DSPELLINGS=${table_dir}/host_spellings.cmake -DNM=${HALVANE_LLVM_NM}
                -DDLLTOOL=${HALVANE_LLVM_DLLTOOL} -DLIBRARY=${library} -P ${script}
        DEPENDS ${objects} $<TARGET_OBJECTS:${objects}> ${script}
                ${table_dir}/host_spellings.cmake
        COMMENT "pluginsdk.dll as the ${row} spelling names it"
        VERBATIM)
    add_custom_target(host_spelling_${row}_imports DEPENDS ${library})

    add_library(host_spelling_${row} MODULE)
    target_link_libraries(host_spelling_${row} PRIVATE ${objects} ${library})
    target_link_options(host_spelling_${row} PRIVATE /DELAYLOAD:pluginsdk.dll)
    add_dependencies(host_spelling_${row} host_spelling_${row}_imports)
    set_target_properties(host_spelling_${row} PROPERTIES
        PREFIX "" OUTPUT_NAME Halvane
        LIBRARY_OUTPUT_DIRECTORY ${HOST_SPELLINGS_DIR}/${row}
        RUNTIME_OUTPUT_DIRECTORY ${HOST_SPELLINGS_DIR}/${row}
        ARCHIVE_OUTPUT_DIRECTORY ${HOST_SPELLINGS_DIR}/${row}
        HALVANE_DELAY_LOADED pluginsdk
        HALVANE_PLUGINSDK_NAMES ${table_dir}/host-spellings.txt)
    add_dependencies(halvane_tests host_spelling_${row})
endfunction()

halvane_spelling_module(const ${product_spellings_dir} HOST_SPELLING_CONST=1)
halvane_spelling_module(namespace ${product_spellings_dir} HOST_SPELLING_NAMESPACE=1)
halvane_spelling_module(struct ${product_spellings_dir} HOST_SPELLING_STRUCT=1)
halvane_spelling_module(combination ${product_spellings_dir}
                        HOST_SPELLING_NAMESPACE=1 HOST_SPELLING_CONST=1 HOST_SPELLING_STRUCT=1)
halvane_spelling_module(texts ${product_spellings_dir} HOST_SPELLING_TEXT_REFERENCE=1)
halvane_spelling_module(callables ${product_spellings_dir} HOST_SPELLING_CALLABLE_REFERENCE=1)
halvane_spelling_module(parameters ${product_spellings_dir} HOST_SPELLING_PARAMETER_REFERENCE=1)
halvane_spelling_module(flags ${product_spellings_dir} HOST_SPELLING_FLAGS_INT=1)
halvane_spelling_module(passing_combination ${product_spellings_dir}
                        HOST_SPELLING_NAMESPACE=1 HOST_SPELLING_TEXT_REFERENCE=1
                        HOST_SPELLING_CALLABLE_REFERENCE=1 HOST_SPELLING_PARAMETER_REFERENCE=1
                        HOST_SPELLING_FLAGS_INT=1)
halvane_spelling_module(missing ${HOST_SPELLINGS_DIR}/missing-table IsInOnlineGame=IsInOnlineMatch)
