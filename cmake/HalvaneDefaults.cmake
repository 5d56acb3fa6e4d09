# halvane::defaults: what every target of ours takes, each linking it once: the warnings
# (halvane::warnings), the threads library, and in the clang-cl cross build the stand-in for Visual
# C++'s own libraries. The stand-in's own libraries take the warnings alone.
find_package(Threads REQUIRED)
add_library(halvane_defaults INTERFACE)
target_link_libraries(halvane_defaults INTERFACE
    halvane::warnings Threads::Threads $<TARGET_NAME_IF_EXISTS:vcruntime_standin>)
add_library(halvane::defaults ALIAS halvane_defaults)
