# Dear ImGui's sources at upstream's release tag, for a Windows machine given no folder of the mod
# host's own.
#
# halvane_fetch_imgui_upstream(<out_dir>): the tree FetchContent cloned into the build tree.
include_guard(GLOBAL)
include(FetchContent)

function(halvane_fetch_imgui_upstream out_dir)
  FetchContent_Declare(imgui
    GIT_REPOSITORY https://github.com/ocornut/imgui.git
    GIT_TAG v${HALVANE_IMGUI_RELEASE}
    GIT_SHALLOW TRUE)
  # The tree has no CMake project: making it available only fetches it.
  FetchContent_MakeAvailable(imgui)
  set(${out_dir} "${imgui_SOURCE_DIR}" PARENT_SCOPE)
endfunction()
