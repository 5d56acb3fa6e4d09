# Dear ImGui's sources from Debian's own `imgui` source package, pinned by its version and by the
# SHA-256 of its upstream tarball: the release the native build's libimgui-dev is built from. The
# Debian delta only adds a Makefile, so that tarball is all the build takes, and dpkg-source is not
# needed.
#
# halvane_fetch_imgui_debian(<out_dir>): the unpacked tree, _deps/imgui-debian/imgui in the build
# tree. The fetch uses a private apt state beside it, with source entries made from the machine's
# own archive entries; the machine's apt configuration and state are never written. A later
# configure reuses the tree while the pinned hash is the one it was unpacked from.
include_guard(GLOBAL)

set(HALVANE_IMGUI_DEBIAN_VERSION "${HALVANE_IMGUI_RELEASE}+ds-1")
set(HALVANE_IMGUI_DEBIAN_ORIG_SHA256 0dace0e8e57d298eb6e93af12dc19420cb96330832f6495c733b90aeeef11f64)

# The machine's archive entries, turned into source entries: deb822 stanzas of type deb, and
# one-line "deb" entries.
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

# Downloads the source package into <root>/download, checks its upstream tarball against the
# pinned hash and unpacks it as <root>/imgui.
function(_imgui_debian_download root)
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

  foreach(step "update" "source;--download-only;imgui=${HALVANE_IMGUI_DEBIAN_VERSION}")
    execute_process(COMMAND apt-get ${apt_opts} ${step}
      WORKING_DIRECTORY "${root}/download"
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    list(JOIN step " " step)
    file(APPEND "${root}/fetch.log" "$ apt-get ${step}\n${out}\n")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "apt-get ${step} failed (${rc}), see ${root}/fetch.log:\n${out}")
    endif()
  endforeach()

  file(GLOB orig "${root}/download/imgui_*.orig.tar.*")
  list(LENGTH orig count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "Not one imgui .orig tarball in ${root}/download: ${orig}")
  endif()
  file(SHA256 "${orig}" hash)
  if(NOT hash STREQUAL HALVANE_IMGUI_DEBIAN_ORIG_SHA256)
    message(FATAL_ERROR "${orig} has SHA-256 ${hash}, expected ${HALVANE_IMGUI_DEBIAN_ORIG_SHA256}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${orig}"
    WORKING_DIRECTORY "${root}/src" RESULT_VARIABLE rc)
  file(GLOB tree LIST_DIRECTORIES true "${root}/src/imgui-*")
  if(NOT rc EQUAL 0 OR NOT EXISTS "${tree}/imgui.h")
    message(FATAL_ERROR "Unpacking ${orig} failed")
  endif()
  file(RENAME "${tree}" "${root}/imgui")
  file(WRITE "${root}/imgui.sha256" "${hash}")
endfunction()

function(halvane_fetch_imgui_debian out_dir)
  set(root "${CMAKE_BINARY_DIR}/_deps/imgui-debian")
  set(unpacked_from "")
  if(EXISTS "${root}/imgui.sha256")
    file(READ "${root}/imgui.sha256" unpacked_from)
  endif()
  if(NOT unpacked_from STREQUAL HALVANE_IMGUI_DEBIAN_ORIG_SHA256 OR NOT EXISTS "${root}/imgui/imgui.h")
    message(STATUS "Fetching Debian source imgui ${HALVANE_IMGUI_DEBIAN_VERSION}")
    _imgui_debian_download("${root}")
  endif()
  set(${out_dir} "${root}/imgui" PARENT_SCOPE)
endfunction()
