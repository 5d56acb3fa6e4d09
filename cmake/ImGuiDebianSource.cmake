# Dear ImGui for the Windows build, taken from Debian's own `imgui` source
# package, at the version of the machine's libimgui-dev, so that it is the
# exact release the native build uses: HALVANE_IMGUI_RELEASE.
#
# Result: static library target `imgui_windows` (core sources only, include
# directory PUBLIC) and cache variable IMGUI_SOURCE_DIR (unpacked tree).
#
# The fetch uses a private apt state under the build tree, with source entries
# made from the machine's own archive entries; the machine's apt configuration
# and state are never written. It runs once: a second configure reuses
# IMGUI_SOURCE_DIR. Point IMGUI_SOURCE_DIR at an unpacked tree beforehand to
# skip the fetch entirely.
include_guard(GLOBAL)

execute_process(COMMAND dpkg-query -W -f=\${source:Version} libimgui-dev
  OUTPUT_VARIABLE _imgui_native_version RESULT_VARIABLE _imgui_query ERROR_QUIET)
if(NOT _imgui_query EQUAL 0 OR _imgui_native_version STREQUAL "")
  set(_imgui_native_version "${HALVANE_IMGUI_RELEASE}+ds-1")
endif()
set(IMGUI_DEBIAN_VERSION "${_imgui_native_version}" CACHE STRING "Debian source version of imgui to fetch")
set(IMGUI_SOURCE_DIR "" CACHE PATH "Unpacked Dear ImGui tree (filled in by the fetch)")

# The machine's archive entries, turned into source entries: deb822 stanzas
# of type deb, and one-line "deb" entries.
function(_imgui_debian_source_entries out_deb822 out_oneline)
  set(deb822 "")
  file(GLOB stanza_files /etc/apt/sources.list.d/*.sources)
  foreach(f IN LISTS stanza_files)
    file(READ "${f}" text)
    string(REGEX REPLACE "(^|\n)Types:[ \t]*deb([ \t]*\n)" "\\1Types: deb-src\\2" text "${text}")
    string(APPEND deb822 "${text}\n")
  endforeach()
  set(oneline "")
  if(EXISTS /etc/apt/sources.list)
    file(STRINGS /etc/apt/sources.list lines REGEX "^deb[ \t]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^deb" "deb-src" line "${line}")
      string(APPEND oneline "${line}\n")
    endforeach()
  endif()
  set(${out_deb822} "${deb822}" PARENT_SCOPE)
  set(${out_oneline} "${oneline}" PARENT_SCOPE)
endfunction()

function(_imgui_debian_fetch out_dir)
  set(root "${CMAKE_BINARY_DIR}/_deps/imgui-debian")
  set(apt "${root}/apt")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${apt}/lists/partial" "${apt}/cache/archives/partial"
                      "${apt}/sources.list.d" "${root}/download" "${root}/src")
  _imgui_debian_source_entries(deb822 oneline)
  if(deb822 STREQUAL "" AND oneline STREQUAL "")
    message(FATAL_ERROR "No Debian archive entries in /etc/apt to fetch imgui's source from")
  endif()
  file(WRITE "${apt}/sources.list" "${oneline}")
  file(WRITE "${apt}/sources.list.d/machine-src.sources" "${deb822}")
  set(apt_opts -q
    -o "Dir::Etc::SourceList=${apt}/sources.list"
    -o "Dir::Etc::SourceParts=${apt}/sources.list.d"
    -o "Dir::State::Lists=${apt}/lists"
    -o "Dir::Cache=${apt}/cache"
    # The private tree is not readable by apt's _apt sandbox user.
    -o "APT::Sandbox::User=root")

  foreach(step "update" "source;--download-only;imgui=${IMGUI_DEBIAN_VERSION}")
    execute_process(COMMAND apt-get ${apt_opts} ${step}
      WORKING_DIRECTORY "${root}/download"
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    list(JOIN step " " step)
    file(APPEND "${root}/fetch.log" "$ apt-get ${step}\n${out}\n")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "apt-get ${step} failed (${rc}), see ${root}/fetch.log:\n${out}")
    endif()
  endforeach()

  # The Debian delta only adds a Makefile, so the upstream tarball suffices
  # and dpkg-source is not needed.
  file(GLOB orig "${root}/download/imgui_*.orig.tar.*")
  if(NOT orig)
    message(FATAL_ERROR "No imgui .orig tarball in ${root}/download")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${orig}"
    WORKING_DIRECTORY "${root}/src" RESULT_VARIABLE rc)
  file(GLOB tree LIST_DIRECTORIES true "${root}/src/imgui-*")
  if(NOT rc EQUAL 0 OR NOT EXISTS "${tree}/imgui.h")
    message(FATAL_ERROR "Unpacking ${orig} failed")
  endif()
  set(${out_dir} "${tree}" PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${IMGUI_SOURCE_DIR}/imgui.h")
  message(STATUS "Fetching Debian source imgui ${IMGUI_DEBIAN_VERSION}")
  _imgui_debian_fetch(_imgui_dir)
  set(IMGUI_SOURCE_DIR "${_imgui_dir}" CACHE PATH "Unpacked Dear ImGui tree (filled in by the fetch)" FORCE)
endif()

file(STRINGS "${IMGUI_SOURCE_DIR}/imgui.h" _imgui_ver REGEX "^#define IMGUI_VERSION +\"")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" _imgui_ver "${_imgui_ver}")
if(NOT _imgui_ver STREQUAL HALVANE_IMGUI_RELEASE)
  message(FATAL_ERROR "${IMGUI_SOURCE_DIR} is Dear ImGui ${_imgui_ver}, expected ${HALVANE_IMGUI_RELEASE}")
endif()
message(STATUS "Dear ImGui ${_imgui_ver}: ${IMGUI_SOURCE_DIR}")

add_library(imgui_windows STATIC
  "${IMGUI_SOURCE_DIR}/imgui.cpp"
  "${IMGUI_SOURCE_DIR}/imgui_draw.cpp"
  "${IMGUI_SOURCE_DIR}/imgui_tables.cpp"
  "${IMGUI_SOURCE_DIR}/imgui_widgets.cpp")
target_include_directories(imgui_windows SYSTEM PUBLIC "${IMGUI_SOURCE_DIR}")
