# The player's release: Halvane-<version>-win64.zip and its .sha256, made by CPack (the package
# step of windows-msvc and of the release workflow). The zip holds the module, the install text,
# the project's licence and the notices of the code the module contains, at its top level; nothing
# of the host's, such as pluginsdk.dll, and no test fixture.
#
# Sets HALVANE_VERSION and HALVANE_PACKAGE_FILE (the zip's full path) for the package's test.
# Only a Windows module in the Microsoft C++ ABI, the one the mod host loads, is packaged.
include_guard(GLOBAL)

include(${PROJECT_SOURCE_DIR}/Halvane/exports.cmake)
if(NOT (WIN32 AND HALVANE_MODULE_ABI STREQUAL "MICROSOFT"))
    return()
endif()

include(HalvaneVersion)

# Microsoft's STL notices sit at the top of its repository, beside the headers' folder
# (stl/inc) or its parent.
set(HALVANE_MSVC_STL_NOTICE_DIR "" CACHE PATH
    "Folder with LICENSE.txt and NOTICE.txt of Microsoft's STL (found from HALVANE_MSVC_STL_DIR)")
if(NOT HALVANE_MSVC_STL_NOTICE_DIR AND HALVANE_MSVC_STL_DIR)
    foreach(candidate ${HALVANE_MSVC_STL_DIR}/.. ${HALVANE_MSVC_STL_DIR}/../..)
        get_filename_component(candidate ${candidate} ABSOLUTE)
        if(EXISTS ${candidate}/LICENSE.txt AND EXISTS ${candidate}/NOTICE.txt)
            set(HALVANE_MSVC_STL_NOTICE_DIR ${candidate} CACHE PATH
                "Folder with LICENSE.txt and NOTICE.txt of Microsoft's STL" FORCE)
            break()
        endif()
    endforeach()
endif()

# Windows' Notepad and the rest read these texts with Windows line ends.
function(_halvane_write_player_text path content)
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${path} "${content}")
endfunction()

# The text of a notice's source, or a reason why it cannot be had.
function(_halvane_read_notice out file what)
    if(EXISTS ${file})
        file(READ ${file} text)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    else()
        set(text "")
        set_property(GLOBAL APPEND PROPERTY HALVANE_MISSING_NOTICES "${what} (${file})")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(_player_files ${CMAKE_BINARY_DIR}/player-files)
file(MAKE_DIRECTORY ${_player_files})

file(READ ${PROJECT_SOURCE_DIR}/packaging/INSTALL.txt.in _install_text)
string(CONFIGURE "${_install_text}" _install_text @ONLY)
_halvane_write_player_text(${_player_files}/INSTALL.txt "${_install_text}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE _licence_text)
_halvane_write_player_text(${_player_files}/LICENSE.txt "${_licence_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${HALVANE_VERSION_HEADER} ${PROJECT_SOURCE_DIR}/packaging/INSTALL.txt.in ${PROJECT_SOURCE_DIR}/LICENSE)

# Dear ImGui's licence from the tree the module is built from; stb's from the end of the stb
# file that Dear ImGui carries (its rectangle packer and text editor carry the same licence).
_halvane_read_notice(_imgui_licence ${HALVANE_IMGUI_DIR}/LICENSE.txt "Dear ImGui's licence")
_halvane_read_notice(_stb_source ${HALVANE_IMGUI_DIR}/imstb_truetype.h "stb's licence")
string(FIND "${_stb_source}" "This software is available under 2 licenses" _stb_start)
if(_stb_start GREATER_EQUAL 0)
    string(SUBSTRING "${_stb_source}" ${_stb_start} -1 _stb_licence)
    string(REGEX REPLACE "\n-+\n\\*/.*$" "\n" _stb_licence "${_stb_licence}")
else()
    set(_stb_licence "")
    set_property(GLOBAL APPEND PROPERTY HALVANE_MISSING_NOTICES
        "stb's licence (no licence block in ${HALVANE_IMGUI_DIR}/imstb_truetype.h)")
endif()
_halvane_read_notice(_stl_notice ${HALVANE_MSVC_STL_NOTICE_DIR}/NOTICE.txt "Microsoft's STL notice")
_halvane_read_notice(_stl_licence ${HALVANE_MSVC_STL_NOTICE_DIR}/LICENSE.txt "Microsoft's STL licence")

set(_rule "================================================================================")
_halvane_write_player_text(${_player_files}/THIRD-PARTY-NOTICES.txt
"Halvane.dll contains code of the following projects, under the licences below.

${_rule}
Dear ImGui ${HALVANE_IMGUI_RELEASE} (MIT License)
${_rule}

${_imgui_licence}
${_rule}
stb: stb_rect_pack, stb_textedit and stb_truetype, as Dear ImGui carries them
(MIT License or public domain)
${_rule}

${_stb_licence}
${_rule}
Microsoft C++ Standard Library (Apache License 2.0 with LLVM Exceptions)
${_rule}

${_stl_notice}
${_stl_licence}")

install(TARGETS Halvane LIBRARY DESTINATION . COMPONENT player)
install(FILES ${_player_files}/INSTALL.txt ${_player_files}/LICENSE.txt
              ${_player_files}/THIRD-PARTY-NOTICES.txt
        DESTINATION . COMPONENT player)
# Building and testing need no notice; a package without one is refused.
get_property(_missing_notices GLOBAL PROPERTY HALVANE_MISSING_NOTICES)
if(_missing_notices)
    list(JOIN _missing_notices ", " _missing_notices)
    install(CODE "message(FATAL_ERROR \"No package without the notices: missing ${_missing_notices}\")"
            COMPONENT player)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Halvane)
set(CPACK_PACKAGE_VENDOR "The Halvane developers")
set(CPACK_PACKAGE_VERSION ${HALVANE_VERSION})
set(CPACK_PACKAGE_FILE_NAME Halvane-${HALVANE_VERSION}-win64)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/release)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Only the player's component, whatever else the tree would install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Halvane;player;/")
# One time for every entry, the commit's, so that the zip is made again byte for byte.
find_package(Git QUIET)
configure_file(${PROJECT_SOURCE_DIR}/cmake/release-entry-time.cmake.in
               ${CMAKE_BINARY_DIR}/release-entry-time.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/release-entry-time.cmake)
set(HALVANE_PACKAGE_FILE ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip)
include(CPack)
