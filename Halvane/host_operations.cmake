# What the module calls in the host's SDK library, pluginsdk.dll, and nothing else: the host
# operations the plugin relies on. A host's pluginsdk.dll need export no more for the module to
# load, so the module check refuses any other import from it.
#
# Rows of ROLE, the Itanium name (g++) and the Microsoft name (Visual C++, clang in its mode).
# docs/windows-build.md says which parts of these names the plugin's contract with the host leaves
# open.
set(HALVANE_HOST_OPERATIONS
    REGISTER_CVAR
        _ZN18CVarManagerWrapper12registerCvarENSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES5_S5_bbfbfb
        "?registerCvar@CVarManagerWrapper@@QEAA?AVCVarWrapper@@V?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@00_N1M1M1@Z"
    GET_CVAR
        _ZN18CVarManagerWrapper7getCvarENSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE
        "?getCvar@CVarManagerWrapper@@QEAA?AVCVarWrapper@@V?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@@Z"
    ADD_ON_VALUE_CHANGED
        _ZN11CVarWrapper17addOnValueChangedESt8functionIFvNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES_EE
        "?addOnValueChanged@CVarWrapper@@QEAAXV?$function@$$A6AXV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@VCVarWrapper@@@Z@std@@@Z"
    GET_INT_VALUE _ZNK11CVarWrapper11getIntValueEv "?getIntValue@CVarWrapper@@QEBAHXZ"
    GET_BOOL_VALUE _ZNK11CVarWrapper12getBoolValueEv "?getBoolValue@CVarWrapper@@QEBA_NXZ"
    SET_VALUE _ZN11CVarWrapper8setValueEi "?setValue@CVarWrapper@@QEAAXH@Z"
    COPY _ZN11CVarWrapperC1ERKS_ "??0CVarWrapper@@QEAA@AEBV0@@Z"
    RELEASE _ZN11CVarWrapperD1Ev "??1CVarWrapper@@QEAA@XZ"
    TRUTH_TEST _ZNK11CVarWrappercvbEv "??BCVarWrapper@@QEBA_NXZ"
    HOOK_EVENT_POST
        _ZN11GameWrapper13HookEventPostENSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEESt8functionIFvS5_EE
        "?HookEventPost@GameWrapper@@QEAAXV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@V?$function@$$A6AXV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@@Z@3@@Z"
    IS_IN_ONLINE_GAME _ZN11GameWrapper14IsInOnlineGameEv "?IsInOnlineGame@GameWrapper@@QEAA_NXZ")

# What a player reads for each host operation that the module calls, where the module names one.
set(HALVANE_HOST_OPERATION_TEXTS
    REGISTER_CVAR CVarManagerWrapper::registerCvar
    GET_CVAR CVarManagerWrapper::getCvar
    ADD_ON_VALUE_CHANGED CVarWrapper::addOnValueChanged
    GET_INT_VALUE CVarWrapper::getIntValue
    GET_BOOL_VALUE CVarWrapper::getBoolValue
    SET_VALUE CVarWrapper::setValue
    COPY CVarWrapper::CVarWrapper
    RELEASE CVarWrapper::~CVarWrapper
    TRUTH_TEST "CVarWrapper::operator bool"
    HOOK_EVENT_POST GameWrapper::HookEventPost
    IS_IN_ONLINE_GAME GameWrapper::IsInOnlineGame)

# In the Windows build the module finds each of these operations when it loads, under the name it
# was built with or under any other spelling of the same call (Halvane/host_spellings.cpp): the
# build writes, for each of them, the names the compiler gives its spellings
# (halvane_host_spelling_table in Halvane/host_spellings.cmake).

# The window calls, which Windows' user32 provides and the native SDK library stands in for.
set(HALVANE_WINDOW_CALLS FindWindowA SendMessageW SetForegroundWindow)

# halvane_host_operations(<ITANIUM|MICROSOFT> <names>): the names of the host operations in that
# C++ ABI, in table order.
include(${CMAKE_CURRENT_LIST_DIR}/exports.cmake)
function(halvane_host_operations abi names_out)
    halvane_abi_table(HALVANE_HOST_OPERATIONS ${abi} roles names)
    set(${names_out} "${names}" PARENT_SCOPE)
endfunction()
