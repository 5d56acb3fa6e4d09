#pragma once

#include <cstdint>

namespace bench {

// Heap blocks taken while counting is on, split by who asked: code of the plugin module (its own
// code and the Dear ImGui copy inside it) or anything else (the host, the SDK library, the
// benchmark). The C and C++ runtime libraries are looked through to find the caller.
struct HeapCounts {
    std::uint64_t module = 0;
    std::uint64_t host = 0;
};

// Starts counting anew; `moduleFile` is the module's file name, e.g. "Halvane.so".
void startCounting(const char* moduleFile);
HeapCounts stopCounting();

}  // namespace bench
