# halvane::imgui: Dear ImGui as a static library, so that every module and program that links it
# has its own copy of the library code and its own current-context pointer. Native builds take
# Debian's libimgui-dev; Windows builds compile the same release from its sources.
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
    # The page is drawn into the mod host's own Dear ImGui context, so it is built against the
    # sources of the host's release and configuration (imgui.h, imconfig.h, imgui*.cpp). Without
    # them the release is fetched: upstream's tag on a Windows machine, Debian's source package on
    # a Debian one.
    set(HALVANE_IMGUI_SOURCE_DIR "" CACHE PATH
        "Dear ImGui's sources as the mod host ships them; empty: fetched at configure time")
    if(HALVANE_IMGUI_SOURCE_DIR)
        set(_imgui_dir "${HALVANE_IMGUI_SOURCE_DIR}")
    elseif(CMAKE_HOST_SYSTEM_NAME STREQUAL "Windows")
        include(ImGuiUpstreamSource)
        halvane_fetch_imgui_upstream(_imgui_dir)
    else()
        include(ImGuiDebianSource)
        halvane_fetch_imgui_debian(_imgui_dir)
    endif()

    if(NOT EXISTS "${_imgui_dir}/imgui.h")
        message(FATAL_ERROR "${_imgui_dir} holds no Dear ImGui sources (imgui.h)")
    endif()
    file(STRINGS "${_imgui_dir}/imgui.h" _imgui_version REGEX "^#define IMGUI_VERSION +\"")
    string(REGEX REPLACE ".*\"(.*)\".*" "\\1" _imgui_version "${_imgui_version}")
    if(NOT _imgui_version STREQUAL HALVANE_IMGUI_RELEASE)
        message(FATAL_ERROR
            "${_imgui_dir} is Dear ImGui ${_imgui_version}, expected ${HALVANE_IMGUI_RELEASE}")
    endif()
    message(STATUS "Dear ImGui ${_imgui_version}: ${_imgui_dir}")
    # The folder in use, whose licence texts the release zip carries.
    set(HALVANE_IMGUI_DIR "${_imgui_dir}")

    add_library(imgui_windows STATIC
        "${_imgui_dir}/imgui.cpp"
        "${_imgui_dir}/imgui_draw.cpp"
        "${_imgui_dir}/imgui_tables.cpp"
        "${_imgui_dir}/imgui_widgets.cpp")
    target_include_directories(imgui_windows SYSTEM PUBLIC "${_imgui_dir}")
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
