# halvane::imgui: Dear ImGui as a static library, so that every module and program that links it
# has its own copy of the library code and its own current-context pointer. Native builds take
# Debian's libimgui-dev; Windows builds compile the same release from Debian's source package.
#
# HALVANE_IMGUI_RELEASE is the one release every build uses; the host side's reading of Dear ImGui's
# internals checks it at compile time against HALVANE_IMGUI_VERSION_NUM.
set(HALVANE_IMGUI_RELEASE 1.86)
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)(\\.([0-9]+))?$" _imgui_release "${HALVANE_IMGUI_RELEASE}")
math(EXPR HALVANE_IMGUI_VERSION_NUM
     "${CMAKE_MATCH_1} * 10000 + ${CMAKE_MATCH_2} * 100 + 0${CMAKE_MATCH_4}")

add_library(halvane_imgui INTERFACE)
target_compile_definitions(halvane_imgui INTERFACE
    HALVANE_IMGUI_VERSION_NUM=${HALVANE_IMGUI_VERSION_NUM})
if(WIN32)
    include(ImGuiDebianSource)
    target_link_libraries(halvane_imgui INTERFACE imgui_windows)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui=${HALVANE_IMGUI_RELEASE})
    find_library(HALVANE_IMGUI_STATIC NAMES libimgui.a HINTS ${IMGUI_LIBRARY_DIRS} REQUIRED)
    # Debian's build keeps the stb rectangle packer and font rasteriser in libstb.
    find_library(HALVANE_STB_STATIC NAMES libstb.a HINTS ${IMGUI_LIBRARY_DIRS} REQUIRED)
    target_include_directories(halvane_imgui SYSTEM INTERFACE ${IMGUI_INCLUDE_DIRS})
    target_link_libraries(halvane_imgui INTERFACE ${HALVANE_IMGUI_STATIC} ${HALVANE_STB_STATIC} m)
endif()
add_library(halvane::imgui ALIAS halvane_imgui)
