# Halvane's version as Halvane/version.h writes it, where it is written once.
#
# Sets HALVANE_VERSION_HEADER (that file), HALVANE_VERSION ("4.2.0", the version the host shows)
# and HALVANE_FILE_VERSION ("4.2.0.30", the version of the file), and makes the configure step
# read them again when the header changes.
include_guard(GLOBAL)

set(HALVANE_VERSION_HEADER ${PROJECT_SOURCE_DIR}/Halvane/version.h)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${HALVANE_VERSION_HEADER})
file(STRINGS ${HALVANE_VERSION_HEADER} _version_lines
     REGEX "^#define HALVANE_VERSION_(MAJOR|MINOR|PATCH|BUILD) ")
set(_version_parts "")
foreach(part MAJOR MINOR PATCH BUILD)
    if(NOT _version_lines MATCHES "HALVANE_VERSION_${part} +([0-9]+)")
        message(FATAL_ERROR "${HALVANE_VERSION_HEADER} defines no HALVANE_VERSION_${part}")
    endif()
    list(APPEND _version_parts ${CMAKE_MATCH_1})
endforeach()
list(JOIN _version_parts "." HALVANE_FILE_VERSION)
list(POP_BACK _version_parts)
list(JOIN _version_parts "." HALVANE_VERSION)
