# Refuses a build tree whose cache was written by a configure that could not find the compiler.
# Such a run caches each configuration's flags before the compiler's platform gives them, empty,
# and a later configure with the compiler there keeps them: the build would lack the exceptions
# and optimisation flags a fresh tree has. Included right after project().
get_property(_halvane_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
foreach(_halvane_language IN ITEMS C CXX)
    if(NOT _halvane_language IN_LIST _halvane_languages)
        continue()
    endif()
    set(_halvane_emptied "")
    foreach(_halvane_config IN ITEMS DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
        set(_halvane_flags CMAKE_${_halvane_language}_FLAGS_${_halvane_config})
        string(STRIP "${${_halvane_flags}_INIT}" _halvane_init)
        string(STRIP "$CACHE{${_halvane_flags}}" _halvane_cached)
        if(_halvane_cached STREQUAL "" AND NOT _halvane_init STREQUAL "")
            list(APPEND _halvane_emptied ${_halvane_flags})
        endif()
    endforeach()
    # Every configuration's flags empty where the compiler has some: no one set them so.
    list(LENGTH _halvane_emptied _halvane_count)
    if(_halvane_count EQUAL 4)
        list(JOIN _halvane_emptied ", " _halvane_emptied)
        message(FATAL_ERROR
            "${CMAKE_BINARY_DIR} was first configured when its compiler could not be found, and "
            "its cache keeps that run's empty flags (${_halvane_emptied}), so it would not build "
            "as a fresh tree does. Configure it afresh: add --fresh to the same cmake command "
            "(cmake --preset NAME --fresh), or remove ${CMAKE_BINARY_DIR}/CMakeCache.txt first.")
    endif()
endforeach()
