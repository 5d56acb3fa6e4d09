# One ctest entry for each PE file the clang cross build makes, imports_of_TARGET_are_listed: every
# name it imports is in the export list of its DLL (vcruntime-standin/ makes the lists), the host's
# pluginsdk.dll by its own export table, and for the Halvane module by the host operations alone.
# A target may name its own list for pluginsdk.dll (property HALVANE_PLUGINSDK_NAMES) and the DLLs
# it must delay-load (HALVANE_DELAY_LOADED), whose ordinary import then fails the check.
include_guard(GLOBAL)
include(${PROJECT_SOURCE_DIR}/Halvane/host_operations.cmake)

# Every executable, DLL and module target defined under DIRECTORY.
function(_halvane_binary_targets directory out)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    set(found "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
            list(APPEND found ${target})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        _halvane_binary_targets(${subdirectory} below)
        list(APPEND found ${below})
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(halvane_add_import_checks)
    set(list_script ${PROJECT_SOURCE_DIR}/vcruntime-standin/export_list.cmake)
    set(pluginsdk_list ${HALVANE_EXPORT_LIST_DIR}/pluginsdk.txt)
    add_custom_command(
        OUTPUT ${pluginsdk_list}
        COMMAND ${CMAKE_COMMAND} -DSOURCE=$<TARGET_FILE:pluginsdk> -DOUTPUT=${pluginsdk_list}
                -DREADOBJ=${HALVANE_LLVM_READOBJ} -P ${list_script}
        DEPENDS pluginsdk ${list_script}
        COMMENT "Export list of pluginsdk.dll"
        VERBATIM)
    add_custom_target(pluginsdk_export_list ALL DEPENDS ${pluginsdk_list})

    halvane_host_operations(MICROSOFT host_operations)
    list(JOIN host_operations "\n" host_operations)
    set(host_operations_list ${HALVANE_EXPORT_LIST_DIR}/host-operations.txt)
    file(WRITE ${host_operations_list} "${host_operations}\n")

    if(HALVANE_MICROSOFT_RUNTIME_DIR)
        set(not_independent "")
    else()
        string(JOIN "," not_independent ${HALVANE_MICROSOFT_RUNTIME_DLLS})
    endif()
    string(JOIN "," listed ${HALVANE_LISTED_DLLS})
    _halvane_binary_targets(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(pluginsdk_names ${target} HALVANE_PLUGINSDK_NAMES)
        if(target STREQUAL "Halvane")
            set(pluginsdk_names ${host_operations_list})
        elseif(NOT pluginsdk_names)
            set(pluginsdk_names ${pluginsdk_list})
        endif()
        get_target_property(delay_loaded ${target} HALVANE_DELAY_LOADED)
        if(NOT delay_loaded)
            set(delay_loaded "")
        endif()
        add_test(NAME imports_of_${target}_are_listed
                 COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${target}>
                         -DOBJDUMP=${HALVANE_LLVM_OBJDUMP} -DREADOBJ=${HALVANE_LLVM_READOBJ}
                         -DDELAY_LOADED=${delay_loaded}
                         -DLIST_DIR=${HALVANE_EXPORT_LIST_DIR} -DLISTED=${listed}
                         -DOVERRIDES=pluginsdk=${pluginsdk_names}
                         -DNOT_INDEPENDENT=${not_independent}
                         -P ${PROJECT_SOURCE_DIR}/tests/pe_imports.cmake)
        set_tests_properties(imports_of_${target}_are_listed PROPERTIES
                             SKIP_REGULAR_EXPRESSION "SKIPPED:")
    endforeach()

    # The check refuses a delay-imported name that the list lacks (the module built as for a host
    # whose IsInOnlineGame has another name, held against the host operations), and an import at
    # load time of a DLL that must be delay-loaded (a test plugin that links the SDK library
    # plainly).
    foreach(planted missing_name load_time_import)
        if(planted STREQUAL "missing_name")
            set(file $<TARGET_FILE:host_spelling_missing>)
            set(refusal "delay-imports \\?IsInOnlineMatch@GameWrapper@@QEAA_NXZ "
                        "from pluginsdk\\.dll, "
                        "which [^\n]*host-operations\\.txt lacks")
        else()
            set(file $<TARGET_FILE:fixture_throws_in_onload>)
            set(refusal "imports from pluginsdk\\.dll at load time instead of delay-loading it")
        endif()
        add_test(NAME import_check_refuses_a_${planted}
                 COMMAND ${CMAKE_COMMAND} -DFILE=${file}
                         -DOBJDUMP=${HALVANE_LLVM_OBJDUMP} -DREADOBJ=${HALVANE_LLVM_READOBJ}
                         -DDELAY_LOADED=pluginsdk
                         -DLIST_DIR=${HALVANE_EXPORT_LIST_DIR} -DLISTED=${listed}
                         -DOVERRIDES=pluginsdk=${host_operations_list}
                         -P ${PROJECT_SOURCE_DIR}/tests/pe_imports.cmake)
        # CMake wraps a long message where it has a space.
        string(JOIN "" refusal ${refusal})
        string(REPLACE " " "[ \n]+" refusal "${refusal}")
        set_tests_properties(import_check_refuses_a_${planted} PROPERTIES
                             PASS_REGULAR_EXPRESSION "${refusal}")
    endforeach()
endfunction()
