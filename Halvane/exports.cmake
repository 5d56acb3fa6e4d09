# What the module exports, and nothing else: the entry points and the registration record by their
# plain names, and the plugin base's members under the names of the C++ ABI the module is built in.
# The version script, the module checks and the tests of the plugin base all read this table.
#
# Rows of ROLE, the Itanium name (g++, for the native build) and the Microsoft name (Visual C++,
# clang in its mode, for the Windows build); "-" where that ABI has no such export.
set(HALVANE_MODULE_EXPORTS
    GET_PLUGIN getPlugin getPlugin
    DELETE_ME deleteMe deleteMe
    RECORD exports exports
    DEFAULT_CONSTRUCTOR _ZN9BakkesMod6Plugin15BakkesModPluginC1Ev
        "??0BakkesModPlugin@Plugin@BakkesMod@@QEAA@XZ"
    COPY_CONSTRUCTOR _ZN9BakkesMod6Plugin15BakkesModPluginC1ERKS1_
        "??0BakkesModPlugin@Plugin@BakkesMod@@QEAA@AEBV012@@Z"
    MOVE_CONSTRUCTOR _ZN9BakkesMod6Plugin15BakkesModPluginC1EOS1_
        "??0BakkesModPlugin@Plugin@BakkesMod@@QEAA@$$QEAV012@@Z"
    COPY_ASSIGNMENT _ZN9BakkesMod6Plugin15BakkesModPluginaSERKS1_
        "??4BakkesModPlugin@Plugin@BakkesMod@@QEAAAEAV012@AEBV012@@Z"
    MOVE_ASSIGNMENT _ZN9BakkesMod6Plugin15BakkesModPluginaSEOS1_
        "??4BakkesModPlugin@Plugin@BakkesMod@@QEAAAEAV012@$$QEAV012@@Z"
    DESTRUCTOR _ZN9BakkesMod6Plugin15BakkesModPluginD1Ev
        "??1BakkesModPlugin@Plugin@BakkesMod@@QEAA@XZ"
    # The Itanium ABI's constructors and destructor of a base part, beside those of a whole object.
    BASE_DEFAULT_CONSTRUCTOR _ZN9BakkesMod6Plugin15BakkesModPluginC2Ev -
    BASE_COPY_CONSTRUCTOR _ZN9BakkesMod6Plugin15BakkesModPluginC2ERKS1_ -
    BASE_MOVE_CONSTRUCTOR _ZN9BakkesMod6Plugin15BakkesModPluginC2EOS1_ -
    BASE_DESTRUCTOR _ZN9BakkesMod6Plugin15BakkesModPluginD2Ev -
    TABLE_OF_VIRTUAL_OPERATIONS _ZTVN9BakkesMod6Plugin15BakkesModPluginE
        "??_7BakkesModPlugin@Plugin@BakkesMod@@6B@"
    TYPE_INFORMATION _ZTIN9BakkesMod6Plugin15BakkesModPluginE -
    TYPE_NAME _ZTSN9BakkesMod6Plugin15BakkesModPluginE -
    ON_LOAD _ZN9BakkesMod6Plugin15BakkesModPlugin6onLoadEv
        "?onLoad@BakkesModPlugin@Plugin@BakkesMod@@UEAAXXZ"
    ON_UNLOAD _ZN9BakkesMod6Plugin15BakkesModPlugin8onUnloadEv
        "?onUnload@BakkesModPlugin@Plugin@BakkesMod@@UEAAXXZ")

# halvane_abi_table(<table> <ITANIUM|MICROSOFT> <roles> <names>): the roles and names of a table of
# rows ROLE ITANIUM-NAME MICROSOFT-NAME in that C++ ABI, in table order, leaving out the rows whose
# name is "-" (none in that ABI).
function(halvane_abi_table table abi roles_out names_out)
    if(abi STREQUAL "ITANIUM")
        set(column 1)
    else()
        set(column 2)
    endif()
    set(roles "")
    set(names "")
    list(LENGTH ${table} length)
    math(EXPR last "${length} - 1")
    foreach(at RANGE 0 ${last} 3)
        list(GET ${table} ${at} role)
        math(EXPR at "${at} + ${column}")
        list(GET ${table} ${at} name)
        if(NOT name STREQUAL "-")
            list(APPEND roles ${role})
            list(APPEND names "${name}")
        endif()
    endforeach()
    set(${roles_out} "${roles}" PARENT_SCOPE)
    set(${names_out} "${names}" PARENT_SCOPE)
endfunction()

# halvane_module_exports(<ITANIUM|MICROSOFT> <roles> <names>): the roles and names of what the
# module exports in that C++ ABI, in table order.
function(halvane_module_exports abi roles_out names_out)
    halvane_abi_table(HALVANE_MODULE_EXPORTS ${abi} roles names)
    set(${roles_out} "${roles}" PARENT_SCOPE)
    set(${names_out} "${names}" PARENT_SCOPE)
endfunction()

# In the build: the C++ ABI and file format of this build's modules.
if(NOT CMAKE_SCRIPT_MODE_FILE)
    if(MSVC OR CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC")
        set(HALVANE_MODULE_ABI MICROSOFT)
    else()
        set(HALVANE_MODULE_ABI ITANIUM)
    endif()
    if(WIN32)
        set(HALVANE_MODULE_FORMAT PE)
    else()
        set(HALVANE_MODULE_FORMAT ELF)
    endif()
endif()
